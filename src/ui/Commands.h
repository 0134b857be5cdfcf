#pragma once
// The menu commands. The values are the numbers the menu actions carry, so
// that every menu item, accelerator, popup item and mouse action is
// dispatched through one table.
#include <optional>

namespace quib {

enum MenuCommand : int {
    cmdNew = 100, cmdOpen = 101, cmdSave = 102, cmdSaveAs = 103, cmdExit = 104,
    cmdUndo = 200, cmdCut = 201, cmdCopy = 202, cmdPaste = 203, cmdClear = 204,
    cmdRedo = 205,
    cmdGeneralSettings = 300, cmdLighting = 301, cmdHouses = 302, cmdTriggers = 303, cmdTeams = 304,
    cmdScripts = 305, cmdTaskforces = 306, cmdAITriggers = 307, cmdVariableNames = 308,
    cmdCheckMap = 309,
    // The view toggles, in menu order.
    cmdToggleBuildings = 400, cmdToggleUnits = 401, cmdToggleInfantry = 402, cmdToggleAircraft = 403,
    cmdToggleTerrain = 404, cmdToggleWaypoints = 405, cmdToggleTubes = 406, cmdToggleCelltags = 407,
    cmdToggleOverlay = 408, cmdToggleTransparent = 409,
    cmdToggleFirst = cmdToggleBuildings, cmdToggleLast = cmdToggleTransparent,
    // The terrain heights under the map, the zoom and the lighting preview.
    cmdToggleGround = 410,
    // The ground in the colours of the map's preview picture.
    cmdTogglePreviewColours = 411,
    cmdZoomIn = 420, cmdZoomOut = 421, cmdActualSize = 422,
    cmdLightingOff = 430, cmdLightingNormal = 431, cmdLightingStorm = 432,
    cmdPaletteFirst = 500, cmdPaletteLast = 512,
    cmdMinimap = 513,
    cmdCheckDock = 514,
    cmdAbout = 600,

    // The popup menus of the map.
    cmdCreateBuilding = 1000, cmdCreateUnit = 1001, cmdCreateInfantry = 1002, cmdCreateAircraft = 1003,
    cmdCreateWaypoint = 1004, cmdCreateTerrain = 1005, cmdCreateTube = 1006, cmdCreateCelltag = 1007,
    cmdEditOverlay = 1008,
    cmdTubeInsert = 1100, cmdTubeRemove = 1101, cmdTubeTurnClockwise = 1102, cmdTubeTurnCounterclockwise = 1103,
    // Overlay tools 1200 .. 1239 and the eraser 1250 (see OverlayPaint.h).
    cmdOverlayToolFirst = 1200, cmdOverlayToolLast = 1239, cmdOverlayEraser = 1250,
    cmdStopOverlay = 1252,
    // "Change ID to": waypoint numbers 0 .. 99 are 1300 .. 1399; numbers
    // 100 .. 701 are 3000 + n (3100 .. 3701), clear of the raw overlay
    // values 2048 .. 2559.
    cmdWaypointLowFirst = 1300, cmdWaypointLowLast = 1399,
    cmdWaypointHighBase = 3000, cmdWaypointHighFirst = 3100, cmdWaypointHighLast = 3701,
    cmdProperties = 1500, cmdDelete = 1501,
    // Raw overlay and overlay data values.
    cmdOverlayValueFirst = 2048, cmdOverlayValueLast = 2303,
    cmdOverlayDataFirst = 2304, cmdOverlayDataLast = 2559,
};

// The number of waypoints "Change ID to" reaches.
inline constexpr int kWaypointNumbers = 702;

// The "Change ID to" command of waypoint number n (0 .. 701).
constexpr int waypointCommand(int n) { return n < 100 ? cmdWaypointLowFirst + n : cmdWaypointHighBase + n; }

// The waypoint number of a "Change ID to" command, or nothing.
constexpr std::optional<int> waypointOfCommand(int command)
{
    if (command >= cmdWaypointLowFirst && command <= cmdWaypointLowLast)
        return command - cmdWaypointLowFirst;
    if (command >= cmdWaypointHighFirst && command <= cmdWaypointHighLast)
        return command - cmdWaypointHighBase;
    return std::nullopt;
}

// The create command that places from palette p (500 .. 512), or 0.
constexpr int paletteCreateCommand(int p)
{
    if (p < cmdPaletteFirst || p > cmdPaletteLast)
        return 0;
    constexpr int byGroup[] = {cmdCreateBuilding, cmdCreateUnit, cmdCreateInfantry, cmdCreateAircraft,
                               cmdCreateTerrain};
    return byGroup[(p - cmdPaletteFirst) / 3];
}

static_assert(paletteCreateCommand(512) == cmdCreateTerrain && paletteCreateCommand(511) == cmdCreateAircraft);
static_assert(waypointCommand(kWaypointNumbers - 1) == cmdWaypointHighLast);
static_assert(cmdWaypointHighFirst > cmdOverlayDataLast);

} // namespace quib
