#pragma once
// The type database loader: reads "Quib.inf" and fills the tables of a
// given database (no other database is touched).
#include <string>

namespace quib {

class TypeDatabase;

// Reads "Quib.inf" in the working directory. A file that cannot be found or
// read ends the program with its message; unrecognised sections are
// reported and skipped. A database whose tables are all empty is reported
// too; the answer is then false (the load itself still completed).
bool INF_loadInformation(TypeDatabase& db);
// The same for a given path (the command-line tool's --inf); the messages
// name that path.
bool INF_loadInformationFrom(TypeDatabase& db, const std::string& path);
// The message of a type database that cannot be found at `path`.
std::string INF_notFoundText(const std::string& path);

} // namespace quib
