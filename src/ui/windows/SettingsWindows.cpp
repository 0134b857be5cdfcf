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

// The windows the "Map settings" menu opens.
struct MenuWindow {
    int command;
    Maker make;
};

constexpr MenuWindow kMenuWindows[] = {
    {cmdGeneralSettings, makeGeneralSettingsWindow},
    {cmdLighting, makeLightingWindow},
    {cmdHouses, makeHousesWindow},
    {cmdTriggers, makeTriggerWindow},
    {cmdTeams, makeTeamtypesWindow},
    {cmdScripts, makeScriptsWindow},
    {cmdTaskforces, makeTaskforcesWindow},
    {cmdAITriggers, makeAITriggersWindow},
    {cmdVariableNames, makeVariableNamesWindow},
};

} // namespace

SettingsWindows::SettingsWindows(edit::Editor editor, const TypeDatabase& types, std::function<void(const QString&)> status,
                                 QWidget* owner)
    : services_{editor, types, std::move(status)}
{
    for (const MenuWindow& w : kMenuWindows)
        byCommand_.emplace_back(w.command, w.make(services_, owner));
    properties_ = makePropertyWindows(services_, owner);
    newMap_ = new NewMapWindow(services_, owner);
    byCommand_.emplace_back(cmdNew, newMap_);
}

SettingsWindows::~SettingsWindows()
{
    for (SettingsWindow* w : all())
        delete w;
}

SettingsWindow* SettingsWindows::forCommand(int command) const
{
    for (const auto& [c, w] : byCommand_)
        if (c == command)
            return w;
    return nullptr;
}

RecordWindow* SettingsWindows::propertyWindow(RecordKind kind) const
{
    for (RecordWindow* w : properties_)
        if (w->kind() == kind)
            return w;
    return nullptr;
}

RecordWindow* SettingsWindows::recordWindow(RecordKind kind) const
{
    for (SettingsWindow* w : all())
        if (auto* r = qobject_cast<RecordWindow*>(w); r && r->kind() == kind)
            return r;
    return nullptr;
}

std::vector<SettingsWindow*> SettingsWindows::all() const
{
    std::vector<SettingsWindow*> out;
    for (const auto& entry : byCommand_)
        out.push_back(entry.second);
    out.insert(out.end(), properties_.begin(), properties_.end());
    return out;
}

void SettingsWindows::dismissAll()
{
    for (SettingsWindow* w : all())
        w->dismiss();
}

} // namespace quib
