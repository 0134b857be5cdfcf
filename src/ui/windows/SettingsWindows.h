#pragma once
// Every settings window of the main window: which menu command opens which
// window, the property window of each kind of placed object, and hiding
// them all (a load, a new map). Each window is made the first time it is
// asked for, so that start-up pays for none of them; the owner's hook hears
// of each window as it is made (the connects it makes to it).
#include "document/RecordKind.h"
#include "ui/windows/SettingsWindow.h"

#include <functional>
#include <optional>
#include <vector>

namespace quib {

class SettingsWindows {
public:
    SettingsWindows(edit::Editor editor, const TypeDatabase& types, std::function<void(const QString&)> status,
                    QWidget* owner);
    // The windows go with it (before the document they listen to).
    ~SettingsWindows();
    SettingsWindows(const SettingsWindows&) = delete;
    SettingsWindows& operator=(const SettingsWindows&) = delete;

    WindowServices& services() { return services_; }
    // Called with each window right after it is made, before it is used.
    void setMadeHook(std::function<void(SettingsWindow&)> made) { made_ = std::move(made); }
    // The window a menu command opens (made now if it was not), or null.
    SettingsWindow* forCommand(int command);
    // The property window of a kind of record, or null.
    RecordWindow* propertyWindow(RecordKind kind);
    // The window on records of a kind, of all windows, or null.
    RecordWindow* recordWindow(RecordKind kind);
    // Every window made so far (those never asked for hold nothing to
    // hide or store).
    std::vector<SettingsWindow*> all() const;
    // "New map".
    class NewMapWindow* newMapWindow();
    // Hides every window without storing.
    void dismissAll();

private:
    struct Entry;
    SettingsWindow* made(Entry& entry);

    WindowServices services_;
    QWidget* owner_;
    std::function<void(SettingsWindow&)> made_;
    std::vector<Entry> entries_;
};

} // namespace quib
