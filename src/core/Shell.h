#pragma once
// The few services the core needs from the program around it: message
// boxes, the window title, hiding the settings windows and the file
// questions. The GUI, the command-line tool and the tests each
// install their own implementation once at start-up.
#include <optional>
#include <string>
#include <string_view>

namespace quib {

// What the Open / Save As dialogs are asked with.
struct FileQuestion {
    std::string currentPath;  // path shown first (may be empty)
    std::string currentName;  // bare name shown first (may be empty)
};

class Shell {
public:
    virtual ~Shell() = default;
    // Shows the fatal box captioned "Quib fatal error" and ends the program
    // with status 1. Must not return (a test shell throws instead).
    [[noreturn]] virtual void crash(std::string_view text) = 0;
    // Shows the box captioned "Quib error" and returns when it is closed.
    virtual void error(std::string_view text) = 0;
    // Makes `title` the main window's caption (already composed).
    virtual void setWindowTitle(std::string_view title) = 0;
    // Hides every window that shows parts of the document.
    virtual void closeNonMainWindows() = 0;
    // Asks for a file to open / to save to; nullopt when cancelled.
    virtual std::optional<std::string> askOpenPath(const FileQuestion& q) = 0;
    virtual std::optional<std::string> askSavePath(const FileQuestion& q) = 0;
};

// A shell that reports to stderr and answers every question with "cancel";
// used until another one is installed.
class StderrShell : public Shell {
public:
    [[noreturn]] void crash(std::string_view text) override;
    void error(std::string_view text) override;
    void setWindowTitle(std::string_view) override {}
    void closeNonMainWindows() override {}
    std::optional<std::string> askOpenPath(const FileQuestion&) override { return std::nullopt; }
    std::optional<std::string> askSavePath(const FileQuestion&) override { return std::nullopt; }
};

// Installs the shell used by every core module (not owned; null restores the
// stderr shell).
void shell_install(Shell* shell);
Shell& shell();

// Fatal and non-fatal error reporting through the installed shell.
[[noreturn]] void crash(std::string_view text);
void error(std::string_view text);

// The program's name as every title shows it.
inline constexpr std::string_view kProgramTitle = "Quib 0.45(beta)";

// Sets the main window title to "Quib 0.45(beta) - " followed by `text`,
// cut at 255 characters, and hands it to the shell.
void wins_setMainWindowTitle(std::string_view text);
// The title last set (what `mainWindowTitle` holds).
const std::string& wins_getMainWindowTitle();

} // namespace quib
