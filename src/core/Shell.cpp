/*
 * Routes fatal errors, other errors and window titles to one installed shell shared by the whole
 * process. Until shell_install names another, that is a built-in one that prints messages to
 * stderr. The title is also kept here, so it can be read back.
 */
#include "core/Shell.h"

#include <cstdio>
#include <cstdlib>

namespace quib {

namespace {
StderrShell stderrShell;
Shell* installed = &stderrShell;
std::string mainWindowTitle{kProgramTitle};
constexpr std::size_t kTitleLimit = 255;
} // namespace

void StderrShell::crash(std::string_view text)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    std::exit(1);
}

void StderrShell::error(std::string_view text)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

// Null goes back to the built-in shell. The pointer is not owned, so the shell must outlive its
// time here.
void shell_install(Shell* s) { installed = s ? s : &stderrShell; }
Shell& shell() { return *installed; }

void crash(std::string_view text)
{
    installed->crash(text);
    std::exit(1); // a shell that returns from crash still ends the program
}

void error(std::string_view text) { installed->error(text); }

void wins_setMainWindowTitle(std::string_view text)
{
    std::string title{kProgramTitle};
    title += " - ";
    title += text;
    if (title.size() > kTitleLimit)
        title.resize(kTitleLimit);
    mainWindowTitle = title;
    installed->setWindowTitle(mainWindowTitle);
}

const std::string& wins_getMainWindowTitle() { return mainWindowTitle; }

} // namespace quib
