#include "app/Resources.h"

namespace quib {

namespace {
MenuItem item(int command, const char* text, const char* accelerator = "")
{
    return MenuItem{command, QString::fromLatin1(text), QString::fromLatin1(accelerator), false, {}};
}
MenuItem check(int command, const char* text)
{
    MenuItem m = item(command, text);
    m.checkable = true;
    return m;
}
} // namespace

const std::vector<MenuDef>& resources_menuBar()
{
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
         {check(400, "Toggle &buildings"), check(401, "Toggle &units"), check(402, "Toggle &infantry"),
          check(403, "Toggle &aircraft"), check(404, "Toggle &terrain objects"), check(405, "Toggle &waypoints"),
          check(406, "Toggle tu&nnels"), check(407, "Toggle &celltags"), check(408, "Toggle &overlay"),
          check(409, "Toggle t&ransparency")}},
        {QStringLiteral("&Windows"),
         {item(500, "GDI buildings"), item(501, "Nod buildings"), item(502, "Civilian buildings"),
          item(503, "GDI units"), item(504, "Nod units"), item(505, "Civilian units"), item(506, "GDI infantry"),
          item(507, "Nod infantry"), item(508, "Civilian infantry"), item(509, "GDI aircraft"),
          item(510, "Nod aircraft"), item(511, "Civilian aircraft"), item(512, "Terrain objects")}},
        {QStringLiteral("&Help"), {item(cmdAbout, "&About", "Ctrl+A")}},
    };
    return bar;
}

} // namespace quib
