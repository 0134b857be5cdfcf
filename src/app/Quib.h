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
// the main window shows, as File / Open would.
int quib_run(QtShell& shell, std::vector<std::string>* trace = nullptr, const std::string& openPath = {});

} // namespace quib
