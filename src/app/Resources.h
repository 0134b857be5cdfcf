#pragma once
// The program's resource tables: the menu bar with its command numbers and
// accelerators.
#include "platform/Menus.h"

namespace quib {

// Command numbers of the menu bar.
enum Command : int {
    cmdNew = 100, cmdOpen = 101, cmdSave = 102, cmdSaveAs = 103, cmdExit = 104,
    cmdUndo = 200, cmdCut = 201, cmdCopy = 202, cmdPaste = 203, cmdClear = 204,
    cmdGeneralSettings = 300, cmdLighting = 301, cmdHouses = 302, cmdTriggers = 303, cmdTeams = 304,
    cmdScripts = 305, cmdTaskforces = 306, cmdAITriggers = 307, cmdVariableNames = 308,
    cmdToggleFirst = 400, cmdToggleLast = 409,
    cmdPaletteFirst = 500, cmdPaletteLast = 512,
    cmdAbout = 600,
};

const std::vector<MenuDef>& resources_menuBar();

} // namespace quib
