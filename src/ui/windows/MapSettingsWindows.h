#pragma once
// The windows of the map's single records: "General settings" (the basic
// settings and special flags) and "Lighting".
#include "ui/windows/SettingsWindow.h"

namespace quib {

SettingsWindow* makeGeneralSettingsWindow(WindowServices& services, QWidget* owner);
SettingsWindow* makeLightingWindow(WindowServices& services, QWidget* owner);

} // namespace quib
