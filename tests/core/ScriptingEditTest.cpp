// The scripting edits the team, script, task force, AI trigger and variable
// windows make: line edits of script types and task forces, adding and
// deleting records, the (value, label) lists the windows offer, and values
// kept as read that a set of the value they hold leaves alone.
#include "support/RecordingShell.h"

#include "document/AITriggers.h"
#include "document/Document.h"
#include "document/Fields.h"
#include "document/Map.h"
#include "document/ScriptTypes.h"
#include "document/TaskForces.h"
#include "document/TeamTypes.h"
#include "document/Triggers.h"
#include "document/VariableNames.h"
#include "document/edit/Edits.h"
#include "document/edit/FieldEdit.h"
#include "mapfile/MPR.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace quib;

namespace {

std::string fixture()
{
    std::ifstream in(QUIB_TEST_DATA "/teams/scripting.map", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ScriptingEditTest : ::testing::Test {
    void SetUp() override
    {
        INF_loadInformationFrom(types, QUIB_SOURCE_DIR "/data/Quib.inf");
        doc = std::make_unique<Document>(types);
        load();
    }
    void load()
    {
        auto map = map_create(map_getTypes(doc->map()));
        MPR_readMapText(*map, fixture());
        doc->replaceMap(std::move(map));
    }
    std::string saved() const { return MPR_writeMapText(doc->map()); }
    Map& map() { return doc->map(); }

    TypeDatabase types;
    test::RecordingShell shell{types};
    std::unique_ptr<Document> doc;
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct EditCase {
    const char* name;
    std::function<bool(Document&)> edit; // false: the edit refused
    const char* gone;                    // a text the edit removes ("" none)
    const char* made;                    // a text the edit writes ("" none)
};

// Script 0 (Patrol) keeps a comment after its first line; task force 0
// (Tanks) a type the database lacks at line 1 and its group as "05".
const EditCase kLineEdits[] = {
    {"add a command", [](Document& d) { return edit::addScriptLine(d, 0) == 3; }, "", "3=0,0\r\n"},
    {"delete the first command, the others move up",
     [](Document& d) { return edit::deleteScriptLine(d, 0, 0); }, "0=3,8\t;first stop", "0=39,14\r\n1=16,2\r\n"},
    {"move the last command first, the comment goes with its line",
     [](Document& d) { return edit::moveScriptLine(d, 0, 2, 0); }, "0=3,8\t;first stop",
     "0=16,2\r\n1=3,8\t;first stop\r\n2=39,14\r\n"},
    {"add a unit line", [](Document& d) { return edit::addTaskforceLine(d, 0) == 4; }, "", "4=0,QUBUGY\r\n"},
    {"delete a unit line before the kept type",
     [](Document& d) { return edit::deleteTaskforceLine(d, 0, 0); }, "0=3,QUTANK", "0=2,NOSUCHTYPE\r\n1=4,QIRIFL"},
    {"move the kept type last, it keeps its name",
     [](Document& d) { return edit::moveTaskforceLine(d, 0, 1, 3); }, "1=2,NOSUCHTYPE",
     "1=4,QIRIFL\r\n2=1,QAGUNS\r\n3=2,NOSUCHTYPE\r\nGroup=05"},
};

} // namespace

// Each line edit is one step holding one record; undo gives back the bytes
// before it, redo the bytes after it.
TEST_F(ScriptingEditTest, LineEditsUndoAndRedoToTheSameBytes)
{
    for (const EditCase& c : kLineEdits) {
        SCOPED_TRACE(c.name);
        load();
        const std::string before = saved();
        ASSERT_TRUE(c.edit(*doc));
        const std::string after = saved();
        ASSERT_EQ(doc->undoStack().count(), 1);
        if (*c.gone) {
            EXPECT_FALSE(has(after, c.gone)) << after;
        }
        EXPECT_TRUE(has(after, c.made)) << after;
        doc->undo();
        EXPECT_EQ(saved(), before);
        EXPECT_FALSE(doc->isModified());
        doc->redo();
        EXPECT_EQ(saved(), after);
        // What was saved reads back to the same bytes.
        auto again = map_create(types);
        MPR_readMapText(*again, after);
        EXPECT_EQ(MPR_writeMapText(*again), after);
    }
}

TEST_F(ScriptingEditTest, LineEditsThatCannotBeMadeLeaveNoStep)
{
    Scripttypes& s = map_getScripttypes(map());
    while (scripttype_getNumLines(s, 1) < kScriptLineCapacity)
        scripttype_getNewLine(s, 1);
    doc->markSaved();
    const std::string before = saved();
    EXPECT_FALSE(edit::addScriptLine(*doc, 1));     // fifty lines
    EXPECT_FALSE(edit::addScriptLine(*doc, 7));     // not in use
    EXPECT_FALSE(edit::addTaskforceLine(*doc, 7));
    EXPECT_FALSE(edit::addTaskforceLine(*doc, -1));
    EXPECT_FALSE(edit::deleteScriptLine(*doc, 0, 3)); // beyond the lines in use
    EXPECT_FALSE(edit::deleteTaskforceLine(*doc, 1, 1));
    EXPECT_FALSE(edit::moveScriptLine(*doc, 0, 1, 1));
    EXPECT_FALSE(edit::moveScriptLine(*doc, 0, 0, 3));
    EXPECT_FALSE(edit::moveTaskforceLine(*doc, 0, 4, 0));
    EXPECT_EQ(doc->undoStack().count(), 0);
    EXPECT_EQ(saved(), before);
}

// Adding takes the lowest free index and gives a fresh ID; a full table
// makes nothing and no step.
TEST_F(ScriptingEditTest, AddOnAFullTableMakesNothing)
{
    struct Table {
        const char* name;
        std::function<void(Map&)> fill;
        std::function<std::optional<int>(Document&)> add;
    };
    const Table tables[] = {
        {"team types",
         [](Map& m) {
             for (int i = 0; i < kTeamtypeCapacity; ++i)
                 teamtype_setID(map_getTeamtypes(m), i, 0x0E000000u + static_cast<std::uint32_t>(i));
         },
         [](Document& d) { return edit::createTeamtype(d); }},
        {"script types",
         [](Map& m) {
             for (int i = 0; i < kScripttypeCapacity; ++i)
                 scripttype_setID(map_getScripttypes(m), i, 0x0E000000u + static_cast<std::uint32_t>(i));
         },
         [](Document& d) { return edit::createScripttype(d); }},
        {"task forces",
         [](Map& m) {
             for (int i = 0; i < kTaskforceCapacity; ++i)
                 taskforce_setID(map_getTaskforces(m), i, 0x0E000000u + static_cast<std::uint32_t>(i));
         },
         [](Document& d) { return edit::createTaskforce(d); }},
        {"variables",
         [](Map& m) {
             for (int i = 0; i < kVariableNameCapacity; ++i)
                 variablename_setID(map_getVariableNames(m), i, 0);
         },
         [](Document& d) { return edit::createVariable(d, ""); }},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        load();
        const std::optional<int> made = t.add(*doc);
        ASSERT_TRUE(made);
        EXPECT_EQ(doc->undoStack().count(), 1);
        load();
        t.fill(map());
        const std::string before = saved();
        EXPECT_FALSE(t.add(*doc));
        EXPECT_EQ(doc->undoStack().count(), 0);
        EXPECT_EQ(saved(), before);
    }
}

// A variable added where one was deleted starts afresh: the old number and
// the text that followed it as read do not come back.
TEST_F(ScriptingEditTest, AVariableAddedInAFreedSlotStartsAfresh)
{
    ASSERT_TRUE(edit::deleteVariable(*doc, 2));
    ASSERT_EQ(edit::createVariable(*doc, "Fresh"), 2);
    const std::string text = saved();
    EXPECT_TRUE(has(text, "2=Fresh,0\r\n")) << text;
    EXPECT_FALSE(has(text, "extra"));
}

// The variable list names the variables in use by index: once the second
// of three is deleted, the last one has moved down to index 1.
TEST_F(ScriptingEditTest, TheVariableListNamesTheVariablesInUse)
{
    ASSERT_TRUE(edit::deleteVariable(*doc, 1));
    const std::vector<RecordName> vars = fields_recordsInUse(map(), types, RecordKind::VariableName);
    const std::vector<RecordName> expected{{0, "0: Alarm"}, {1, "1: Last"}};
    EXPECT_EQ(vars, expected);
    ASSERT_TRUE(edit::setField(*doc, RecordKind::VariableName, vars[1].slot,
                               static_cast<int>(VariableNameField::Name), std::string("Renamed")));
    const std::string text = saved();
    EXPECT_TRUE(has(text, "0=Alarm,1\r\n1=Renamed,7 extra\r\n")) << text;
}

TEST_F(ScriptingEditTest, ListsLabelTheirEntriesAsTheWindowsShowThem)
{
    struct ListCase {
        const char* name;
        std::vector<RecordName> got;
        std::vector<RecordName> expected;
    };
    const ListCase cases[] = {
        {"team types", fields_recordsInUse(map(), types, RecordKind::Teamtype),
         {{0, "Strike force"}, {1, "Kept values"}}},
        {"task force lines: full names, a kept short name, the counts",
         fields_subRecordsInUse(map(), types, RecordKind::TaskforceLine, 0),
         {{0, "Light tank (3)"}, {1, "NOSUCHTYPE (2)"}, {2, "Rifleman (4)"}, {3, "Gunship (1)"}}},
        {"script lines by their actions' names",
         fields_subRecordsInUse(map(), types, RecordKind::ScriptLine, 0),
         {{0, "Move to waypoint"}, {1, "None"}, {2, "Patrol to waypoint"}}},
        {"a record not in use has no lines", fields_subRecordsInUse(map(), types, RecordKind::ScriptLine, 9), {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
    // The global types read "<name> (Global)", the map's own its name.
    const std::vector<RecordName> ai = fields_recordsInUse(map(), types, RecordKind::AITrigger);
    ASSERT_EQ(ai.size(), static_cast<std::size_t>(objectInfo_numAiTriggers(types)) + 1);
    EXPECT_EQ(ai.front().name, "Early scout party (Global)");
    EXPECT_EQ(ai.back().name, "Map attack");
    // Kinds run over units, infantry and aircraft.
    const std::vector<Choice> kinds = fields_listChoices(map(), types, FieldList::TaskforceKind);
    ASSERT_EQ(kinds.size(), static_cast<std::size_t>(taskforce_kindCount(types)));
    EXPECT_EQ(kinds[static_cast<std::size_t>(objectInfo_numUnits(types))].label, "Rifleman");
    // Script actions are valued by the IDs the lines hold.
    for (const Choice& c : fields_listChoices(map(), types, FieldList::ScriptAction))
        EXPECT_EQ(objectInfo_getScriptActionName(types, objectInfo_getIDdScriptAction(types, static_cast<std::int32_t>(c.value))),
                  c.label);
}

// What a team type or task force line keeps as read is what its list shows
// while the value names nothing the list has.
TEST_F(ScriptingEditTest, KeptReferencesAreShownAsRead)
{
    const auto kept = [&](RecordKind kind, int slot, int field, int sub = 0) {
        return fields_keptText(map(), kind, slot, field, sub).value_or("(none)");
    };
    EXPECT_EQ(kept(RecordKind::Teamtype, 1, static_cast<int>(TeamtypeField::Script)), "0BADBAD0");
    EXPECT_EQ(kept(RecordKind::Teamtype, 1, static_cast<int>(TeamtypeField::Waypoint)), "a1");
    EXPECT_EQ(kept(RecordKind::Teamtype, 0, static_cast<int>(TeamtypeField::Script)), "(none)");
    EXPECT_EQ(kept(RecordKind::TaskforceLine, 0, static_cast<int>(TaskforceLineField::Kind), 1), "NOSUCHTYPE");
    EXPECT_EQ(kept(RecordKind::TaskforceLine, 0, static_cast<int>(TaskforceLineField::Kind), 0), "(none)");
}

// A set of the value a field holds changes nothing in the file: the values
// kept as read stay, whether the set comes through the module's setter or
// through the field layer.
TEST_F(ScriptingEditTest, SettingTheValueHeldKeepsWhatWasRead)
{
    struct KeptCase {
        const char* name;
        const char* kept; // the text as read that must stay
        std::function<void(Map&)> set;
    };
    const KeptCase cases[] = {
        {"an unresolved script", "Script=0BADBAD0",
         [](Map& m) {
             Teamtypes& t = map_getTeamtypes(m);
             teamtype_setScript(t, 1, teamtype_getScript(t, 1));
         }},
        {"a number spelled otherwise", "Priority=05",
         [](Map& m) {
             Teamtypes& t = map_getTeamtypes(m);
             teamtype_setPriority(t, 0, teamtype_getPriority(t, 0));
         }},
        {"a flag spelled otherwise", "Loadable=Yes",
         [](Map& m) {
             Teamtypes& t = map_getTeamtypes(m);
             teamtype_setLoadable(t, 1, teamtype_getLoadable(t, 1));
         }},
        {"a waypoint code that is none", "Waypoint=a1",
         [](Map& m) {
             Teamtypes& t = map_getTeamtypes(m);
             teamtype_setWaypoint(t, 1, teamtype_getWaypoint(t, 1));
         }},
        {"a comment after a script line", "0=3,8\t;first stop",
         [](Map& m) {
             Scripttypes& s = map_getScripttypes(m);
             scripttype_setCommand(s, 0, 0, scripttype_getCommand(s, 0, 0));
             scripttype_setParameter(s, 0, 0, scripttype_getParameter(s, 0, 0));
         }},
        {"a task force group spelled otherwise", "Group=05",
         [](Map& m) {
             Taskforces& f = map_getTaskforces(m);
             taskforce_setGroup(f, 0, taskforce_getGroup(f, 0));
         }},
        {"a variable's number with text after it", "2=Last,7 extra",
         [](Map& m) {
             VariableNames& v = map_getVariableNames(m);
             variablename_setID(v, 2, variablename_getID(v, 2));
         }},
        {"a map AI trigger's enable value", "0D000001=Yes",
         [](Map& m) {
             AITriggers& a = map_getAITriggers(m);
             const int i = aiTrigger_getIDd(a, 0x0D000001);
             aiTrigger_setEnabled(a, i, aiTrigger_getEnabled(a, i));
         }},
        {"every field of every record through the field layer, as a window store does",
         "Script=0BADBAD0", [](Map& m) {
             for (RecordKind kind : {RecordKind::Teamtype, RecordKind::Scripttype, RecordKind::ScriptLine,
                                     RecordKind::Taskforce, RecordKind::TaskforceLine, RecordKind::AITrigger,
                                     RecordKind::VariableName})
                 for (int slot = 0; slot < 12; ++slot)
                     for (int sub = 0; sub < 5; ++sub)
                         for (int f = 0; f < fields_count(kind); ++f)
                             fields_set(m, kind, slot, f, fields_get(m, kind, slot, f, sub), sub);
         }},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        const std::string before = saved();
        ASSERT_TRUE(has(before, c.kept)) << before;
        c.set(map());
        EXPECT_EQ(saved(), before);
    }
}

// A kept type name holds none of the kinds: choosing any kind, the first
// one too, replaces it.
TEST_F(ScriptingEditTest, ChoosingAKindReplacesAKeptTypeName)
{
    const int kind = static_cast<int>(TaskforceLineField::Kind);
    EXPECT_EQ(fields_get(map(), RecordKind::TaskforceLine, 0, kind, 1), FieldValue{std::int64_t{-1}});
    EXPECT_FALSE(edit::setField(*doc, RecordKind::TaskforceLine, 0, kind, std::int64_t{-1}, 1));
    ASSERT_TRUE(edit::setField(*doc, RecordKind::TaskforceLine, 0, kind, std::int64_t{0}, 1));
    EXPECT_TRUE(has(saved(), "1=2,QUBUGY\r\n"));
    doc->undo();
    EXPECT_TRUE(has(saved(), "1=2,NOSUCHTYPE\r\n"));
}

// A delete re-aims what names the record and later ones; undo brings the
// record and every reference back.
TEST_F(ScriptingEditTest, DeletesReaimReferencesAndUndoBringsThemBack)
{
    struct DeleteCase {
        const char* name;
        std::function<bool(Document&)> remove;
        std::function<bool(const Map&)> reaimed;
    };
    const DeleteCase cases[] = {
        {"a team type that a trigger action fires",
         [](Document& d) { return edit::deleteTeamtype(d, 0); },
         [](const Map& m) {
             return trigger_getActionParam(map_getTriggers(m), 0, 0, 2) == kTeamtypeNone &&
                    teamtype_getName(map_getTeamtypes(m), 0) == "Kept values";
         }},
        {"a script type a team names",
         [](Document& d) { return edit::deleteScripttype(d, 1); },
         [](const Map& m) { return teamtype_getScript(map_getTeamtypes(m), 0) == kScripttypeNone; }},
        {"a task force before the one a team names",
         [](Document& d) { return edit::deleteTaskforce(d, 0); },
         [](const Map& m) {
             const Teamtypes& t = map_getTeamtypes(m);
             return teamtype_getTaskforce(t, 0) == kTaskforceNone && teamtype_getTaskforce(t, 1) == 0;
         }},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        const std::string before = saved();
        ASSERT_TRUE(c.remove(*doc));
        EXPECT_TRUE(c.reaimed(map()));
        const std::string after = saved();
        doc->undo();
        EXPECT_EQ(saved(), before);
        doc->redo();
        EXPECT_EQ(saved(), after);
    }
}

// Trigger parameters name variables by index and the file numbers the
// variables by position, so a delete moves the later variables down and
// re-aims every parameter that names one: after a save and a reload each
// names the variable it named before, and one that named the deleted
// variable names none. The fixture's trigger has events 18 and 19 and
// action 26, whose second parameters name variables (Alarm 0, Middle 1,
// Last 2); event 19 spells Last as "02", a text the re-aimed number drops.
TEST_F(ScriptingEditTest, DeletingAVariableReaimsTheTriggerParametersThatNameVariables)
{
    std::string text = fixture();
    const auto replace = [&text](const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("0A000001=1,13,0,30", "0A000001=3,13,0,30,18,0,1,19,0,02");
    replace("0A000001=1,4,1,03000001,0,0,0,0,A", "0A000001=2,4,1,03000001,0,0,0,0,A,26,0,2,0,0,0,0,A");
    const auto read = [this](const std::string& t) {
        auto m = map_create(types);
        MPR_readMapText(*m, t);
        return m;
    };
    // The variable names of event 18, event 19 and action 26.
    const auto named = [](const Map& m) {
        const Triggers& t = map_getTriggers(m);
        const VariableNames& v = map_getVariableNames(m);
        return std::vector<std::string>{variablename_getName(v, trigger_getEventParam(t, 0, 1, 2)),
                                        variablename_getName(v, trigger_getEventParam(t, 0, 2, 2)),
                                        variablename_getName(v, trigger_getActionParam(t, 0, 1, 2))};
    };
    struct VariableDeleteCase {
        int removed;
        std::array<std::int32_t, 3> params; // events 18 and 19, action 26
        std::vector<std::string> names;
    };
    const VariableDeleteCase cases[] = {
        {0, {0, 1, 1}, {"Middle", "Last", "Last"}},
        {1, {kVariableNameNone, 1, 1}, {"No name", "Last", "Last"}},
        {2, {1, kVariableNameNone, kVariableNameNone}, {"Middle", "No name", "No name"}},
    };
    for (const VariableDeleteCase& c : cases) {
        SCOPED_TRACE(c.removed);
        doc->replaceMap(read(text));
        const std::string before = saved();
        ASSERT_EQ(named(map()), (std::vector<std::string>{"Middle", "Last", "Last"}));
        ASSERT_TRUE(edit::deleteVariable(*doc, c.removed));
        ASSERT_EQ(doc->undoStack().count(), 1);
        const Triggers& t = map_getTriggers(map());
        EXPECT_EQ((std::array<std::int32_t, 3>{trigger_getEventParam(t, 0, 1, 2), trigger_getEventParam(t, 0, 2, 2),
                                               trigger_getActionParam(t, 0, 1, 2)}),
                  c.params);
        EXPECT_EQ(named(map()), c.names);
        const std::string after = saved();
        EXPECT_EQ(named(*read(after)), c.names) << after;
        EXPECT_EQ(MPR_writeMapText(*read(after)), after);
        doc->undo();
        EXPECT_EQ(saved(), before);
        doc->redo();
        EXPECT_EQ(saved(), after);
    }
}
