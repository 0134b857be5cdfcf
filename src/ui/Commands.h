#pragma once
// The menu commands. The values are the numbers the menu actions carry, so
// that every menu item and accelerator is dispatched through one table.

namespace quib {

enum MenuCommand : int {
    cmdNew = 100, cmdOpen = 101, cmdSave = 102, cmdSaveAs = 103, cmdExit = 104,
    cmdUndo = 200, cmdCut = 201, cmdCopy = 202, cmdPaste = 203, cmdClear = 204,
    cmdGeneralSettings = 300, cmdLighting = 301, cmdHouses = 302, cmdTriggers = 303, cmdTeams = 304,
    cmdScripts = 305, cmdTaskforces = 306, cmdAITriggers = 307, cmdVariableNames = 308,
    // The view toggles, in menu order.
    cmdToggleBuildings = 400, cmdToggleUnits = 401, cmdToggleInfantry = 402, cmdToggleAircraft = 403,
    cmdToggleTerrain = 404, cmdToggleWaypoints = 405, cmdToggleTubes = 406, cmdToggleCelltags = 407,
    cmdToggleOverlay = 408, cmdToggleTransparent = 409,
    cmdToggleFirst = cmdToggleBuildings, cmdToggleLast = cmdToggleTransparent,
    // The terrain heights under the map, the zoom and the lighting preview.
    cmdToggleGround = 410,
    cmdZoomIn = 420, cmdZoomOut = 421, cmdActualSize = 422,
    cmdLightingOff = 430, cmdLightingNormal = 431, cmdLightingStorm = 432,
    cmdPaletteFirst = 500, cmdPaletteLast = 512,
    cmdMinimap = 513,
    cmdAbout = 600,
};

} // namespace quib
