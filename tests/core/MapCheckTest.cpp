// The check of a loaded document: one small scenario per kind of finding, a
// clean one, full tables built in memory, the map's edges, and quib-tool's
// output and exit status.
#include "support/RecordingShell.h"
#include "support/TempDir.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/Unit.h"
#include "document/Structure.h"
#include "document/Triggers.h"
#include "document/Celltags.h"
#include "document/TeamTypes.h"
#include "mapfile/MPR.h"
#include "document/check/MapCheck.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/wait.h>

using namespace quib;
namespace fs = std::filesystem;

namespace {

// Both paths are built by joining string literals, so the build must define QUIB_TEST_DATA and
// QUIB_SOURCE_DIR as quoted strings. kData ends in a slash because fixture names are appended to
// it directly.
const std::string kData = QUIB_TEST_DATA "/check/";
const std::string kInf = QUIB_SOURCE_DIR "/data/Quib.inf";

// Gives each test a fresh map over a freshly loaded type database. The member order matters:
// members are destroyed in reverse, so types, declared first, outlives the map that was created
// from it even if a test leaves early.
class MapCheckTest : public ::testing::Test {
protected:
    TypeDatabase types;
    // The type information is loaded before map_create, so the map starts with a filled database.
    // The findings quote type names such as QUTANK, and the fixtures expect unlisted types to pass
    // silently.
    void SetUp() override
    {
        types.clear();
        INF_loadInformationFrom(types, kInf);
        map = map_create(types);
    }
    // Undoes SetUp in reverse: the map goes first, while the database it was created with is still
    // filled.
    void TearDown() override
    {
        map_destroy(map);
        types.clear();
    }
    // Runs the check on the document as it stands now and formats each finding, keeping the order
    // of the report. Nothing is cached here, so a test can edit the map and call this again to see
    // the effect.
    std::vector<std::string> findings()
    {
        std::vector<std::string> out;
        for (const Finding& f : mapCheck_findings(*map))
            out.push_back(mapCheck_formatFinding(f));
        return out;
    }
    // Reads the text into the fixture's one map and reports on it. Several tests call this
    // repeatedly on the same map, so they rely on a read replacing the previous document: anything
    // left over would show up as an extra finding.
    std::vector<std::string> check(std::string_view text)
    {
        MPR_readMapText(*map, text);
        return findings();
    }
    std::vector<std::string> checkFile(const std::string& name) { return check(test::readFile(kData + name)); }

    test::RecordingShell shell;
    std::unique_ptr<Map> map;
};

using Lines = std::vector<std::string>;

// A file name below kData and the complete report expected for it, in order. An empty list stands
// for a document without findings.
struct FixtureCase {
    const char* file;
    Lines expected;
};

// Three tests share this table: the direct check, the save and reload check and the run of
// quib-tool, so a changed row must hold for all of them. Waypoint letters count from A as 0 and go
// on with two letters after Z (25): AA is 26, which makes AD 29, the number shown beside it in the
// waypoints.map row.
const FixtureCase kFixtures[] = {
    // Unknown type names, an undeclared house, a second tag of a trigger,
    // waypoint fields of actions that use none: no findings.
    {"clean.map", {}},
    {"refs.map",
     {
         "[CellTags] 30031: tag 0100FFFF does not exist",
         "[CellTags] 30032: attaches no tag",
         "[Units] 0: tag 0100AAAA does not exist",
         "[Structures] 1000001: tag 0100BBBB does not exist",
         "[02000003] Script: script type 02009999 does not exist",
         "[02000004] TaskForce: task force 02008888 does not exist",
         "[Triggers] 01000001: linked trigger 01007777 does not exist",
         "[Events] 01006666: no trigger has this ID",
         "[Actions] 01000001: action 1 (type 4, Create team) names team type 02005555, which does not exist",
         "[Actions] 01000001: action 2 (type 22, Force trigger) names trigger 01004444, which does not exist",
         "[Tags] 01000012: trigger 01003333 does not exist",
     }},
    {"outside.map",
     {
         "[Alpha] 001: base node outside the map (QGBARR at cell 90,10; map is 0,0,40,30)",
         "[CellTags] 5005: outside the map (cell tag at cell 5,5; map is 0,0,40,30)",
         "[Terrain] 100020: outside the map (QTOAK2 at cell 20,100; map is 0,0,40,30)",
         "[Units] 1: outside the map (QUTANK at cell 130,7; map is 0,0,40,30)",
         "[Infantry] 0: outside the map (QIRIFL at cell 5,5; map is 0,0,40,30)",
         "[Aircraft] 0: outside the map (QATRAN at cell 45,70; map is 0,0,40,30)",
         "[Structures] 1000002: outside the map (QGSILO at cell 0,0; map is 0,0,40,30)",
     }},
    // Actions 3 (a caption "Unused") and 5 (a type the database does not
    // list, waypoint A) name waypoints that do not exist but use none.
    {"waypoints.map",
     {
         "[02000003] Waypoint: waypoint B (1) is not in [Waypoints]",
         "[02000004] Waypoint: waypoint AD (29) is not in [Waypoints]",
         "[Actions] 01000001: action 2 (type 18, Reveal around waypoint) uses waypoint D (3), which is not in "
         "[Waypoints]",
         "[Actions] 01000001: action 4 (type 99) uses waypoint E (4), which is not in [Waypoints]",
     }},
    // Lines kept as read because they say less than the editor would write:
    // a waypoint number given three times, task force lines without a unit
    // type, a short trigger line, tag fields not spelled as IDs.
    {"kept.map",
     {
         "[Waypoints] 1: given 3 times; the earlier lines are kept as read, the last one places the waypoint",
         "[Units] 0: tag 0a000011 does not exist",
         "[02000002] 0: names no unit type; kept as read",
         "[02000002] 1: names no unit type; kept as read",
         "[Triggers] 01000001: 1 of the 8 fields; the others read as their defaults, the line is kept as short",
         "[Tags] 01000021: trigger \"0100000b\" is not spelled as an ID (eight digits 0-9, A-F); kept as read",
         "[Tags] 01000023: trigger \"abc\" is not spelled as an ID (eight digits 0-9, A-F); kept as read",
     }},
    {"duplicates.map",
     {
         "[ScriptTypes] 1: ID 02000001 listed again (first at 0); its section fills only the first",
         "[TeamTypes] 1: ID 02000001 is also a script type's ID; they share the section [02000001]",
         "[02000001] Script: names no script type",
         "[02000001] TaskForce: names no task force",
         "[Triggers] 01000001: ID given to more than one trigger; the later line is kept as read",
         "[Events] 01000001: second line for this trigger; kept as read, not used by the editor",
         "[Tags] 01000011: tag ID given to more than one tag; the later line is kept as read",
     }},
};

} // namespace

// Whole vectors are compared, so a missing finding, an extra one or a changed order fails the test
// just as a changed wording does.
TEST_F(MapCheckTest, EachFixtureShowsItsFindings)
{
    for (const FixtureCase& c : kFixtures) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(checkFile(c.file), c.expected);
    }
}

// A finding tells where the editor shows its fault: the cell of an object,
// cell tag or base node, the table index of a scripting record.
TEST_F(MapCheckTest, FindingsNameTheirCellOrRecord)
{
    // One expected finding, known by its text up to the colon, with the place it should point to.
    // An object row sets cell and leaves record empty, a scripting row does the reverse, and a row
    // with neither expects a finding that leads nowhere.
    struct Where {
        std::string finding;
        std::optional<Coordinate> cell;
        std::optional<RecordKind> record;
        std::string recordID; // the record's ID, to check the index
    };
    const std::pair<const char*, std::vector<Where>> kFiles[] = {
        {"outside.map",
         {{"[Alpha] 001", Coordinate{90, 10}, std::nullopt, ""},
          {"[CellTags] 5005", Coordinate{5, 5}, std::nullopt, ""},
          {"[Terrain] 100020", Coordinate{20, 100}, std::nullopt, ""},
          {"[Units] 1", Coordinate{130, 7}, std::nullopt, ""},
          {"[Aircraft] 0", Coordinate{45, 70}, std::nullopt, ""}}},
        {"refs.map",
         {{"[CellTags] 30032", Coordinate{32, 30}, std::nullopt, ""},
          {"[Units] 0", Coordinate{}, std::nullopt, ""},
          {"[02000003] Script", std::nullopt, RecordKind::Teamtype, "02000003"},
          {"[Triggers] 01000001", std::nullopt, RecordKind::Trigger, "01000001"},
          {"[Actions] 01000001", std::nullopt, RecordKind::Trigger, "01000001"},
          {"[Events] 01006666", std::nullopt, std::nullopt, ""}}},
    };
    for (const auto& [file, wheres] : kFiles) {
        SCOPED_TRACE(file);
        // Called only to load the file; the returned strings are dropped because they don't carry
        // the cell, record and index tested here. The findings are fetched again as structures
        // below.
        checkFile(file);
        const std::vector<Finding> all = mapCheck_findings(*map);
        for (const Where& w : wheres) {
            SCOPED_TRACE(w.finding);
            // Takes the first finding whose text starts with the wanted key. The colon is part of
            // the comparison so that "[Units] 1" can't match "[Units] 10". Of the two findings for
            // "[Actions] 01000001" in refs.map, this picks the one for action 1.
            const auto f = std::find_if(all.begin(), all.end(), [&](const Finding& x) {
                return mapCheck_formatFinding(x).rfind(w.finding + ":", 0) == 0;
            });
            // Must be an ASSERT: it leaves the test before the lines below dereference an end
            // iterator.
            ASSERT_NE(f, all.end());
            if (w.finding == "[Units] 0") {
                // Unit 0 of refs.map stands where its line puts it.
                EXPECT_EQ(f->cell, unit_getPos(map_getUnits(*map), 0));
                continue;
            }
            EXPECT_EQ(f->cell, w.cell);
            EXPECT_EQ(f->record, w.record);
            // The finding holds a table index, which depends on the order of loading, so it is
            // turned back into the record's ID and compared with that. Rows with a record kind
            // must therefore give a recordID that parses, since the result is dereferenced
            // unchecked. Without a record the index has to be -1.
            if (w.record == RecordKind::Trigger)
                EXPECT_EQ(trigger_getID(map_getTriggers(*map), f->index), *text_parseID(w.recordID));
            else if (w.record == RecordKind::Teamtype)
                EXPECT_EQ(teamtype_getID(map_getTeamtypes(*map), f->index), *text_parseID(w.recordID));
            else
                EXPECT_EQ(f->index, -1);
        }
    }
}

// The keys name what a saved file holds: a saved and reloaded document
// gives the same report.
TEST_F(MapCheckTest, ReportIsTheSameAfterSaveAndLoad)
{
    for (const FixtureCase& c : kFixtures) {
        SCOPED_TRACE(c.file);
        // The first report is dropped here, as another test compares it; this call only fills the
        // map to be written.
        checkFile(c.file);
        const std::string saved = MPR_writeMapText(*map);
        // The saved text goes back into the same map and must give the original report. This also
        // covers lines the editor can't represent, such as the waypoint given three times in
        // kept.map: if the writer dropped or tidied them, their findings would vanish.
        EXPECT_EQ(check(saved), c.expected);
    }
}

// Changes the document in memory, without a save or reload, and checks it again. Of the eleven
// findings of refs.map, the six edits each remove one and five remain.
TEST_F(MapCheckTest, FindingsFollowEdits)
{
    checkFile("refs.map");
    const Triggers& t = map_getTriggers(*map);
    // The setters below take indexes into the tables, not IDs, so the trigger's index is looked up
    // from its ID first.
    const std::int32_t start = trigger_getIDd(t, 0x01000001);
    unit_setTrigger(map_getUnits(*map), 0, start);
    celltag_setTag(map_getCelltags(*map), 0, start);
    celltag_setTag(map_getCelltags(*map), 1, start);
    // Links the trigger to itself. That is enough to clear the finding, because the check asks
    // only that the linked trigger exists.
    trigger_setSeq(map_getTriggers(*map), start, start);
    // Team type 0 is 02000003, which lacked its script type, and team type 1 is 02000004, which
    // lacked its task force. Each now gets entry 0 of the matching table.
    teamtype_setScript(map_getTeamtypes(*map), 0, 0);
    teamtype_setTaskforce(map_getTeamtypes(*map), 1, 0);
    // Comparing the full list also shows that the edits brought in no new findings.
    EXPECT_EQ(findings(), (Lines{
                              "[Structures] 1000001: tag 0100BBBB does not exist",
                              "[Events] 01006666: no trigger has this ID",
                              "[Actions] 01000001: action 1 (type 4, Create team) names team type 02005555, "
                              "which does not exist",
                              "[Actions] 01000001: action 2 (type 22, Force trigger) names trigger 01004444, "
                              "which does not exist",
                              "[Tags] 01000012: trigger 01003333 does not exist",
                          }));

    // A trigger index that no longer names a record in use.
    structure_setTrigger(map_getStructures(*map), 0, 4000);
    // Index 4000 lies within the 5000 trigger slots but past the few that refs.map fills. There is
    // no ID left to quote, so the wording differs from that of an unknown tag. The structure's
    // finding comes first in the report, as in the list above.
    EXPECT_EQ(findings().front(), "[Structures] 1000001: its tag names no trigger in use");
}

// The map is the screen rectangle whose top-left corner is cell (0, width):
// columns run along (+1, -1), rows along (+1, +1); its edges belong to it.
TEST_F(MapCheckTest, MapEdgesBelongToTheMap)
{
    // With a size of 40 by 30 the cases fit two ranges, both ends included: u + v from 40 to 100
    // (the width plus twice the height) and u - v from -40 to 40. For example 20,20 has the sum 40
    // and is inside, 20,19 has 39 and is outside; 35,65 reaches 100 and 35,66 passes it.
    struct Case {
        int u, v;
        bool inside;
    } cases[] = {
        {0, 40, true},   {-1, 40, false}, // top-left corner
        {40, 0, true},   {41, 0, false},  // top-right corner
        {20, 20, true},  {20, 19, false}, // top edge
        {35, 65, true},  {35, 66, false}, // bottom edge
        {65, 35, true},  {66, 35, false}, // bottom-right corner
        {30, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text_format("cell %d,%d", c.u, c.v));
        // The unit has a listed type and no tag, and an undeclared house is no finding, so its
        // position is the one thing left to report. That is why an empty report can stand for
        // "inside".
        const Lines got = check(text_format("[Map]\nSize=0,0,40,30\n\n[Units]\n0=Alpha,QUTANK,256,%d,%d,0,Guard,None,"
                                            "0,-1,0,-1,1,1\n",
                                            c.u, c.v));
        EXPECT_EQ(got.empty(), c.inside) << (got.empty() ? "" : got.front());
    }
}

TEST_F(MapCheckTest, WithoutAUsableSizeNothingIsCheckedAgainstIt)
{
    // Cell 900,900 is far outside a 40 by 30 map, so the unit would be reported whenever the size
    // is in use. The first three reports hold only the size's own finding, which shows that the
    // comparison was skipped; the last one, with spaces in the Size line, reports the unit again.
    const std::string unit = "\n[Units]\n0=Alpha,QUTANK,256,900,900,0,Guard,None,0,-1,0,-1,1,1\n";
    EXPECT_EQ(check("[Map]\nTheater=SNOW\n" + unit),
              (Lines{"[Map] Size: missing; objects are not checked against the map's size"}));
    EXPECT_EQ(check("[Map]\nSize=0,0,wide\n" + unit),
              (Lines{"[Map] Size: not four numbers; objects are not checked against the map's size"}));
    // The -5 values are within the allowed range; it is 100000, above 32767, that makes this size
    // unusable.
    EXPECT_EQ(check("[Map]\nSize=-5,-5,100000,100000\n" + unit),
              (Lines{"[Map] Size: numbers out of range (-5,-5,100000,100000; each must lie in -32768 to 32767); "
                     "objects are not checked against the map's size"}));
    // A Size line the record does not reproduce exactly still gives its
    // rectangle.
    EXPECT_EQ(check("[Map]\nSize=0, 0, 40, 30\n" + unit),
              (Lines{"[Units] 0: outside the map (QUTANK at cell 900,900; map is 0,0,40,30)"}));
}

// Lines beyond what a table or a record's list holds are kept as read; the
// check names where they start.
TEST_F(MapCheckTest, FullTablesReportTheLinesKeptBeyondThem)
{
    // Builds n lines by calling line with 0 to n - 1. The first line beyond a table of N entries
    // is thus the one made for i = N. For terrain that is i = 16384, and 16384 % 3 is 1, which
    // gives the expected key 30031; cells repeat there, yet each line takes up a slot.
    auto lines = [](int n, const std::function<std::string(int)>& line) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += line(i) + "\n";
        return s;
    };
    // Repeats a group of fields within a single line and ends that line, so the caller writes the
    // key and the leading fields before it.
    auto repeat = [](int n, const std::string& group) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += group;
        return s + "\n";
    };
    // Eight upper-case hex digits, the spelling the check accepts as an ID. Trigger 5000 is
    // 0x1388, hence the expected 01001388.
    auto id = [](int i) { return text_format("%.8X", 0x01000000 + i); };
    // Stands before every case, and sections given again in a case add to it. In the houses case
    // Alpha already takes one of the 64 places, so H0 to H62 fill the rest and both H63 and H64
    // are left over. Waypoint 0 is there for the actions case, whose groups end in waypoint A.
    const std::string head = "[Houses]\n0=Alpha\n\n[Map]\nSize=0,0,40,30\n\n[Waypoints]\n0=30030\n\n";
    // This text and the next one end inside the record's own section, so the numbered lines a case
    // appends become that record's list.
    const std::string script = "[ScriptTypes]\n0=02000001\n\n[02000001]\nName=Go\n";
    const std::string force = "[TaskForces]\n0=02000002\n\n[02000002]\nName=Tanks\n";
    // Event and action lines need a trigger with their ID; otherwise they would be reported as
    // belonging to none. The leading 33 on those lines is the count of groups that follow, one
    // more than the 32 that are held.
    const std::string trigger = "[Triggers]\n01000000=Alpha,<none>,T,0,1,1,1,0\n\n";
    // Only one section's findings are compared, because the generated documents are deliberately
    // bare and may draw findings elsewhere, such as for team types listed without a section of
    // their own. For script and task force lines the section is the record's ID.
    struct Case {
        const char* what;
        std::string body;
        std::string section; // findings of other sections are not looked at
        Lines expected;
    } cases[] = {
        {"units", "[Units]\n" + lines(16385, [](int i) {
             return std::to_string(i) + "=Alpha,QUTANK,256,30,30,0,Guard,None,0,-1,0,-1,1,1";
         }),
         "Units",
         {"[Units] 16384: table full (16384 units); 1 more line beyond it kept as read, not in the document"}},
        {"terrain", "[Terrain]\n" + lines(16386, [](int i) { return std::to_string(30030 + i % 3) + "=QTOAK1"; }),
         "Terrain",
         {"[Terrain] 30031: table full (16384 terrain objects); 2 more lines beyond it kept as read, not in the "
          "document"}},
        {"triggers", "[Triggers]\n" + lines(5001, [&](int i) { return id(i) + "=Alpha,<none>,T,0,1,1,1,0"; }),
         "Triggers",
         {"[Triggers] 01001388: table full (5000 triggers); 1 more line beyond it kept as read, not in the "
          "document"}},
        {"team types", "[TeamTypes]\n" + lines(5001, [&](int i) { return std::to_string(i) + "=" + id(i); }),
         "TeamTypes",
         {"[TeamTypes] 5000: table full (5000 team types); 1 more line beyond it kept as read, not in the "
          "document"}},
        {"script lines", script + lines(51, [](int i) { return std::to_string(i) + "=3,0"; }), "02000001",
         {"[02000001] 50: more than 50 lines; 1 line kept as read, not editable"}},
        {"task force lines", force + lines(52, [](int i) { return std::to_string(i) + "=1,QUTANK"; }), "02000002",
         {"[02000002] 50: more than 50 lines; 2 lines kept as read, not editable"}},
        {"events", trigger + "[Events]\n01000000=33" + repeat(33, ",13,0,0"), "Events",
         {"[Events] 01000000: more than 32 events; the rest are kept as read"}},
        {"actions", trigger + "[Actions]\n01000000=33" + repeat(33, ",11,0,5,0,0,0,0,A"),
         "Actions",
         {"[Actions] 01000000: more than 32 actions; the rest are kept as read"}},
        {"houses", "[Houses]\n" + lines(kHouseSlots + 1, [](int i) { return text_format("%d=H%d", i, i); }),
         "Houses",
         {"[Houses] H63: beyond the 64 houses the editor holds; kept as read, nothing can be given to it",
          "[Houses] H64: beyond the 64 houses the editor holds; kept as read, nothing can be given to it"}},
        {"waypoint numbers", "[Waypoints]\n701=30030\n702=30031\n-3=30032\n", "Waypoints",
         {"[Waypoints] 702: not a waypoint number (0 to 701); kept as read, not on the map",
          "[Waypoints] -3: not a waypoint number (0 to 701); kept as read, not on the map"}},
        {"tunnel steps", "[Tubes]\n0=30,30,2,30,30" + repeat(101, ",2"), "Tubes",
         {"[Tubes] 0: more than 100 steps or a step that does not read; the rest is kept as read"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lines got;
        // Reads directly instead of through check(), since the filter below needs each finding's
        // section, which the formatted strings no longer offer as a field.
        MPR_readMapText(*map, head + c.body + "\n");
        for (const Finding& f : mapCheck_findings(*map))
            if (f.section == c.section)
                got.push_back(mapCheck_formatFinding(f));
        EXPECT_EQ(got, c.expected);
    }
}

// ---- quib-tool check --------------------------------------------------------

namespace {

// The status stays -1 if the tool could not be started or did not exit normally, so such a run
// can't pass for either expected status, 0 or 1.
struct ToolRun {
    int status = -1;
    std::string out;
};

// Runs the tool through the shell, with the paths in single quotes so that spaces don't split
// them. It gets the same type information file as the fixture, so its text can be compared with
// kFixtures. Error output is merged into the captured text, so a stray message fails the
// comparison too.
ToolRun runCheck(const std::string& file)
{
    const std::string command = "'" QUIB_TOOL "' check '" + file + "' --inf '" + kInf + "' 2>&1";
    ToolRun r;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        // The output is read to its end before pclose; closing the pipe earlier could cut the tool
        // off while it is still writing and spoil its status.
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            r.out.append(buf, n);
        const int raw = pclose(p);
        // pclose returns a wait status, not the exit code itself; the code can be taken from it
        // only if the process exited by itself.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    return r;
}

} // namespace

// A plain TEST without the fixture, as the tool is a separate process that loads its own types and
// map.
TEST(MapCheckTool, PrintsOneLinePerFindingAndTellsByItsStatus)
{
    const ToolRun clean = runCheck(kData + "clean.map");
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "no findings\n");

    for (const FixtureCase& c : kFixtures) {
        // The clean file was handled above: it prints "no findings" and exits with 0, so the empty
        // text built here would not match.
        if (c.expected.empty())
            continue;
        SCOPED_TRACE(c.file);
        std::string expected;
        for (const std::string& line : c.expected)
            expected += line + "\n";
        const ToolRun r = runCheck(kData + c.file);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, expected);
    }

    // A file that can't be read also gives status 1, the same as findings do. Only the output
    // tells them apart, so the test makes sure that it doesn't claim a clean result.
    test::TempDir dir;
    const ToolRun missing = runCheck(dir.file("absent.map").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out.find("no findings"), std::string::npos) << missing.out;
}

// How real map makers write their files gives no findings.
TEST_F(MapCheckTest, CorpusFilesGiveNoFalseAlarms)
{
    // The corpus is optional: without its directory the test counts as skipped, not failed.
    if (!fs::is_directory(QUIB_CORPUS_DIR))
        GTEST_SKIP() << "no corpus";
    for (const auto& e : fs::directory_iterator(QUIB_CORPUS_DIR)) {
        // The comparison is case-sensitive, so a file ending in .MAP is passed over.
        if (e.path().extension() != ".map" && e.path().extension() != ".mpr")
            continue;
        SCOPED_TRACE(e.path().filename().string());
        // Ends the test at the first file that can't be read, because the check after it would not
        // be looking at that file's content.
        ASSERT_TRUE(test::told(MPR_readMapFile(*map, e.path().string())));
        EXPECT_EQ(findings(), Lines{});
    }
}

// Object lines that do not match their pattern as far as their cell are
// listed one by one under the number they are written with.
TEST_F(MapCheckTest, ObjectLinesNotUnderstoodAreListed)
{
    // Infantry 0 is well formed; 1 has a single field, 2 has a letter where a number is due before
    // the cell, and the structure stops after its house. The text has no [Map] section, so other
    // findings may stand beside these, and the test looks for its lines instead of comparing the
    // whole report.
    const auto out = check("[Infantry]\n0=GDI,E1,256,1,2,0,Guard,0,None,0,-1,0,1,1\n1=x\n2=GDI,E1,x,1,2\n\n"
                           "[Structures]\n1000001=GDI\n\n");
    for (const char* f : {"[Infantry] 1: line not understood, kept as written",
                          "[Infantry] 2: line not understood, kept as written",
                          "[Structures] 1000001: line not understood, kept as written"})
        EXPECT_NE(std::find(out.begin(), out.end(), f), out.end()) << f;
    EXPECT_EQ(std::count_if(out.begin(), out.end(),
                            [](const std::string& s) { return s.find("not understood") != std::string::npos; }),
              3);
}
