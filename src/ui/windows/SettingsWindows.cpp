/*
 * Makes the settings windows on demand and finds them by menu command or record kind. The constant
 * table kWindows says how each is made, and entries_ holds one Entry per row with the window once
 * it exists. The lookups go through made(), so asking for a window creates it; all() and the
 * functions built on it touch just those that exist already.
 */
#include "ui/windows/SettingsWindows.h"

#include "ui/Commands.h"
#include "ui/windows/HousesWindow.h"
#include "ui/windows/MapSettingsWindows.h"
#include "ui/windows/NewMapWindow.h"
#include "ui/windows/PropertyWindows.h"
#include "ui/windows/ScriptingWindows.h"
#include "ui/windows/TriggerWindow.h"

namespace quib {

namespace {

using Maker = SettingsWindow* (*)(WindowServices&, QWidget*);

// Puts the record kind into the function's type, so that each property window fits the
// two-argument Maker pointer the table stores.
template <RecordKind Kind>
SettingsWindow* makeProperty(WindowServices& services, QWidget* owner)
{
    return makePropertyWindow(services, Kind, owner);
}

SettingsWindow* makeNewMap(WindowServices& services, QWidget* owner) { return new NewMapWindow(services, owner); }

// A window: the menu command that opens it (none for a property window),
// the kind of record it shows (none for a window on single records), and
// how it is made.
struct WindowDef {
    std::optional<int> command;
    std::optional<RecordKind> kind;
    Maker make;
};

// A lookup takes the first row that matches, so a second row with the same command or kind would
// be reached only if it passed a test the first one fails.
constexpr WindowDef kWindows[] = {
    {cmdGeneralSettings, std::nullopt, makeGeneralSettingsWindow},
    {cmdLighting, std::nullopt, makeLightingWindow},
    {cmdHouses, RecordKind::House, makeHousesWindow},
    {cmdTriggers, RecordKind::Trigger, makeTriggerWindow},
    {cmdTeams, RecordKind::Teamtype, makeTeamtypesWindow},
    {cmdScripts, RecordKind::Scripttype, makeScriptsWindow},
    {cmdTaskforces, RecordKind::Taskforce, makeTaskforcesWindow},
    {cmdAITriggers, RecordKind::AITrigger, makeAITriggersWindow},
    {cmdVariableNames, RecordKind::VariableName, makeVariableNamesWindow},
    {cmdNew, std::nullopt, makeNewMap},
    {std::nullopt, RecordKind::Structure, makeProperty<RecordKind::Structure>},
    {std::nullopt, RecordKind::Unit, makeProperty<RecordKind::Unit>},
    {std::nullopt, RecordKind::Infantry, makeProperty<RecordKind::Infantry>},
    {std::nullopt, RecordKind::Aircraft, makeProperty<RecordKind::Aircraft>},
    {std::nullopt, RecordKind::Terrain, makeProperty<RecordKind::Terrain>},
    {std::nullopt, RecordKind::Celltag, makeProperty<RecordKind::Celltag>},
};

} // namespace

struct SettingsWindows::Entry {
    // Points into the constant table, which outlives every entry.
    const WindowDef* def;
    SettingsWindow* window = nullptr; // until first asked for
};

SettingsWindows::SettingsWindows(edit::Editor editor, const TypeDatabase& types,
                                 std::function<void(const QString&)> status, QWidget* owner)
    : services_{editor, types, std::move(status)}, owner_(owner)
{
    for (const WindowDef& def : kWindows)
        entries_.push_back(Entry{&def});
}

SettingsWindows::~SettingsWindows()
{
    // SettingsWindow passes its owner to QWidget as parent, so this must run before the owner
    // deletes its children. The windows go while services_ still exists, since they hold a
    // reference to it.
    for (SettingsWindow* w : all())
        delete w;
}

SettingsWindow* SettingsWindows::made(Entry& entry)
{
    if (!entry.window) {
        // The pointer is stored before the hook runs, so a hook that asks for the same window gets
        // this one instead of making a second. A hook set later does not hear of windows made
        // earlier.
        entry.window = entry.def->make(services_, owner_);
        if (made_)
            made_(*entry.window);
    }
    return entry.window;
}

SettingsWindow* SettingsWindows::forCommand(int command)
{
    // An empty command equals no number, so property windows are passed over here.
    for (Entry& e : entries_)
        if (e.def->command == command)
            return made(e);
    return nullptr;
}

RecordWindow* SettingsWindows::propertyWindow(RecordKind kind)
{
    // Requiring an empty command keeps out windows opened from the menu: asking for House gives
    // null here, while recordWindow() finds it.
    for (Entry& e : entries_)
        if (!e.def->command && e.def->kind == kind)
            return qobject_cast<RecordWindow*>(made(e));
    return nullptr;
}

RecordWindow* SettingsWindows::recordWindow(RecordKind kind)
{
    for (Entry& e : entries_)
        if (e.def->kind == kind)
            return qobject_cast<RecordWindow*>(made(e));
    return nullptr;
}

std::vector<SettingsWindow*> SettingsWindows::all() const
{
    std::vector<SettingsWindow*> out;
    for (const Entry& e : entries_)
        if (e.window)
            out.push_back(e.window);
    return out;
}

// The cast relies on the cmdNew row using makeNewMap, which creates a NewMapWindow.
NewMapWindow* SettingsWindows::newMapWindow() { return static_cast<NewMapWindow*>(forCommand(cmdNew)); }

void SettingsWindows::dismissAll()
{
    for (SettingsWindow* w : all())
        w->dismiss();
}

} // namespace quib
