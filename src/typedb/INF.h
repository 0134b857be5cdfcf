#pragma once
// The type database loader: reads "Quib.inf" and fills the type tables.
#include <string>

namespace quib {

// Reads "Quib.inf" in the working directory. A file that cannot be found or
// read ends the program with its message; unrecognised sections are
// reported and skipped.
void INF_loadInformation();
// The same for a given path (the command-line tool's --inf).
void INF_loadInformationFrom(const std::string& path);

} // namespace quib
