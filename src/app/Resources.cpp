/*
 * Holds the menu bar as a constant table of titles, items, command numbers and accelerators. Small
 * helpers turn plain literals into menu items, with a checkable variant for the view switches and
 * the lighting choices. The table is built on the first call, and later calls get a reference to
 * the same object, which lasts until the program ends.
 */
#include "app/Resources.h"

namespace quib {

namespace {
// Texts are read as Latin-1, one byte per character, so a literal with UTF-8 characters would come
// out garbled. An "&" in a text marks the next letter as its keyboard mnemonic.
MenuItem item(int command, const char* text, const char* accelerator = "")
{
    return MenuItem{command, QString::fromLatin1(text), QString::fromLatin1(accelerator), false, {}};
}
MenuItem check(int command, const char* text)
{
    MenuItem m = item(command, text);
    // This only allows a check mark; the table does not record which items are checked.
    m.checkable = true;
    return m;
}
// View / Lighting preview: off, normal, ion storm (one of them checked).
MenuItem lightingMenu()
{
    // Command 0 belongs to the submenu's title; the three choices carry the real commands.
    MenuItem m = item(0, "Lighting preview");
    m.submenu = {check(cmdLightingOff, "&Off"), check(cmdLightingNormal, "&Normal"), check(cmdLightingStorm, "Ion &storm")};
    return m;
}
} // namespace

const std::vector<MenuDef>& resources_menuBar()
{
    // The palette commands are offsets from cmdPaletteFirst: three sides (GDI, Nod, civilian) for
    // each of four kinds, so Nod infantry is 3 * 2 + 1 = 7, and terrain objects follow at 12.
    // Reordering these entries must keep each text with its offset.
    static const std::vector<MenuDef> bar = {
        {QStringLiteral("&File"),
         {item(cmdNew, "&New...", "Ctrl+N"), item(cmdOpen, "&Open", "Ctrl+O"), item(cmdSave, "&Save", "Ctrl+S"),
          item(cmdSaveAs, "Save &As...", "Ctrl+Alt+S"), menuSeparator(), item(cmdExit, "E&xit", "Ctrl+Q")}},
        {QStringLiteral("&Edit"),
         {item(cmdUndo, "&Undo", "Ctrl+Z"), menuSeparator(), item(cmdCut, "Cu&t", "Ctrl+X"),
          item(cmdCopy, "&Copy", "Ctrl+C"), item(cmdPaste, "&Paste", "Ctrl+V"), item(cmdClear, "Cl&ear")}},
        {QStringLiteral("&Map settings"),
         {item(cmdGeneralSettings, "&General settings"), item(cmdLighting, "&Lighting"), item(cmdHouses, "&Houses"),
          item(cmdTriggers, "&Triggers"), item(cmdTeams, "T&eams"), item(cmdScripts, "&Scripts"),
          item(cmdTaskforces, "Task&forces"), item(cmdAITriggers, "AI Triggers"),
          item(cmdVariableNames, "Variable names")}},
        {QStringLiteral("&View settings"),
         {check(cmdToggleBuildings, "Toggle &buildings"), check(cmdToggleUnits, "Toggle &units"),
          check(cmdToggleInfantry, "Toggle &infantry"), check(cmdToggleAircraft, "Toggle &aircraft"),
          check(cmdToggleTerrain, "Toggle &terrain objects"), check(cmdToggleWaypoints, "Toggle &waypoints"),
          check(cmdToggleTubes, "Toggle tu&nnels"), check(cmdToggleCelltags, "Toggle &celltags"),
          check(cmdToggleOverlay, "Toggle &overlay"), check(cmdToggleTransparent, "Toggle t&ransparency"),
          check(cmdToggleGround, "Toggle t&errain"), menuSeparator(), item(cmdZoomIn, "Zoom &in", "Ctrl++"),
          item(cmdZoomOut, "Zoom &out", "Ctrl+-"), item(cmdActualSize, "&Actual size", "Ctrl+0"), lightingMenu()}},
        {QStringLiteral("&Windows"),
         {item(cmdPaletteFirst, "GDI buildings"), item(cmdPaletteFirst + 1, "Nod buildings"),
          item(cmdPaletteFirst + 2, "Civilian buildings"), item(cmdPaletteFirst + 3, "GDI units"),
          item(cmdPaletteFirst + 4, "Nod units"), item(cmdPaletteFirst + 5, "Civilian units"),
          item(cmdPaletteFirst + 6, "GDI infantry"), item(cmdPaletteFirst + 7, "Nod infantry"),
          item(cmdPaletteFirst + 8, "Civilian infantry"), item(cmdPaletteFirst + 9, "GDI aircraft"),
          item(cmdPaletteFirst + 10, "Nod aircraft"), item(cmdPaletteFirst + 11, "Civilian aircraft"),
          item(cmdPaletteFirst + 12, "Terrain objects"), menuSeparator(), item(cmdMinimap, "Minimap")}},
        {QStringLiteral("&Help"), {item(cmdAbout, "&About", "Ctrl+A")}},
    };
    return bar;
}

} // namespace quib
