#pragma once
// The few services the program around the core offers: message boxes and
// the file questions. The GUI, the command-line tool and the tests each have
// their own; nothing installs one globally, it is passed to whoever needs it.
#include <optional>
#include <string>
#include <string_view>

namespace quib {

// What the Open / Save As dialogs are asked with.
struct FileQuestion {
    std::string currentPath;  // path shown first (may be empty)
    std::string currentName;  // bare name shown first (may be empty)
};

// The answer to "Save changes to NAME?".
enum class SaveAnswer { Save, Discard, Cancel };

class Shell {
public:
    virtual ~Shell() = default;
    // Shows the fatal box captioned "Quib fatal error" and ends the program
    // with status 1. Must not return (a test shell throws instead).
    [[noreturn]] virtual void crash(std::string_view text) = 0;
    // Shows the box captioned "Quib error" and returns when it is closed.
    virtual void error(std::string_view text) = 0;
    // Asks for a file to open / to save to; nullopt when cancelled.
    virtual std::optional<std::string> askOpenPath(const FileQuestion& q) = 0;
    virtual std::optional<std::string> askSavePath(const FileQuestion& q) = 0;
    // Asks "Save changes to NAME?" before unsaved work would be dropped. A
    // shell that cannot ask keeps the work.
    virtual SaveAnswer askSaveChanges(std::string_view name)
    {
        (void)name;
        return SaveAnswer::Cancel;
    }
};

} // namespace quib
