#pragma once
// The program: start-up in a fixed order, the message loop, and shutdown in
// order.
#include <string>
#include <vector>

namespace quib {

class QtShell;

// Runs the whole program with a QApplication that already exists; answers
// the exit status. When `trace` is given, every start-up and shutdown step
// is recorded in it by name. A non-empty `openPath` is opened right after
// the main window shows, as File / Open would. The type database is
// `typesPath` ("Quib.inf" of the working folder unless `quib --inf PATH`
// names another); the pictures are read from gfx/ beside it.
int quib_run(QtShell& shell, std::vector<std::string>* trace = nullptr, const std::string& openPath = {},
             const std::string& typesPath = "Quib.inf");

// The command line `quib [--inf PATH] [FILE]`: the database and the file to
// open; false (with `error` set) for a command line it cannot take.
struct QuibArgs {
    std::string typesPath = "Quib.inf";
    std::string openPath;
    std::string error;
};
bool quib_parseArgs(const std::vector<std::string>& args, QuibArgs& out);

} // namespace quib
