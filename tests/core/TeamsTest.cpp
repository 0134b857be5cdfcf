// Team types, script types and task forces: their list and per-ID sections
// in both directions, the reference resolution after reading, deletes that
// re-aim references, and the tables at their full size.
#include "support/RecordingShell.h"

#include "core/Random.h"
#include "core/Text.h"
#include "document/Map.h"
#include "document/House.h"
#include "document/Triggers.h"
#include "document/TeamTypes.h"
#include "document/ScriptTypes.h"
#include "document/TaskForces.h"
#include "document/AITriggers.h"
#include "document/VariableNames.h"
#include "document/Celltags.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace quib;

namespace {

// Reads a whole file into a string. A file that cannot be opened gives an empty string and no
// error, so a caller that depends on the content has to check for that itself.
std::string readFile(const std::string& path)
{
    // Binary mode keeps CR LF pairs as they are on disk. Text mode on Windows would turn them into
    // LF before the tests could look at them.
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// One section of a scenario text: the name without its brackets, and the body lines without their
// line ends, comments and odd spacing included. Two vectors of lines therefore compare equal just
// when the text of the bodies is the same.
struct Section {
    std::string name;
    std::vector<std::string> lines;
};

// The sections of a scenario text in file order; a body ends at the first
// empty line, as the file reader takes it.
std::vector<Section> sectionsOf(std::string_view text)
{
    std::vector<Section> out;
    bool inBody = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Stops at whichever line-end character comes first. The last line may lack one, and then
        // it runs to the end of the text.
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end;
        // Takes CR LF, a lone CR or a lone LF as one line end. If CR and LF counted separately,
        // each CR LF would leave an empty line behind it and end the section after its first line.
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
        // The order of these tests matters. Inside a body, a line that starts with '[' is an
        // ordinary line, so a header opens a section only after an empty line or at the start:
        // "[A]", "[B]" with no gap is section A holding the line "[B]". Text outside a body that
        // is no header is dropped.
        if (line.empty())
            inBody = false;
        else if (inBody)
            out.back().lines.emplace_back(line);
        else if (line.front() == '[')
            out.push_back({std::string(line.substr(1, line.find(']') - 1)), {}}), inBody = true;
    }
    return out;
}

// Tells which sections a round trip must give back. A leading '0' stands for an ID section, which
// fits the IDs handed out for new records: they are masked to 28 bits, so their first hex digit is
// 0. [Houses] is read but not written, so it is not among them.
bool ownSection(const std::string& name)
{
    return name == "TeamTypes" || name == "ScriptTypes" || name == "TaskForces" || name == "AITriggerTypes" ||
           name == "AITriggerTypesEnable" || name == "VariableNames" || (!name.empty() && name[0] == '0');
}

// Hands the sections these modules own to them the way the file reader
// dispatches them, the lists first; answers the ID sections that no table
// took.
std::vector<std::string> readScenario(Map& map, std::string_view text)
{
    std::vector<std::string> unknown;
    const auto sections = sectionsOf(text);
    // First pass: the houses and the three lists, wherever they stand in the text. The ID sections
    // of the second pass are looked up in the tables these lists fill.
    for (const Section& s : sections) {
        auto each = [&](auto f) {
            for (const auto& l : s.lines)
                f(map, l);
        };
        if (s.name == "Houses")
            each(house_readHousesLine);
        else if (s.name == "TeamTypes")
            each(teamtype_readListLine);
        else if (s.name == "ScriptTypes")
            each(scripttype_readListLine);
        else if (s.name == "TaskForces")
            each(taskforce_readListLine);
    }
    // Second pass: everything else. The ID sections are handled in file order, so two sections
    // with the same ID arrive in the order they were written.
    for (const Section& s : sections) {
        auto each = [&](auto f) {
            for (const auto& l : s.lines)
                f(map, l);
        };
        if (s.name == "VariableNames")
            each(variablename_readLine);
        else if (s.name == "AITriggerTypes")
            each(aiTrigger_readLine);
        else if (s.name == "AITriggerTypesEnable")
            each(aiTrigger_readEnableLine);
        else if (!s.name.empty() && s.name[0] == '0') {
            // A name that gives no hex number is looked up as ID 0, so it ends among the unknown
            // ones as long as no record has that ID.
            const auto id = static_cast<std::uint32_t>(text_toHex(s.name).value_or(0));
            // Announces the section before the lookups. These ask for a team type first, then a
            // script type, then a task force, so for an ID that several tables share the order of
            // the chain alone would hand each of its sections to the team type.
            teamtype_beginIdSection(map, id);
            if (const int i = teamtype_getIDd(map_getTeamtypes(map), id); i != kTeamtypeNone) {
                for (const auto& l : s.lines)
                    teamtype_readSectionLine(map, i, l);
            } else if (const int j = scripttype_getIDd(map_getScripttypes(map), id); j != kScripttypeNone) {
                for (const auto& l : s.lines)
                    scripttype_readSectionLine(map, j, l);
            } else if (const int k = taskforce_getIDd(map_getTaskforces(map), id); k != kTaskforceNone) {
                for (const auto& l : s.lines)
                    taskforce_readSectionLine(map, k, l);
            } else {
                // Keeps the name as spelled in the text, not the number, so callers can compare it
                // with the section names directly.
                unknown.push_back(s.name);
            }
        }
    }
    // Has to follow the last section: until it runs, the Script and TaskForce IDs that team types
    // name are not yet resolved to table indices.
    teamtype_resolveRefs(map);
    return unknown;
}

// The sections these modules write, in the writer's order.
std::string writeScenario(const Map& map)
{
    // Each list header below starts with CR LF. That gives the empty line which ends the body
    // before it; without it sectionsOf would take "[TaskForces]" as one more line of the last
    // script section. The six headers are written even when their tables are empty.
    std::string out;
    out += "\r\n[VariableNames]\r\n";
    variablename_write(map, out);
    out += "\r\n[ScriptTypes]\r\n";
    scripttype_writeList(map, out);
    scripttype_writeSections(map, out);
    out += "\r\n[TaskForces]\r\n";
    taskforce_writeList(map, out);
    taskforce_writeSections(map, out);
    out += "\r\n[TeamTypes]\r\n";
    teamtype_writeList(map, out);
    teamtype_writeSections(map, out);
    out += "\r\n[AITriggerTypes]\r\n";
    aiTrigger_write(map, out);
    out += "\r\n[AITriggerTypesEnable]\r\n";
    aiTrigger_writeEnable(map, out);
    return out;
}

// Gives the first section of that name, or null. The pointer leads into `all`, so the vector must
// outlive its use: a temporary serves within one expression, while a result used later needs a
// named vector.
const Section* find(const std::vector<Section>& all, const std::string& name)
{
    for (const auto& s : all)
        if (s.name == name)
            return &s;
    return nullptr;
}

// Gives each test an empty map on a small type database and a shell that records messages.
// TearDown destroys the map before it clears the types, and then requires that no message was
// recorded during the whole test.
class TeamsTest : public ::testing::Test {
protected:
    TypeDatabase types;
    void SetUp() override
    {
        types.clear();
        // The order of these calls fixes the kind numbers the task force tests expect. Units come
        // first, then infantry, then aircraft: MTNK is 0, HARV 1, E1 2 and ORCA 3. Another unit
        // added here would shift E1 and ORCA.
        objectInfo_createUnits(types, 2);
        objectInfo_insertUnit(types, "Medium tank", 1, 1, "MTNK", 0, 48, 48, 0, 0, 1);
        objectInfo_insertUnit(types, "Harvester", 1, 1, "HARV", 0, 48, 48, 0, 0, 1);
        objectInfo_createInfantry(types, 1);
        objectInfo_insertInfantry(types, "Rifleman", 1, 1, "E1", 0, 48, 48, 0, 0, 1);
        objectInfo_createAircraft(types, 1);
        objectInfo_insertAircraft(types, "Orca", 1, 1, "ORCA", 0, 48, 48, 0, 0, 1);
        map = map_create(types);
    }
    void TearDown() override
    {
        map_destroy(map);
        types.clear();
        EXPECT_TRUE(shell.errors.empty()) << "reading must never show a message";
    }

    void load(const std::string& fixture) { readScenario(*map, readFile(std::string(QUIB_TEST_DATA) + "/teams/" + fixture)); }
    Teamtypes& teams() { return map_getTeamtypes(*map); }
    Scripttypes& scripts() { return map_getScripttypes(*map); }
    Taskforces& forces() { return map_getTaskforces(*map); }
    // Answers the lines a team type has in the written text, by writing the whole scenario and
    // cutting it up again. This checks what would reach a file and not just the fields. A record
    // that is written without a section gives an empty vector.
    std::vector<std::string> teamSection(int index)
    {
        const auto written = sectionsOf(writeScenario(*map));
        // The lookup is by ID alone and script sections are written before team sections. For an
        // ID shared with a script type this would find the script's section, so tests of shared
        // IDs do not go through here.
        const Section* s = find(written, text_format("%.8X", teamtype_getID(teams(), index)));
        return s ? s->lines : std::vector<std::string>{};
    }
    // Answers the value of the first line with this key. The '=' is part of the comparison, so a
    // key does not match a longer one that begins with it, and "<absent>" tells a missing key from
    // one with an empty value.
    std::string valueIn(const std::vector<std::string>& lines, std::string_view key)
    {
        for (const auto& l : lines)
            if (l.substr(0, key.size() + 1) == std::string(key) + "=")
                return l.substr(key.size() + 1);
        return "<absent>";
    }

    test::RecordingShell shell;
    std::unique_ptr<Map> map;
};

} // namespace

// ---- Round trips ---------------------------------------------------------------

class TeamsCorpus : public ::testing::TestWithParam<const char*> {};

// Every team type, script type, task force, AI trigger and variable section
// of a real file comes back line for line (bytes 0xDD in names included),
// with CR LF line ends, whatever the type database lacks.
TEST_P(TeamsCorpus, SectionsComeBackAsRead)
{
    // Uses its own shell and an unfilled type database instead of the fixture's. Task force lines
    // then name unit types that the database does not have, and their names must still come back.
    test::RecordingShell shell;
    TypeDatabase types;
    auto map = map_create(types);
    const std::string text = readFile(std::string(QUIB_CORPUS_DIR) + "/" + GetParam());
    // A file that is not there reads as empty text. Stopping here makes that a clear failure
    // instead of a comparison of nothing.
    ASSERT_FALSE(text.empty());
    // ID sections that stand before their list are the reader's to keep.
    const auto unknown = readScenario(*map, text);
    const std::string out = writeScenario(*map);
    // Counts LF against CR over the whole output; a line written with a bare LF would make the LF
    // count the larger one.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), static_cast<long>(std::count(out.begin(), out.end(), '\r')));

    const auto original = sectionsOf(text);
    const auto written = sectionsOf(out);
    int compared = 0;
    for (const Section& s : original) {
        // Sections of other modules are passed over, and so are ID sections that no table took,
        // since nothing here could write those back.
        if (!ownSection(s.name) || std::find(unknown.begin(), unknown.end(), s.name) != unknown.end())
            continue;
        const Section* w = find(written, s.name);
        ASSERT_NE(w, nullptr) << s.name;
        EXPECT_EQ(w->lines, s.lines) << "[" << s.name << "]";
        ++compared;
    }
    // The other direction: nothing may be invented. A written section that the file lacks can only
    // be one of the headers writeScenario puts out regardless, so it must have no lines.
    for (const Section& w : written) {
        if (!find(original, w.name)) {
            EXPECT_TRUE(w.lines.empty()) << "[" << w.name << "] was not in the file";
        }
    }
    // Without this the test would also pass when each section had been skipped above.
    EXPECT_GT(compared, 0);
    EXPECT_TRUE(shell.errors.empty());
    map_destroy(map);
}

// Each name becomes a test of its own, read from the corpus folder. A missing file fails its test
// rather than skipping it.
INSTANTIATE_TEST_SUITE_P(TeamsFiles, TeamsCorpus,
                         ::testing::Values("mis_gdi5c.map", "mis_tsdemo1.map", "ts_tunnel.map", "ti_n5.map",
                                           "fs_cityscap.map", "fs_duel_crlf.map", "ts_t_garden.map",
                                           "fan_pain_redefined.map"));

// The fixture comes back as read, the older spelling "Agressive" of its
// section included (a new team type writes "Aggressive").
TEST_F(TeamsTest, FixtureRoundTripsAndSecondLoadIsStable)
{
    const std::string text = readFile(std::string(QUIB_TEST_DATA) + "/teams/teams.map");
    readScenario(*map, text);
    const std::string first = writeScenario(*map);
    const auto original = sectionsOf(text);
    const auto written = sectionsOf(first);
    for (const Section& s : original) {
        // Unlike the corpus test, this one makes no exception for unknown IDs: each ID section of
        // the fixture must belong to a record.
        if (!ownSection(s.name))
            continue;
        const auto& expected = s.lines;
        const Section* w = find(written, s.name);
        ASSERT_NE(w, nullptr) << s.name;
        EXPECT_EQ(w->lines, expected) << "[" << s.name << "]";
    }

    // Reading the written text and writing it again must change nothing. That text has no [Houses]
    // section, because writeScenario writes none, so the house names of the team types must
    // survive without the list as well.
    auto again = map_create(types);
    readScenario(*again, first);
    EXPECT_EQ(writeScenario(*again), first);
    map_destroy(again);
}

// ---- Team type keys --------------------------------------------------------------

TEST_F(TeamsTest, KeysReadIntoTheirFields)
{
    load("teams.map");
    const Teamtypes& t = teams();
    // Script and task force values are table indices that count from 0, not IDs. Waypoints are
    // letters: A to Z are 0 to 25, AA is 26, and so AB is 27. An empty or malformed waypoint text
    // reads as kTeamtypeNoWaypoint.
    const struct {
        const char* what;
        int team;
        int actual;
        int expected;
    } cases[] = {
        {"annoyance", 0, teamtype_getAnnoyance(t, 0), 1},
        {"techlevel", 0, teamtype_getTechlevel(t, 0), 5},
        {"priority", 0, teamtype_getPriority(t, 0), 7},
        {"onlyTargetHouseEnemy", 0, teamtype_getOnlytargethouseenemy(t, 0), 1},
        {"loadable clear", 0, teamtype_getLoadable(t, 0), 0},
        {"group", 0, teamtype_getGroup(t, 0), -1},
        {"waypoint AB", 0, teamtype_getWaypoint(t, 0), 27},
        {"script index", 0, teamtype_getScript(t, 0), 1},
        {"task force index", 0, teamtype_getTaskforce(t, 0), 0},
        {"house GDI", 0, teamtype_getHouse(t, 0), house_getNamed(map_getHouses(*map), "GDI")},
        {"Agressive read", 1, teamtype_getAggressive(t, 1), 1},
        {"max", 1, teamtype_getMax(t, 1), 3},
        {"empty waypoint is none", 1, teamtype_getWaypoint(t, 1), kTeamtypeNoWaypoint},
        {"unresolved script", 1, teamtype_getScript(t, 1), kScripttypeNone},
        {"invalid waypoint is none", 2, teamtype_getWaypoint(t, 2), kTeamtypeNoWaypoint},
        {"loadable", 2, teamtype_getLoadable(t, 2), 1},
        {"house Nod", 2, teamtype_getHouse(t, 2), house_getNamed(map_getHouses(*map), "Nod")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what << " of team " << c.team;
    EXPECT_EQ(teamtype_getName(t, 0), "Strike force");
    // The waypoint itself reads as none, yet its text stays available, which is what lets the
    // writer put it back.
    EXPECT_EQ(teamtype_getWaypointText(t, 2), "a1");
}

TEST_F(TeamsTest, WrittenValuesFollowEditsAndKeptTextsUntilChanged)
{
    load("teams.map");
    auto s0 = teamSection(0);
    // The Tag key comes back where it stood, before Waypoint.
    const auto tag = std::find(s0.begin(), s0.end(), "Tag=0A947070");
    // Must stop the test on failure, because the next two lines step to the neighbours of this
    // iterator.
    ASSERT_NE(tag, s0.end());
    EXPECT_EQ(*(tag - 1), "OnlyTargetHouseEnemy=yes");
    EXPECT_EQ(*(tag + 1), "Waypoint=AB");

    auto s1 = teamSection(1);
    // The section's own spelling of the key comes back.
    EXPECT_EQ(valueIn(s1, "Agressive"), "yes");
    EXPECT_EQ(valueIn(s1, "Aggressive"), "<absent>");
    EXPECT_EQ(valueIn(s1, "Waypoint"), "");
    EXPECT_EQ(valueIn(s1, "Script"), "0BADBAD0") << "an ID that named nothing is written back as read";
    EXPECT_EQ(valueIn(s1, "House"), "Mutants");

    auto s2 = teamSection(2);
    EXPECT_EQ(valueIn(s2, "Waypoint"), "a1");
    EXPECT_EQ(s2.back(), "UnknownKey=kept as read");

    // Three ways a setter meets a kept text. Waypoint 3 replaces "a1" and is written as D. Script
    // index 0 replaces the unresolved ID with that script's own, 01000001. Setting no waypoint on
    // a team that has none still gives an empty value.
    teamtype_setWaypoint(teams(), 2, 3);
    teamtype_setScript(teams(), 1, 0);
    teamtype_setWaypoint(teams(), 1, kTeamtypeNoWaypoint);
    EXPECT_EQ(valueIn(teamSection(2), "Waypoint"), "D");
    EXPECT_EQ(valueIn(teamSection(1), "Script"), "01000001");
    EXPECT_EQ(valueIn(teamSection(1), "Waypoint"), "");
}

// Values the fields hold but the writer would spell differently come back
// as read until the field is set.
TEST_F(TeamsTest, ValuesInAnotherSpellingComeBackAsRead)
{
    teamtype_readListLine(*map, "0=05000001");
    taskforce_readListLine(*map, "0=02000001");
    // Three of these values would be lost if the fields were simply printed: "Yes" does not set
    // the flag, "05" reads as 5, and "x" reads as 0. The task force's "none" likewise reads as -1.
    const std::vector<std::string> team{"Name=Odd", "Loadable=Yes", "Priority=05", "Max=x", "Full=no"};
    for (const auto& l : team)
        teamtype_readSectionLine(*map, 0, l);
    taskforce_readSectionLine(*map, 0, "Group=none");
    teamtype_resolveRefs(*map);
    EXPECT_EQ(teamtype_getLoadable(teams(), 0), 0) << "only the exact text yes sets a flag";
    EXPECT_EQ(teamtype_getPriority(teams(), 0), 5);
    EXPECT_EQ(teamtype_getMax(teams(), 0), 0);
    EXPECT_EQ(taskforce_getGroup(forces(), 0), -1);
    EXPECT_EQ(teamSection(0), team);
    EXPECT_EQ(find(sectionsOf(writeScenario(*map)), "02000001")->lines, std::vector<std::string>{"Group=none"});

    // A setter gives up the kept text of its own key and no other: Priority was not set, so it is
    // still written as 05 beside the new Loadable and Max.
    teamtype_setLoadable(teams(), 0, 1);
    teamtype_setMax(teams(), 0, 2);
    taskforce_setGroup(forces(), 0, 3);
    EXPECT_EQ(teamSection(0), (std::vector<std::string>{"Name=Odd", "Loadable=yes", "Priority=05", "Max=2", "Full=no"}));
    EXPECT_EQ(find(sectionsOf(writeScenario(*map)), "02000001")->lines, std::vector<std::string>{"Group=3"});
}

TEST_F(TeamsTest, RepeatedKeyIsKeptNotOverwritten)
{
    teamtype_readListLine(*map, "0=05000001");
    for (const char* l : {"Name=First", "Priority=4", "Name=Second", "Priority=9"})
        teamtype_readSectionLine(*map, 0, l);
    teamtype_resolveRefs(*map);
    // The first line with a key sets the field. A later one leaves the field alone but stays in
    // the section, so that no line of the file is lost on writing.
    EXPECT_EQ(teamtype_getName(teams(), 0), "First");
    EXPECT_EQ(teamtype_getPriority(teams(), 0), 4);
    const auto s = teamSection(0);
    EXPECT_NE(std::find(s.begin(), s.end(), "Name=Second"), s.end());
    EXPECT_NE(std::find(s.begin(), s.end(), "Priority=9"), s.end());
}

// ---- Lookups and resolution ---------------------------------------------------------

// The lists are read before the sections, so a team type's section may
// stand before [TeamTypes] (files sorted by section name put it there).
TEST_F(TeamsTest, SectionBeforeItsListIsStillItsTeamType)
{
    // Two sections stand before the list. The list names just the first of them, so the second
    // belongs to no record and must be reported. The second literal spells its lines with a bare
    // LF, which sectionsOf accepts too.
    const auto unknown = readScenario(*map, "[03000009]\nName=Early\nPriority=3\n\n"
                                            "[03000007]\nName=Nobody's\n\n"
                                            "[TeamTypes]\n0=03000009\n\n");
    // Checked with ASSERT because the next line indexes the vector.
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0], "03000007");
    EXPECT_EQ(teamtype_getIDd(teams(), 0x03000009), 0);
    EXPECT_EQ(teamtype_getName(teams(), 0), "Early");
    EXPECT_EQ(teamtype_getPriority(teams(), 0), 3);
    EXPECT_EQ(teamtype_getIDd(teams(), 0x0300000A), kTeamtypeNone);
    EXPECT_EQ(scripttype_getIDd(scripts(), 0x03000009), kScripttypeNone);
    EXPECT_EQ(taskforce_getIDd(forces(), 0x03000009), kTaskforceNone);
}

// A team type and a script type (or task force) with the same ID: each
// section reaches its own record, and the file comes back whole.
TEST_F(TeamsTest, SharedIDSectionsReachTheirOwnRecords)
{
    const std::string text = readFile(std::string(QUIB_TEST_DATA) + "/teams/shared_id.map");
    readScenario(*map, text);
    EXPECT_EQ(teamtype_getName(teams(), 0), "Shared team");
    EXPECT_EQ(teamtype_getName(teams(), 1), "Second team");
    EXPECT_EQ(scripttype_getName(scripts(), 0), "Shared script");
    EXPECT_EQ(scripttype_getNumLines(scripts(), 0), 2);
    EXPECT_EQ(scripttype_getCommand(scripts(), 0, 1), 11);
    EXPECT_EQ(taskforce_getName(forces(), 0), "Shared force");
    EXPECT_EQ(taskforce_getCount(forces(), 0, 0), 2);
    EXPECT_EQ(teamtype_getScript(teams(), 0), 0);
    EXPECT_EQ(teamtype_getTaskforce(teams(), 1), 0);

    // The writer puts script and task force sections ahead of team sections, whatever order the
    // file had. Reading its output again shows that sections with a shared ID find their records
    // in this order too.
    const std::string out = writeScenario(*map);
    auto again = map_create(types);
    readScenario(*again, out);
    EXPECT_EQ(writeScenario(*again), out);
    EXPECT_EQ(scripttype_getName(map_getScripttypes(*again), 0), "Shared script");
    EXPECT_EQ(teamtype_getName(map_getTeamtypes(*again), 0), "Shared team");
    map_destroy(again);
}

TEST_F(TeamsTest, CheckToolSeesUnresolvedRefsAndUsedWaypoints)
{
    load("teams.map");
    const auto refs = teamtype_getUnresolvedRefs(*map);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0].team, 1);
    EXPECT_TRUE(refs[0].script);
    EXPECT_FALSE(refs[0].taskforce);
    EXPECT_EQ(refs[0].scriptID, 0x0BADBAD0u);
    // Team 0 has waypoint AB, which is 27. Teams 1 and 2 have an empty and a malformed waypoint,
    // both read as none, and add nothing to the list.
    EXPECT_EQ(teamtype_getUsedWaypoints(teams()), std::vector<int>{27});
}

TEST_F(TeamsTest, NewIDsAvoidEveryTableOfTheSharedNameSpace)
{
    // A fresh generator makes the draws, and with them the IDs, known in advance.
    map->random = Random{};
    const std::uint32_t first = teamtype_getNewID(*map);
    EXPECT_EQ(first & 0xF0000000u, 0u);
    // The first two draws of a fresh generator, 41 and 18467.
    EXPECT_EQ(first, 0x00294823u);
    // Rewound, the generator offers the same ID first. By then script type 0 has it, so the team
    // type must draw again: 6334 is 0x18BE and 26500 is 0x6784, which give 0x18BE6784 and, without
    // the top four bits, 0x08BE6784.
    map->random = Random{};
    scripttype_setID(scripts(), 0, first);
    const std::uint32_t next = teamtype_getNewID(*map);
    EXPECT_NE(next, first);
    EXPECT_EQ(next, 0x08BE6784u) << "the next two draws, 6334 and 26500, masked to 28 bits";
    // The task force passes over the script's ID in the same way and ends at the same number.
    // Giving out a new ID does not reserve it: it counts as taken once a record has it, so callers
    // must set it before they ask for another.
    map->random = Random{};
    EXPECT_EQ(taskforce_getNewID(*map), next);
}

// Each map draws from its own generator: new IDs in one do not change the
// IDs another one gives.
TEST_F(TeamsTest, EachMapDrawsFromItsOwnGenerator)
{
    auto other = map_create(types);
    const std::uint32_t first = teamtype_getNewID(*other);
    (void)teamtype_getNewID(*map);
    (void)teamtype_getNewID(*map);
    // Three IDs have been drawn by now, one from `other` and two from the fixture's map. With one
    // generator for all maps this would be the fourth of the sequence; with one per map it is the
    // first again.
    auto third = map_create(types);
    EXPECT_EQ(teamtype_getNewID(*third), first);
    EXPECT_NE(teamtype_getNewID(*other), first);
    map_destroy(other);
    map_destroy(third);
}

// ---- Task forces and script types ---------------------------------------------------------

TEST_F(TeamsTest, TaskForceKindsUseTheCombinedNumbering)
{
    load("teams.map");
    const Taskforces& f = forces();
    // Position 1 names a type the database lacks. Its kind reads as 0, the same as a real MTNK
    // line, and only the kept name tells the two apart.
    const struct {
        int position;
        int count;
        int kind;
        const char* kept;
    } cases[] = {{0, 3, 0, nullptr}, {1, 2, 0, "NOSUCHTYPE"}, {2, 4, 2, nullptr}, {3, 1, 3, nullptr}};
    for (const auto& c : cases) {
        EXPECT_EQ(taskforce_getCount(f, 0, c.position), c.count) << c.position;
        EXPECT_EQ(taskforce_getKind(f, 0, c.position), c.kind) << c.position;
        EXPECT_EQ(taskforce_getKeptTypeName(f, 0, c.position), c.kept ? std::optional<std::string>(c.kept) : std::nullopt)
            << c.position;
    }
    // Choosing a kind replaces the kept name, so the line is written with HARV and its count of 2
    // stays.
    taskforce_setKind(forces(), 0, 1, 1);
    const auto written = sectionsOf(writeScenario(*map));
    const Section* s = find(written, "02000001");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->lines, (std::vector<std::string>{"Name=Tanks", "0=3,MTNK", "1=2,HARV", "2=4,E1", "3=1,ORCA", "Group=-1"}));
}

TEST_F(TeamsTest, LineListsStopAtFiftyAndKeepTheRest)
{
    scripttype_readListLine(*map, "0=01000001");
    taskforce_readListLine(*map, "0=02000001");
    std::vector<std::string> script{"Name=Long"}, force{"Name=Long"};
    // Runs two lines past the capacity of both lists. The values differ from line to line, so a
    // line that was lost or moved would show in the comparison. The first force line has count 0
    // and still takes a position.
    for (int i = 0; i < 52; ++i) {
        script.push_back(text_format("%d=%d,%d", i, i, i + 1));
        force.push_back(text_format("%d=%d,MTNK", i, i));
    }
    force.push_back("Group=-1");
    for (const auto& l : script)
        scripttype_readSectionLine(*map, 0, l);
    for (const auto& l : force)
        taskforce_readSectionLine(*map, 0, l);
    EXPECT_EQ(scripttype_getNumLines(scripts(), 0), kScriptLineCapacity);
    // A full list has no new line to offer; callers must check for this value before they use it
    // as a position.
    EXPECT_EQ(scripttype_getNewLine(scripts(), 0), kScriptLineNone);
    EXPECT_EQ(taskforce_getNumLines(forces(), 0), kTaskforceLineCapacity);
    EXPECT_EQ(taskforce_getNewLine(forces(), 0), kTaskforceLineNone);
    const auto written = sectionsOf(writeScenario(*map));
    // The whole sections are compared: the lines past the capacity come back after those the
    // records hold, and Group still stands behind them.
    EXPECT_EQ(find(written, "01000001")->lines, script);
    EXPECT_EQ(find(written, "02000001")->lines, force);
}

// Keys, comments and the order of Name and Group as the file has them come
// back; a change of the line list numbers the lines by position again.
TEST_F(TeamsTest, LinesKeepTheirKeysAndCommentsUntilTheListChanges)
{
    scripttype_readListLine(*map, "0=01000001");
    taskforce_readListLine(*map, "0=02000001");
    // Both sections leave a gap in their keys, and Name or Group stands where the writer would not
    // place it for a new record. The tab and the comment after 27 are part of that line's text.
    const std::vector<std::string> script{"0=3,21", "1=3,27\t;24", "3=5,6", "Name=Late name"};
    const std::vector<std::string> force{"Group=2", "Name=Force", "0=1,MTNK", "2=4,E1"};
    for (const auto& l : script)
        scripttype_readSectionLine(*map, 0, l);
    for (const auto& l : force)
        taskforce_readSectionLine(*map, 0, l);
    auto written = sectionsOf(writeScenario(*map));
    EXPECT_EQ(find(written, "01000001")->lines, script);
    EXPECT_EQ(find(written, "02000001")->lines, force);

    // After the delete the line edited at position 1 is at 0 and the one with key 3 is at 1. Both
    // are numbered by position again, and the edited line no longer has its comment. Name stays
    // behind the lines.
    scripttype_setParameter(scripts(), 0, 1, 28);
    scripttype_deleteLine(scripts(), 0, 0);
    // The new line is position 2, the first one past the two lines read. Setting its count brings
    // it into being with kind 0, which is MTNK, and the change of the list turns the key 2 of the
    // E1 line into 1.
    taskforce_setCount(forces(), 0, taskforce_getNewLine(forces(), 0), 9);
    written = sectionsOf(writeScenario(*map));
    EXPECT_EQ(find(written, "01000001")->lines, (std::vector<std::string>{"0=3,28", "1=5,6", "Name=Late name"}));
    EXPECT_EQ(find(written, "02000001")->lines,
              (std::vector<std::string>{"Group=2", "Name=Force", "0=1,MTNK", "1=4,E1", "2=9,MTNK"}));
}

// List values and references that are not IDs as the writer prints them
// are kept as read instead of being rewritten.
TEST_F(TeamsTest, IDsNotInTheWritersFormAreKeptAsRead)
{
    const auto unknown = readScenario(*map, "[ScriptTypes]\n0=0786DA60-G\n1=0786DA61\n2=786da62\n\n"
                                            "[0786DA60-G]\nName=0786DA60-G\n\n"
                                            "[TeamTypes]\n0=03000001\n\n[03000001]\nName=T\nScript=0786DA60-G\n\n");
    EXPECT_EQ(unknown, std::vector<std::string>{"0786DA60-G"});
    // The line before it names nothing in the ID form and takes no slot, so this record is the
    // first in the table even though its key is 1.
    EXPECT_EQ(scripttype_getIDd(scripts(), 0x0786DA61), 0);
    EXPECT_EQ(teamtype_getScript(teams(), 0), kScripttypeNone);
    const auto written = sectionsOf(writeScenario(*map));
    // The kept lines come back among the stored one in their old places, each with its old key and
    // spelling.
    EXPECT_EQ(find(written, "ScriptTypes")->lines, (std::vector<std::string>{"0=0786DA60-G", "1=0786DA61", "2=786da62"}));
    EXPECT_EQ(valueIn(teamSection(0), "Script"), "0786DA60-G");
    EXPECT_EQ(find(written, "0786DA61"), nullptr) << "a declared record without a section gets none";
}

// A record that a file declares is written without the keys its section
// lacked; one made in the editor has all of them.
TEST_F(TeamsTest, KeysASectionLackedAreNotAdded)
{
    readScenario(*map, "[TeamTypes]\n0=03000001\n\n[03000001]\nName=Sparse\nPriority=3\n\n"
                       "[TaskForces]\n0=02000001\n\n[02000001]\n0=1,MTNK\n\n");
    EXPECT_EQ(teamSection(0), (std::vector<std::string>{"Name=Sparse", "Priority=3"}));
    const auto written = sectionsOf(writeScenario(*map));
    EXPECT_EQ(find(written, "02000001")->lines, std::vector<std::string>{"0=1,MTNK"});

    // A key the section lacked appears once its field is set, behind the keys that were read.
    // Waypoint 2 is the letter C.
    teamtype_setWaypoint(teams(), 0, 2);
    EXPECT_EQ(teamSection(0), (std::vector<std::string>{"Name=Sparse", "Priority=3", "Waypoint=C"}));

    // Setting an ID on a free slot makes a record that no file declared. Nothing is known to be
    // missing from its section, so it is written in full.
    const int fresh = teamtype_getFree(teams());
    teamtype_setID(teams(), fresh, teamtype_getNewID(*map));
    EXPECT_EQ(teamSection(fresh).size(), 30u);
}

TEST_F(TeamsTest, DeletingLinesMovesTheRestUp)
{
    load("teams.map");
    scripttype_deleteLine(scripts(), 0, 0);
    EXPECT_EQ(scripttype_getNumLines(scripts(), 0), 1);
    // The former second line, with command 39, is now first, and the position it left answers 0
    // like an unused one.
    EXPECT_EQ(scripttype_getCommand(scripts(), 0, 0), 39);
    EXPECT_EQ(scripttype_getCommand(scripts(), 0, 1), 0);
    // Removes the line with the unknown type name. The kept name must go with it: if it stayed at
    // position 1, the infantry line that moves up would be written under the wrong type.
    taskforce_deleteLine(forces(), 0, 1);
    EXPECT_EQ(taskforce_getNumLines(forces(), 0), 3);
    EXPECT_EQ(taskforce_getKind(forces(), 0, 1), 2);
    EXPECT_EQ(taskforce_getKeptTypeName(forces(), 0, 1), std::nullopt);
    // Three lines are left at positions 0 to 2, so 3 is the first position past them.
    taskforce_deleteLine(forces(), 0, 3);
    EXPECT_EQ(taskforce_getNumLines(forces(), 0), 3) << "a position beyond the lines deletes nothing";
}

// A line that matches only part of its pattern gives reset values for what
// it lacks; nothing carries over from the line before.
TEST_F(TeamsTest, PartialLinesGiveResetValues)
{
    scripttype_readListLine(*map, "0=01000001");
    taskforce_readListLine(*map, "0=02000001");
    teamtype_readListLine(*map, "0=03000001");
    for (const char* l : {"0=7,9", "1=4", "2=abc", "3=5,"})
        scripttype_readSectionLine(*map, 0, l);
    for (const char* l : {"0=6,E1", "1=8", "2=,ORCA", "Group="})
        taskforce_readSectionLine(*map, 0, l);
    for (const char* l : {"Priority=6", "VeteranLevel=", "Max=x", "Script=", "House="})
        teamtype_readSectionLine(*map, 0, l);
    teamtype_resolveRefs(*map);

    const struct {
        int position, command, parameter;
    } scriptCases[] = {{0, 7, 9}, {1, 4, 0}, {2, 0, 0}, {3, 5, 0}};
    for (const auto& c : scriptCases) {
        EXPECT_EQ(scripttype_getCommand(scripts(), 0, c.position), c.command) << c.position;
        EXPECT_EQ(scripttype_getParameter(scripts(), 0, c.position), c.parameter) << c.position;
    }
    const struct {
        int position, count, kind;
    } forceCases[] = {{0, 6, 2}, {1, 8, 0}, {2, 0, 3}};
    for (const auto& c : forceCases) {
        EXPECT_EQ(taskforce_getCount(forces(), 0, c.position), c.count) << c.position;
        EXPECT_EQ(taskforce_getKind(forces(), 0, c.position), c.kind) << c.position;
    }
    EXPECT_EQ(taskforce_getGroup(forces(), 0), -1);
    EXPECT_EQ(teamtype_getPriority(teams(), 0), 6);
    // An empty value leaves the reset value, which is 1 for this field, while the word given for
    // Max reads as 0. A value carried over from Priority would show as 6.
    EXPECT_EQ(teamtype_getVeteranLevel(teams(), 0), 1);
    EXPECT_EQ(teamtype_getMax(teams(), 0), 0);
    EXPECT_EQ(teamtype_getScript(teams(), 0), kScripttypeNone);
    EXPECT_EQ(valueIn(teamSection(0), "House"), "");
}

// ---- Deletes re-aim references ---------------------------------------------------------------

TEST_F(TeamsTest, DeletingScriptOrTaskForceReaimsTeamTypes)
{
    load("teams.map");
    // Teams 0, 1, 2 name scripts 1, none, 2 and task forces 0, 1, 1.
    scripttype_delete(*map, 1);
    EXPECT_EQ(scripttype_getName(scripts(), 1), "Third");
    // Team 0 named the deleted script and now names none. Team 2 named index 2, and the script it
    // means has moved to 1, so its index has to follow.
    EXPECT_EQ(teamtype_getScript(teams(), 0), kScripttypeNone);
    EXPECT_EQ(teamtype_getScript(teams(), 1), kScripttypeNone);
    EXPECT_EQ(teamtype_getScript(teams(), 2), 1);
    taskforce_delete(*map, 0);
    EXPECT_EQ(teamtype_getTaskforce(teams(), 0), kTaskforceNone);
    EXPECT_EQ(teamtype_getTaskforce(teams(), 1), 0);
    EXPECT_EQ(teamtype_getTaskforce(teams(), 2), 0);

    // A reference lost through a delete is written as zeros. The one of team 1 never resolved to a
    // record, so the delete does not touch it and its text stays.
    EXPECT_EQ(valueIn(teamSection(0), "Script"), "00000000");
    EXPECT_EQ(valueIn(teamSection(0), "TaskForce"), "00000000");
    EXPECT_EQ(valueIn(teamSection(1), "Script"), "0BADBAD0");
    // The index of this reference changed from 2 to 1 while the ID stays the same, which shows
    // that it still means the same script.
    EXPECT_EQ(valueIn(teamSection(2), "Script"), "01000003");
    EXPECT_EQ(valueIn(teamSection(2), "TaskForce"), "02000002");
}

TEST_F(TeamsTest, DeletingTeamTypeMovesLaterOnesDownAndReaimsTriggerActions)
{
    load("teams.map");
    // Actions 4, 7 and 80 name team types 0, 1 and 2 by ID.
    trigger_readTriggersLine(*map, "0000000A=GDI,<none>,T,0,1,1,1,0");
    // The 3 is the number of actions. Each action takes eight values: its number, a 1, the team
    // type's ID, four zeros and a letter.
    trigger_readActionsLine(*map, "0000000A=3,4,1,03000001,0,0,0,0,A,7,1,03000002,0,0,0,0,A,80,1,03000003,0,0,0,0,A");
    // Turns the IDs in the actions into team type indices, so it must run after the team types
    // have been loaded.
    trigger_resolveLinks(*map);
    const Triggers& triggers = map_getTriggers(*map);
    ASSERT_EQ(trigger_getActionParam(triggers, 0, 2, 2), 2);

    // This delete takes the whole map, because it must change the trigger actions along with the
    // table. The teamtype_delete used further down gets just the table and cannot reach them.
    trigger_deleteTeamtype(*map, 0);
    EXPECT_EQ(teamtype_getName(teams(), 0), "Old spelling");
    EXPECT_EQ(teamtype_getName(teams(), 1), "Odd waypoint");
    EXPECT_FALSE(teamtype_isActive(teams(), 2));
    EXPECT_EQ(teamtype_getIDd(teams(), 0x03000001), kTeamtypeNone);
    EXPECT_EQ(teamtype_getIDd(teams(), 0x03000003), 1);
    // The two remaining records moved to slots 0 and 1, so the slot given up is the last one and
    // not the deleted one.
    EXPECT_EQ(teamtype_getFree(teams()), 2);
    // The action that named the deleted team type now names none; the other two follow their team
    // types down from 1 to 0 and from 2 to 1.
    EXPECT_EQ(trigger_getActionParam(triggers, 0, 0, 2), kTeamtypeNone);
    EXPECT_EQ(trigger_getActionParam(triggers, 0, 1, 2), 0);
    EXPECT_EQ(trigger_getActionParam(triggers, 0, 2, 2), 1);
}

// ---- Full tables ----------------------------------------------------------------------

TEST_F(TeamsTest, ListLinesBeyondTheTablesAreKept)
{
    using ReadList = void (*)(Map&, std::string_view);
    using WriteList = void (*)(const Map&, std::string&);
    // The three tables share one shape of list functions, so one loop tests them all. They can use
    // the same IDs because each list line goes into its own table.
    const struct {
        const char* what;
        ReadList read;
        WriteList write;
        int capacity;
    } cases[] = {{"team types", teamtype_readListLine, teamtype_writeList, kTeamtypeCapacity},
                 {"script types", scripttype_readListLine, scripttype_writeList, kScripttypeCapacity},
                 {"task forces", taskforce_readListLine, taskforce_writeList, kTaskforceCapacity}};
    for (const auto& c : cases) {
        // The loop includes the capacity itself and so reads one line too many. Keys start at 7 to
        // show which lines are numbered anew: stored records are written from 0, while the extra
        // line keeps its key, capacity + 7.
        for (int i = 0; i <= c.capacity; ++i)
            c.read(*map, text_format("%d=%.8X", i + 7, 0x01000000 + i));
        std::string out;
        c.write(*map, out);
        // The list writer puts out no header, so one is added for sectionsOf to have a body to
        // collect.
        const auto lines = sectionsOf("[L]\r\n" + out).front().lines;
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.capacity) + 1) << c.what;
        EXPECT_EQ(lines[0], "0=01000000") << c.what;
        EXPECT_EQ(lines[static_cast<std::size_t>(c.capacity) - 1],
                  text_format("%d=%.8X", c.capacity - 1, 0x01000000 + c.capacity - 1))
            << c.what;
        EXPECT_EQ(lines.back(), text_format("%d=%.8X", c.capacity + 7, 0x01000000 + c.capacity))
            << c.what << ": the line beyond the table comes back as read";
    }
    // The loop above has filled all three tables, so none has a free slot and the last slot holds
    // the last ID that fitted.
    EXPECT_EQ(teamtype_getFree(teams()), kTeamtypeNone);
    EXPECT_EQ(teamtype_getIDd(teams(), 0x01000000 + kTeamtypeCapacity - 1), kTeamtypeCapacity - 1);
    EXPECT_EQ(scripttype_getFree(scripts()), kScripttypeNone);
    EXPECT_EQ(taskforce_getFree(forces()), kTaskforceNone);
    // The "none" index is a valid argument for the name lookups and gives a fixed text, so callers
    // need not test for it first.
    EXPECT_EQ(teamtype_getName(teams(), kTeamtypeNone), "No team");
    EXPECT_EQ(scripttype_getName(scripts(), kScripttypeNone), "No name");
}

// A full-size scenario: every record with its section, read and written.
TEST_F(TeamsTest, FullTablesReadAndWriteWhole)
{
    std::string text = "[ScriptTypes]\n";
    for (int i = 0; i < kScripttypeCapacity; ++i)
        text += text_format("%d=%.8X\n", i, 0x01000000 + i);
    text += "\n[TeamTypes]\n";
    for (int i = 0; i < kTeamtypeCapacity; ++i)
        text += text_format("%d=%.8X\n", i, 0x03000000 + i);
    text += "\n";
    for (int i = 0; i < kScripttypeCapacity; ++i)
        text += text_format("[%.8X]\nName=S%d\n0=%d,1\n\n", 0x01000000 + i, i, i % 60);
    // Team types name the scripts in reverse order, so a mix-up of a team's own index with its
    // script's would show. The last team reaches script 0 because both tables have the same
    // capacity.
    for (int i = 0; i < kTeamtypeCapacity; ++i)
        text += text_format("[%.8X]\nName=T%d\nScript=%.8X\n\n", 0x03000000 + i, i,
                            0x01000000 + kScripttypeCapacity - 1 - i);
    readScenario(*map, text);
    EXPECT_EQ(teamtype_getScript(teams(), 0), kScripttypeCapacity - 1);
    EXPECT_EQ(teamtype_getScript(teams(), kTeamtypeCapacity - 1), 0);
    EXPECT_EQ(scripttype_getName(scripts(), kScripttypeCapacity - 1), text_format("S%d", kScripttypeCapacity - 1));
    const auto written = sectionsOf(writeScenario(*map));
    // The six headers of writeScenario, and one section for each script type and each team type.
    EXPECT_EQ(written.size(), static_cast<std::size_t>(6 + kScripttypeCapacity + kTeamtypeCapacity));
}

// Script commands and parameters, and task force counts, that their numbers
// would not write back as read (empty, a word, another spelling) come back
// as read; changing the field writes the new value, setting the value it
// has keeps the text.
TEST_F(TeamsTest, NumberTextsOfLinesComeBackAsReadUntilChanged)
{
    scripttype_readListLine(*map, "0=01000001");
    taskforce_readListLine(*map, "0=02000001");
    // Each line has a command or parameter that its number would not print the same way: an empty
    // one, a missing one, a word, a plus sign or a leading zero. A missing parameter and an empty
    // one both read as 0, but they must be written differently.
    const std::vector<std::string> script{"Name=S", "0=21,", "1=21", "2=x,5", "3=4,None", "4=+7, 08", "5="};
    const std::vector<std::string> force{"Name=F", "0=,MTNK", "1=two,E1", "2=+3,ORCA", "Group=-1"};
    for (const auto& l : script)
        scripttype_readSectionLine(*map, 0, l);
    for (const auto& l : force)
        taskforce_readSectionLine(*map, 0, l);
    auto written = sectionsOf(writeScenario(*map));
    EXPECT_EQ(find(written, "01000001")->lines, script);
    EXPECT_EQ(find(written, "02000001")->lines, force);
    EXPECT_EQ(scripttype_getCommand(scripts(), 0, 0), 21);
    EXPECT_EQ(scripttype_getParameter(scripts(), 0, 0), 0);
    EXPECT_EQ(scripttype_getParameter(scripts(), 0, 2), 5);
    EXPECT_EQ(scripttype_getCommand(scripts(), 0, 4), 7);
    EXPECT_EQ(taskforce_getCount(forces(), 0, 2), 3);

    scripttype_setParameter(scripts(), 0, 0, 0); // the value it has
    scripttype_setParameter(scripts(), 0, 1, 9);
    scripttype_setCommand(scripts(), 0, 2, 6);
    scripttype_setParameter(scripts(), 0, 3, 2);
    taskforce_setCount(forces(), 0, 0, 0); // the value it has
    taskforce_setCount(forces(), 0, 1, 2);
    written = sectionsOf(writeScenario(*map));
    EXPECT_EQ(find(written, "01000001")->lines,
              (std::vector<std::string>{"Name=S", "0=21,", "1=21,9", "2=6,5", "3=4,2", "4=+7, 08", "5="}));
    EXPECT_EQ(find(written, "02000001")->lines,
              (std::vector<std::string>{"Name=F", "0=,MTNK", "1=2,E1", "2=+3,ORCA", "Group=-1"}));
}

// A task force line without a unit type builds nothing anybody chose: it
// is kept as read, a new count keeps it without a type, and only a kind the
// user sets gives it one.
TEST_F(TeamsTest, TaskForceLineWithoutAUnitTypeIsKeptAsRead)
{
    taskforce_readListLine(*map, "0=02000001");
    const std::vector<std::string> force{"Name=F", "0=3", "1=None", "2=4", "3=2,E1"};
    for (const auto& l : force)
        taskforce_readSectionLine(*map, 0, l);
    EXPECT_EQ(find(sectionsOf(writeScenario(*map)), "02000001")->lines, force);
    taskforce_setCount(forces(), 0, 1, 0); // the value it has
    // The comma with nothing after it keeps the line without a type. The number 5 alone would be
    // another text, and a type name would be one that nobody chose.
    taskforce_setCount(forces(), 0, 2, 5);
    // Takes the kind from the E1 line instead of writing its number, so this step does not depend
    // on how many units the fixture has. Count 3 stays.
    taskforce_setKind(forces(), 0, 0, taskforce_getKind(forces(), 0, 3));
    EXPECT_EQ(find(sectionsOf(writeScenario(*map)), "02000001")->lines,
              (std::vector<std::string>{"Name=F", "0=3,E1", "1=None", "2=5,", "3=2,E1"}));
}

// ---- Slots the tables have not used yet --------------------------------------------------

// The tables hold records up to the highest slot used; a slot beyond answers
// as a reset record does, and is free.
TEST_F(TeamsTest, SlotsNotYetUsedAnswerAsResetRecords)
{
    teamtype_setName(teams(), 9, "Nine");
    // A value unlike the reset one, so that slot 9 can be told from an unused slot after the
    // deletes below.
    teamtype_setVeteranLevel(teams(), 9, 3);
    EXPECT_EQ(teamtype_getFree(teams()), 0);
    // Slot 5 lies in what the table holds, slot 4999 beyond it: both reset.
    for (const int slot : {5, kTeamtypeCapacity - 1}) {
        EXPECT_FALSE(teamtype_isActive(teams(), slot)) << slot;
        // Slot 0 has not been written either and serves as the example of a reset record.
        EXPECT_EQ(teamtype_getVeteranLevel(teams(), slot), teamtype_getVeteranLevel(teams(), 0)) << slot;
        EXPECT_EQ(teamtype_getName(teams(), slot), teamtype_getName(teams(), 0)) << slot;
    }
    // Deleting a slot beyond moves nothing; one below moves slot 9 down.
    EXPECT_TRUE(teamtype_delete(teams(), kTeamtypeCapacity - 1));
    // The answer tells whether the slot number is in range, not whether a record was there: the
    // last slot is unused and gives true, the capacity itself is one past the end and gives false.
    EXPECT_FALSE(teamtype_delete(teams(), kTeamtypeCapacity));
    EXPECT_EQ(teamtype_getName(teams(), 9), "Nine");
    // An unused slot can be deleted as well, and the ones above it still move down: 9 becomes 8,
    // and slot 9 is left as reset.
    EXPECT_TRUE(teamtype_delete(teams(), 3));
    EXPECT_EQ(teamtype_getName(teams(), 8), "Nine");
    EXPECT_EQ(teamtype_getVeteranLevel(teams(), 8), 3);
    EXPECT_FALSE(teamtype_isActive(teams(), 9));

    // Filled in order, the free slot is the next one; the last slot fills it.
    for (int i = 0; i < 8; ++i)
        scripttype_setID(scripts(), i, 0x100 + static_cast<std::uint32_t>(i));
    EXPECT_EQ(scripttype_getFree(scripts()), 8);
    // The used slots now have a long gap between 7 and the last one. The lowest free slot must
    // still be found in the gap.
    scripttype_setID(scripts(), kScripttypeCapacity - 1, 0x200);
    EXPECT_EQ(scripttype_getIDd(scripts(), 0x200), kScripttypeCapacity - 1);
    EXPECT_EQ(scripttype_getFree(scripts()), 8);
    scripttype_delete(*map, 2);
    EXPECT_EQ(scripttype_getIDd(scripts(), 0x200), kScripttypeCapacity - 2);
    EXPECT_FALSE(scripttype_isActive(scripts(), kScripttypeCapacity - 1));
    // Slots 3 to 7 moved down to 2 to 6, so 7 is now the lowest free one. The record in the last
    // slot moved down by one across the gap in the same way.
    EXPECT_EQ(scripttype_getFree(scripts()), 7);

    trigger_setName(map_getTriggers(*map), 6, "Six");
    EXPECT_EQ(trigger_getFree(map_getTriggers(*map)), 0);
    // The trigger table gives its own reset values for a slot it does not hold yet: no house, and
    // a placeholder name.
    EXPECT_EQ(trigger_getHouse(map_getTriggers(*map), kTriggerCapacity - 1), kNoHouse);
    EXPECT_EQ(trigger_getName(map_getTriggers(*map), kTriggerCapacity - 1), "No name");
    trigger_delete(*map, kTriggerCapacity - 1);
    EXPECT_EQ(trigger_getName(map_getTriggers(*map), 6), "Six");
    // Slot 6 moves to 5. The delete before it was at the last slot, above the named record, and so
    // left its position alone.
    trigger_delete(*map, 2);
    EXPECT_EQ(trigger_getName(map_getTriggers(*map), 5), "Six");
    EXPECT_FALSE(trigger_isActive(map_getTriggers(*map), 6));
}

TEST_F(TeamsTest, AITriggersVariableNamesAndCellTagsAnswerUnusedSlotsAsReset)
{
    AITriggers& ai = map_getAITriggers(*map);
    // Asked from the map instead of taken as 0; the slots below are counted from it.
    const int firstFree = aiTrigger_getFree(ai);
    aiTrigger_setTag(ai, firstFree + 5, 0x1234);
    EXPECT_EQ(aiTrigger_getFree(ai), firstFree);
    // The lookup by ID finds the record although the slots before it are unused, so a gap must not
    // end the search.
    EXPECT_EQ(aiTrigger_getIDd(ai, 0x1234), firstFree + 5);
    for (const int slot : {firstFree + 3, kAITriggerCapacity - 1}) {
        EXPECT_FALSE(aiTrigger_isActive(ai, slot)) << slot;
        EXPECT_EQ(aiTrigger_getTag(ai, slot), 0u) << slot;
    }

    VariableNames& names = map_getVariableNames(*map);
    variablename_setName(names, 4, "Four");
    EXPECT_EQ(variablename_getFree(names), 0);
    for (const int slot : {2, kVariableNameCapacity - 1}) {
        EXPECT_FALSE(variablename_isActive(names, slot)) << slot;
        EXPECT_EQ(variablename_getName(names, slot), "No name") << slot;
        // Compared with slot 0, itself unused, so the test does not fix what the reset ID is.
        EXPECT_EQ(variablename_getID(names, slot), variablename_getID(names, 0)) << slot;
    }

    Celltags& tags = map_getCelltags(*map);
    celltag_setTag(tags, 10, 3);
    // Slots 0 to 9 are still free although 10 is in use: the lowest free slot is answered, not the
    // one after the last record.
    EXPECT_EQ(celltag_getFree(tags), 0);
    EXPECT_EQ(celltag_getTag(tags, 10), 3);
    for (const int slot : {7, kCelltagCapacity - 1}) {
        EXPECT_FALSE(celltag_isActive(tags, slot)) << slot;
        EXPECT_EQ(celltag_getTag(tags, slot), celltag_getTag(tags, 0)) << slot;
        EXPECT_FALSE(celltag_hasUnresolvedTag(tags, slot)) << slot;
    }
    // The search starts behind the slot it is given. A walk over the cell tags therefore begins
    // with -1, passes over the unused slots 0 to 9 to reach 10, and ends when it gets
    // kCelltagNone.
    EXPECT_EQ(celltag_nextActive(tags, -1), 10);
    EXPECT_EQ(celltag_nextActive(tags, 10), kCelltagNone);
}
