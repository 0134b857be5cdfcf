/*
 * Builds the menu bar and the map's popup menus as plain data: trees of items, each with a command
 * number, a text and perhaps keys. Small helpers make the items, and the bar and each popup are
 * function-local statics, so a table is built at the first call that asks for it and the same
 * object is handed out by reference from then on. Nothing here carries out a command; the number
 * is what ties an entry to its action. Entries that merely open a submenu carry command 0.
 */
#include "ui/Resources.h"

#include <algorithm>

namespace quib {

namespace {
// The braces fill MenuItem by position, so a change in the order of its fields must be followed
// here and in the other brace lists of this file. fromLatin1 turns each byte into one character,
// so a label has to stay within Latin-1.
MenuItem item(int command, const char* text, const char* accelerator = "")
{
    return MenuItem{command, QString::fromLatin1(text), QString::fromLatin1(accelerator), false, {}};
}
// Goes through item() without keys, so a checkable entry made here has no accelerator.
MenuItem check(int command, const char* text)
{
    MenuItem m = item(command, text);
    m.checkable = true;
    return m;
}
// View / Lighting preview: off, normal, ion storm (one of them checked).
MenuItem lightingMenu()
{
    // Which of the three is checked, and that they exclude each other, is not part of this data;
    // the code that handles the menu has to see to both.
    MenuItem m = item(0, "Lighting preview");
    m.submenu = {check(cmdLightingOff, "&Off"), check(cmdLightingNormal, "&Normal"), check(cmdLightingStorm, "Ion &storm")};
    return m;
}
} // namespace

const std::vector<MenuDef>& resources_menuBar()
{
    // The palette entries count up from cmdPaletteFirst, so their order must stay that of the
    // palettes themselves: the offset, not the text, decides which one opens, and "Terrain
    // objects" at + 12 is the thirteenth.
    static const std::vector<MenuDef> bar = {
        {QStringLiteral("&File"),
         {item(cmdNew, "&New...", "Ctrl+N"), item(cmdOpen, "&Open", "Ctrl+O"), item(cmdSave, "&Save", "Ctrl+S"),
          item(cmdSaveAs, "Save &As...", "Ctrl+Alt+S"), menuSeparator(), item(cmdExit, "E&xit", "Ctrl+Q")}},
        {QStringLiteral("&Edit"),
         {item(cmdUndo, "&Undo", "Ctrl+Z"), item(cmdRedo, "&Redo", "Ctrl+Y;Ctrl+Shift+Z"), menuSeparator(), item(cmdCut, "Cu&t", "Ctrl+X"),
          item(cmdCopy, "&Copy", "Ctrl+C"), item(cmdPaste, "&Paste", "Ctrl+V"), item(cmdClear, "Cl&ear")}},
        {QStringLiteral("&Map settings"),
         {item(cmdGeneralSettings, "&General settings"), item(cmdLighting, "&Lighting"), item(cmdHouses, "&Houses"),
          item(cmdTriggers, "&Triggers"), item(cmdTeams, "T&eams"), item(cmdScripts, "&Scripts"),
          item(cmdTaskforces, "Task&forces"), item(cmdAITriggers, "AI Triggers"),
          item(cmdVariableNames, "Variable names"), menuSeparator(), item(cmdCheckMap, "&Check map", "F7")}},
        {QStringLiteral("&View settings"),
         {check(cmdToggleBuildings, "Toggle &buildings"), check(cmdToggleUnits, "Toggle &units"),
          check(cmdToggleInfantry, "Toggle &infantry"), check(cmdToggleAircraft, "Toggle &aircraft"),
          check(cmdToggleTerrain, "Toggle &terrain objects"), check(cmdToggleWaypoints, "Toggle &waypoints"),
          check(cmdToggleTubes, "Toggle tu&nnels"), check(cmdToggleCelltags, "Toggle &celltags"),
          check(cmdToggleOverlay, "Toggle &overlay"), check(cmdToggleTransparent, "Toggle t&ransparency"),
          check(cmdToggleGround, "Toggle t&errain"), check(cmdTogglePreviewColours, "Ground colours from preview"),
          menuSeparator(), item(cmdZoomIn, "Zoom &in", "Ctrl++"),
          item(cmdZoomOut, "Zoom &out", "Ctrl+-"), item(cmdActualSize, "&Actual size", "Ctrl+0"), lightingMenu()}},
        {QStringLiteral("&Windows"),
         {item(cmdPaletteFirst, "GDI buildings"), item(cmdPaletteFirst + 1, "Nod buildings"),
          item(cmdPaletteFirst + 2, "Civilian buildings"), item(cmdPaletteFirst + 3, "GDI units"),
          item(cmdPaletteFirst + 4, "Nod units"), item(cmdPaletteFirst + 5, "Civilian units"),
          item(cmdPaletteFirst + 6, "GDI infantry"), item(cmdPaletteFirst + 7, "Nod infantry"),
          item(cmdPaletteFirst + 8, "Civilian infantry"), item(cmdPaletteFirst + 9, "GDI aircraft"),
          item(cmdPaletteFirst + 10, "Nod aircraft"), item(cmdPaletteFirst + 11, "Civilian aircraft"),
          item(cmdPaletteFirst + 12, "Terrain objects"), menuSeparator(), item(cmdMinimap, "Minimap"), item(cmdCheckDock, "Map check")}},
        {QStringLiteral("&Help"), {item(cmdAbout, "&About", "Ctrl+A")}},
    };
    return bar;
}

namespace {

// The "Change ID to" submenu: "0-9" .. "90-99", then "100-199" ..
// "600-699" split by tens, and "700-701".
std::vector<MenuItem> waypointNumbers()
{
    // Label and command are separate: the item for 17 shows "17" but carries waypointCommand(17).
    auto numberItem = [](int n) {
        return MenuItem{waypointCommand(n), QString::number(n), {}, false, {}};
    };
    auto range = [](int first, int last) { return QStringLiteral("%1-%2").arg(first).arg(last); };
    // Makes a submenu of up to ten numbers, cut off at the last waypoint number. With 702 numbers,
    // tens(90) covers 90 to 99, while tens(700) stops at min(709, 701) and holds just 700 and 701.
    auto tens = [&](int first) {
        const int last = std::min(first + 9, kWaypointNumbers - 1);
        MenuItem sub{0, range(first, last), {}, false, {}};
        for (int n = first; n <= last; ++n)
            sub.submenu.push_back(numberItem(n));
        return sub;
    };
    std::vector<MenuItem> items;
    // These ten submenus sit directly at the top level. The bound is a fixed 100, so the loop
    // counts on kWaypointNumbers reaching into the nineties; otherwise the later ranges would be
    // empty.
    for (int first = 0; first < 100; first += 10)
        items.push_back(tens(first));
    for (int hundred = 100; hundred < kWaypointNumbers; hundred += 100) {
        const int last = std::min(hundred + 99, kWaypointNumbers - 1);
        // A last hundred with fewer than ten numbers would give a submenu holding a single
        // submenu, so that level is left out. For 700 the difference is 701 - 700 = 1; for 100 it
        // is 99, which gives ten submenus of ten.
        if (last - hundred < 10) {
            items.push_back(tens(hundred)); // "700-701" holds its numbers directly
            continue;
        }
        MenuItem sub{0, range(hundred, last), {}, false, {}};
        for (int first = hundred; first <= last; first += 10)
            sub.submenu.push_back(tens(first));
        items.push_back(std::move(sub));
    }
    return items;
}

} // namespace

const std::vector<MenuItem>& resources_mainPopup()
{
    static const std::vector<MenuItem> items = {
        item(cmdCreateBuilding, "Create building"),       item(cmdCreateUnit, "Create unit"),
        item(cmdCreateInfantry, "Create infantry"),       item(cmdCreateAircraft, "Create aircraft"),
        item(cmdCreateWaypoint, "Create waypoint"),       item(cmdCreateTerrain, "Create terrain object"),
        item(cmdCreateTube, "Create tunnel"),             item(cmdCreateCelltag, "Create celltag"),
        item(cmdEditOverlay, "Edit overlay"),
    };
    return items;
}

const std::vector<MenuItem>& resources_objPopup()
{
    // cmdDelete is shared by the object, waypoint and tunnel popups, so the number alone does not
    // tell what to delete; the handler needs to know what was clicked.
    static const std::vector<MenuItem> items = {item(cmdProperties, "Properties"), menuSeparator(),
                                                item(cmdDelete, "Delete")};
    return items;
}

const std::vector<MenuItem>& resources_waypointPopup()
{
    static const std::vector<MenuItem> items = {
        MenuItem{0, QStringLiteral("Change ID to"), {}, false, waypointNumbers()},
        menuSeparator(),
        item(cmdDelete, "Delete"),
    };
    return items;
}

const std::vector<MenuItem>& resources_tubePopup()
{
    static const std::vector<MenuItem> items = {
        item(cmdTubeInsert, "Insert tunnel segment"),
        item(cmdTubeRemove, "Remove tunnel segment"),
        item(cmdTubeTurnClockwise, "Turn segment clockwise"),
        item(cmdTubeTurnCounterclockwise, "Turn segment counterclockwise"),
        menuSeparator(),
        item(cmdDelete, "Delete tunnel"),
    };
    return items;
}

} // namespace quib
