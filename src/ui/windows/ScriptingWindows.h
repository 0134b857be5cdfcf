#pragma once
// The windows of the scenario's AI scripting: "Teamtypes", "Scripts",
// "Taskforces", "AITrigger" and "Names of variables". Each picks one record
// (and one line of it) in its selectors and shows its fields; the buttons
// add and delete records and lines through the edit layer, so that a delete
// also re-aims what refers to the record.
#include "ui/windows/SettingsWindow.h"

namespace quib {

SettingsWindow* makeTeamtypesWindow(WindowServices& services, QWidget* owner);
SettingsWindow* makeScriptsWindow(WindowServices& services, QWidget* owner);
SettingsWindow* makeTaskforcesWindow(WindowServices& services, QWidget* owner);
SettingsWindow* makeAITriggersWindow(WindowServices& services, QWidget* owner);
SettingsWindow* makeVariableNamesWindow(WindowServices& services, QWidget* owner);

} // namespace quib
