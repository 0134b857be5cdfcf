#pragma once
// Every settings window of the main window, made once at start-up: which
// menu command opens which window, the property window of each kind of
// placed object, and hiding them all (a load, a new map).
#include "ui/windows/SettingsWindow.h"

#include <functional>
#include <utility>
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
    // The window a menu command opens, or null.
    SettingsWindow* forCommand(int command) const;
    // The property window of a kind of record, or null.
    RecordWindow* propertyWindow(RecordKind kind) const;
    // The window on records of a kind, of all windows, or null.
    RecordWindow* recordWindow(RecordKind kind) const;
    // Every window.
    std::vector<SettingsWindow*> all() const;
    // "New map".
    class NewMapWindow* newMapWindow() const { return newMap_; }
    // Hides every window without storing.
    void dismissAll();

private:
    WindowServices services_;
    std::vector<std::pair<int, SettingsWindow*>> byCommand_;
    std::vector<RecordWindow*> properties_;
    class NewMapWindow* newMap_ = nullptr;
};

} // namespace quib
