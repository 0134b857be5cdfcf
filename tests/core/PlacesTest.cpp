// Terrain objects, waypoints, cell tags and tunnels: their tables, the
// tunnel path operations and the lines of their four sections.
#include "support/RecordingShell.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/Waypoint.h"
#include "document/Terrain.h"
#include "document/Tube.h"
#include "document/Triggers.h"
#include "document/Celltags.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using namespace quib;

namespace {

using ReadLine = void (*)(Map&, std::string_view);
using Write = void (*)(const Map&, std::string&);

// Body lines of every section of a scenario text, by section name.
std::map<std::string, std::vector<std::string>> sectionsOf(const std::string& text)
{
    // A section runs from its header to the next empty line or header. Lines before the first
    // header are dropped, and a name met twice goes on filling the same list. The pointer into the
    // map stays good because std::map does not move its elements when others are added.
    std::map<std::string, std::vector<std::string>> out;
    std::istringstream in(text);
    std::string line;
    std::vector<std::string>* body = nullptr;
    while (std::getline(in, line)) {
        // getline stops at the line feed, so the carriage return is still on the line and would
        // spoil the comparison with what the writers produce.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            body = nullptr;
        else if (line.front() == '[')
            body = &out[line.substr(1, line.find(']') - 1)];
        else if (body)
            body->push_back(line);
    }
    return out;
}

// Binary mode keeps CR LF as stored. A file that cannot be opened gives an empty string, which the
// corpus test takes as its sign to skip.
std::string readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Builds expected section text: the last line gets its CR LF too, and an empty line becomes a bare
// CR LF.
std::string crlf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

// The head carries the five numbers before the steps: start u and v, exit direction, end u and v.
// The directions follow, one entry each.
std::string tubeLine(int key, std::string_view head, const std::vector<int>& dirs)
{
    std::string s = std::to_string(key) + "=" + std::string(head);
    for (int d : dirs)
        s += "," + std::to_string(d);
    return s;
}

// The writer puts out all 100 direction entries, so an expected line must be filled up with -1,
// the entry for no step.
std::vector<int> padded(std::vector<int> dirs)
{
    dirs.resize(kTubeSteps, -1);
    return dirs;
}

// Fixture with an empty map and two terrain types, TREE01 as type 0 and ROCK02 as type 1. Tests
// feed section lines through read(), change the tables, and compare what write() gives back.
class Places : public ::testing::Test {
protected:
    TypeDatabase types;
    void SetUp() override
    {
        types.clear();
        objectInfo_createTerrain(types, 2);
        objectInfo_insertTerrain(types, "Tree", 1, 1, "TREE01", 0, 48, 48, 0, 0);
        objectInfo_insertTerrain(types, "Rock", 1, 1, "ROCK02", 0, 48, 48, 0, 0);
        map = map_create(types);
    }
    void TearDown() override
    {
        // The map goes before the types it was made with. The check for messages comes last, so it
        // covers the whole test and the destruction of the map.
        map_destroy(map);
        types.clear();
        EXPECT_TRUE(shell.errors.empty()) << "reading must never show a message";
    }

    // Readers take one line at a time, without its line end. The order matters: most tables fill
    // their slots in the order of reading, so later checks count slots from the order of this
    // list.
    void read(ReadLine f, const std::vector<std::string>& lines)
    {
        for (const auto& l : lines)
            f(*map, l);
    }
    std::string write(Write f)
    {
        std::string out;
        f(*map, out);
        return out;
    }
    // A trigger in use with the given tag ID.
    void addTrigger(int index, std::uint32_t tagID)
    {
        // Setting a tag ID is enough to put a trigger in use. A failed ASSERT leaves only this
        // helper; the test that called it runs on.
        trigger_setTagID(map_getTriggers(*map), index, tagID);
        ASSERT_TRUE(trigger_isActive(map_getTriggers(*map), index));
    }

    test::RecordingShell shell;
    std::unique_ptr<Map> map;
};

} // namespace

// ---- Waypoint letter codes ------------------------------------------------

TEST(PlacesLetterCode, BijectiveBase26BothWays)
{
    // There is no zero digit: A to Z count 1 to 26 and the result is shifted down by one. So AA is
    // 1 * 26 + 1 - 1 = 26, BA is 2 * 26 + 1 - 1 = 52 and ZZ is 26 * 26 + 26 - 1 = 701.
    const struct {
        int n;
        const char* code;
    } cases[] = {{0, "A"}, {1, "B"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}};
    for (const auto& c : cases) {
        EXPECT_EQ(waypoint_toLetterCode(c.n), c.code) << c.n;
        EXPECT_TRUE(waypoint_isValidLetterCode(c.code)) << c.code;
        EXPECT_EQ(waypoint_fromLetterCode(c.code), c.n) << c.code;
    }
    for (int n = 0; n < kWaypointCapacity; ++n)
        ASSERT_EQ(waypoint_fromLetterCode(waypoint_toLetterCode(n)), n);
}

TEST(PlacesLetterCode, EmptyMeansNoneAndInvalidIsFlagged)
{
    test::RecordingShell shell;
    EXPECT_EQ(waypoint_toLetterCode(-1), "");
    // Empty text is valid yet stands for no waypoint, so a result of -1 alone does not tell a bad
    // code from an empty one; the validity check does.
    EXPECT_TRUE(waypoint_isValidLetterCode(""));
    EXPECT_EQ(waypoint_fromLetterCode(""), -1);
    // "@" and "[" are the ASCII neighbours of A and Z and test both ends of the letter range; ABC
    // has one letter more than the longest code.
    for (const char* bad : {"a", "@", "A1", " A", "ABC", "Z[", "1"}) {
        EXPECT_FALSE(waypoint_isValidLetterCode(bad)) << bad;
        EXPECT_EQ(waypoint_fromLetterCode(bad), -1) << bad;
    }
    EXPECT_TRUE(shell.errors.empty());
}

// ---- Section lines --------------------------------------------------------

TEST_F(Places, WaypointLines)
{
    // A cell number is v * 1000 + u, so 12034 is u 34, v 12. The lines mix plain entries with a
    // repeated number, trailing text, a missing cell, numbers outside the table and keys that are
    // no number.
    read(waypoint_readLine, {"7=12034", "104=81090", "3=1", "3=2", "33=116268\t;116266", "9=5x", "701=5", "0=",
                             "702=1", "-1=4", "x=5", ""});
    Waypoints& w = map_getWaypoints(*map);
    EXPECT_EQ(waypoint_getPos(w, 7), coordinate_make(34, 12));
    EXPECT_EQ(waypoint_getPos(w, 33), coordinate_make(268, 116));
    EXPECT_EQ(waypoint_getPos(w, 9), coordinate_make(5, 0));
    // A missing cell number still puts the waypoint in use, at cell 0.
    EXPECT_EQ(waypoint_getPos(w, 0), coordinate_make(0, 0));
    // A later line places the waypoint, the earlier one comes back before
    // it; what follows a cell number, or stands in for it, is written back
    // while the waypoint stays; numbers the table cannot hold and lines that
    // do not parse follow, as read.
    EXPECT_EQ(write(waypoint_write), crlf({"0=", "3=1", "3=2", "7=12034", "9=5x", "33=116268\t;116266", "104=81090",
                                           "701=5", "702=1", "-1=4", "x=5", ""}));
    // Each edit drops text kept from the file: a move drops what followed the old cell of 33, and
    // a delete drops the "x" of 9 even though 9 returns to the same cell. Cell (1, 2) is written
    // as 2001.
    waypoint_setPos(w, 33, coordinate_make(1, 2));
    waypoint_setPos(w, 0, coordinate_make(1, 2));
    waypoint_setActive(w, 9, 0);
    waypoint_setPos(w, 9, coordinate_make(5, 0));
    const std::string moved = crlf({"0=2001", "3=1", "3=2", "7=12034", "9=5", "33=2001"});
    // Only the beginning is compared; the lines after waypoint 33 are not looked at here.
    EXPECT_EQ(write(waypoint_write).substr(0, moved.size()), moved);
}

TEST_F(Places, TerrainLinesKeepNamesTheDatabaseDoesNotKnow)
{
    // Slots are taken in order by the lines with a numeric key and an equals sign, so 2003 lands
    // in slot 1 and 6007 in slot 5. The names cover a known type, an unknown one, none at all,
    // another letter case and trailing text.
    const std::vector<std::string> lines = {"1002=TREE01", "2003=PALM77", "3004=", "4005=tree01",
                                            "5006=ROCK02 x", "6007=ROCK02", "x=TREE01", "7008"};
    read(terrain_readLine, lines);
    const Terrain& t = map_getTerrain(*map);
    EXPECT_TRUE(terrain_isTypeKnown(types, t, 0));
    EXPECT_FALSE(terrain_hasKeptName(t, 0));
    EXPECT_FALSE(terrain_isTypeKnown(types, t, 1));
    EXPECT_EQ(terrain_getName(types, t, 1), "PALM77");
    EXPECT_EQ(terrain_getPos(t, 1), coordinate_make(3, 2));
    EXPECT_TRUE(terrain_isTypeKnown(types, t, 5));
    // A line without "=" is kept as it stands, like one without a number.
    EXPECT_EQ(write(terrain_write), crlf({"1002=TREE01", "2003=PALM77", "3004=", "4005=tree01", "5006=ROCK02 x",
                                          "6007=ROCK02", "x=TREE01", "7008"}));

    // Choosing a type replaces the kept text.
    terrain_setType(map_getTerrain(*map), 1, 1);
    // The first line with its CR LF is 13 characters, and so is the second, hence the cut at 13.
    EXPECT_EQ(write(terrain_write).substr(13, 13), "2003=ROCK02\r\n");
}

TEST_F(Places, CellTagLinesKeepTagIDsNoTriggerHas)
{
    addTrigger(4, 0x01000002);
    // The line with key x takes no slot, so 60065 is slot 4. It comes back after the lines that
    // did get one, which is why it moves to the end of the written text.
    read(celltag_readLine,
         {"60061=01000002", "60062=0100000F", "60063=", "x=01000002", "60064=00000000", "60065=01000002 ;gate"});
    // Reading leaves tag IDs to be matched later; this call turns them into trigger slots, so it
    // has to follow both the cell tags and the triggers.
    celltag_resolveTags(*map);
    const Celltags& c = map_getCelltags(*map);
    EXPECT_EQ(celltag_getTag(c, 0), 4);
    EXPECT_EQ(celltag_getPos(c, 0), coordinate_make(61, 60));
    EXPECT_EQ(celltag_getTag(c, 1), kTriggerNone);
    EXPECT_TRUE(celltag_hasUnresolvedTag(c, 1));
    EXPECT_EQ(celltag_getUnresolvedTagID(c, 1), 0x0100000Fu);
    EXPECT_EQ(celltag_getTag(c, 2), kTriggerNone);
    // Having no ID at all differs from having an ID without a trigger: both give kTriggerNone, but
    // only the second counts as unresolved.
    EXPECT_FALSE(celltag_hasUnresolvedTag(c, 2));
    EXPECT_EQ(celltag_getTag(c, 4), 4);
    // Written as read: the tag ID no trigger has, the missing ID, the
    // comment after an ID.
    EXPECT_EQ(write(celltag_write), crlf({"60061=01000002", "60062=0100000F", "60063=", "60064=00000000",
                                          "60065=01000002 ;gate", "x=01000002"}));

    // Choosing a trigger (or none) replaces the kept ID.
    celltag_setTag(map_getCelltags(*map), 1, -1);
    // Each line is 16 characters with its CR LF, so this is the second one. No trigger is written
    // as eight zeros, not as the 0100000F that was read.
    EXPECT_EQ(write(celltag_write).substr(16, 16), "60062=00000000\r\n");
}

TEST_F(Places, CellTagsResolveWhateverTheOrderOfSections)
{
    // Cell tags read before their triggers exist; triggers in any slot.
    read(celltag_readLine, {"1=0A000001", "2=0A000003", "3=0A000002"});
    // The slots are deliberately out of step with the IDs: the match must go by ID, so the first
    // cell tag ends at slot 5, the second at 0 and the third at 9.
    addTrigger(9, 0x0A000002);
    addTrigger(0, 0x0A000003);
    addTrigger(5, 0x0A000001);
    celltag_resolveTags(*map);
    const Celltags& c = map_getCelltags(*map);
    EXPECT_EQ(celltag_getTag(c, 0), 5);
    EXPECT_EQ(celltag_getTag(c, 1), 0);
    EXPECT_EQ(celltag_getTag(c, 2), 9);
    EXPECT_EQ(write(celltag_write), crlf({"1=0A000001", "2=0A000003", "3=0A000002"}));
}

TEST_F(Places, TriggerDeletionReaimsCellTags)
{
    Celltags& c = map_getCelltags(*map);
    // Deleting trigger 5 closes the gap in the trigger table: 2 lies below and stays, 5 itself
    // becomes none, 7 moves down to 6. The two values that stand for no trigger must not be
    // shifted.
    const std::int32_t before[] = {2, 5, 7, kTriggerNone, -1, 0};
    const std::int32_t after[] = {2, kTriggerNone, 6, kTriggerNone, -1, 0};
    for (int i = 0; i < 6; ++i)
        celltag_setTag(c, i, before[i]);
    celltag_setActive(c, 5, 0); // not in use: left alone
    celltag_onTriggerDeleted(*map, 5);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(celltag_getTag(c, i), after[i]) << i;
}

TEST_F(Places, CellTagsFollowTheirTriggerThroughADelete)
{
    for (int i = 0; i < 3; ++i)
        addTrigger(i, 0x0B000000u + static_cast<std::uint32_t>(i));
    read(celltag_readLine, {"1=0B000000", "2=0B000001", "3=0B000002"});
    celltag_resolveTags(*map);
    // The delete re-aims the cell tags itself. The second loses its trigger and is written as
    // zeros instead of its old ID, while the third follows its trigger from slot 2 to slot 1 and
    // keeps writing 0B000002.
    trigger_delete(*map, 1);
    EXPECT_EQ(celltag_getTag(map_getCelltags(*map), 1), kTriggerNone);
    EXPECT_EQ(write(celltag_write), crlf({"1=0B000000", "2=00000000", "3=0B000002"}));
}

// A number key spelled otherwise than the writer spells it ("04", "+5",
// " 6") comes back as read while the record keeps the number it spells;
// moved (or renumbered) it is written as the writer spells the number.
TEST_F(Places, NumberKeysSpelledOtherwiseComeBackAsRead)
{
    struct Case {
        const char* section;
        ReadLine readLine;
        Write writeBody;
        std::vector<std::string> lines;
        std::function<void(Map&)> move; // moves the record of slot 0
        // First line expected after the move, without its line end. The cell tag gives "1002=":
        // its key is spelled anew while the missing tag ID stays missing.
        std::string movedFirstLine;
    } cases[] = {
        {"CellTags", celltag_readLine, celltag_write, {"04=", "+5=0000ABCD", " 006=01000000", "7=00000000"},
         [](Map& m) { celltag_setPos(map_getCelltags(m), 0, coordinate_fromCellNumber(1002)); }, "1002="},
        {"Terrain", terrain_readLine, terrain_write, {"04=TREE01", "+5=ROCK02", " 006=TREE01", "7=TREE01"},
         [](Map& m) { terrain_setPos(map_getTerrain(m), 0, coordinate_fromCellNumber(1002)); }, "1002=TREE01"},
        {"Waypoints", waypoint_readLine, waypoint_write, {"00=1004", "+5=1005", " 006=1006", "7=1007"},
         [](Map& m) {
             Waypoints& w = map_getWaypoints(m);
             // The number of a waypoint is its slot, so renumbering means copying the position to
             // slot 1 and then freeing slot 0. The copy has to come first, while slot 0 still
             // holds its position.
             waypoint_setPos(w, 1, waypoint_getPos(w, 0));
             waypoint_setActive(w, 0, 0);
         },
         "1=1004"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        // The cases share one map, so it is emptied between them; each move relies on the first
        // line having gone to slot 0.
        map_reset(*map);
        read(c.readLine, c.lines);
        EXPECT_EQ(write(c.writeBody), crlf(c.lines));
        c.move(*map);
        const std::string moved = write(c.writeBody);
        EXPECT_EQ(moved.substr(0, moved.find('\r')), c.movedFirstLine);
    }
}

// A waypoint number read again, under another spelling or the same one:
// the last line gives the waypoint, the earlier ones come back before it
// (read again, the same waypoint results). Deleted, the waypoint forgets
// them.
TEST_F(Places, WaypointNumberReadUnderAnotherSpellingKeepsTheEarlierLine)
{
    // Three lines name waypoint 0 and two name 30. The lines of one number stay together in the
    // order read, and a bare "30" comes back with an equals sign added.
    read(waypoint_readLine, {"00=1004", "0=50050", "30", "030=7", "5=1", "5=2", "00=1008"});
    const std::string once = write(waypoint_write);
    EXPECT_EQ(once, crlf({"00=1004", "0=50050", "00=1008", "5=1", "5=2", "30=", "030=7"}));
    Waypoints& w = map_getWaypoints(*map);
    EXPECT_EQ(waypoint_getPos(w, 0), coordinate_fromCellNumber(1008));
    EXPECT_EQ(waypoint_getPos(w, 30), coordinate_fromCellNumber(7));

    map_reset(*map);
    std::istringstream lines(once);
    // getline leaves the carriage return at the end, so one character is cut off before the line
    // goes to the reader.
    for (std::string line; std::getline(lines, line);)
        waypoint_readLine(*map, line.substr(0, line.size() - 1));
    EXPECT_EQ(write(waypoint_write), once) << "read again, the same";

    // Placed again after the delete, the waypoint begins with a single plain line; "0=2002" and
    // its CR LF are the 8 characters compared.
    waypoint_setActive(w, 0, 0);
    waypoint_setPos(w, 0, coordinate_fromCellNumber(2002));
    EXPECT_EQ(write(waypoint_write).substr(0, 8), "0=2002\r\n");
}

TEST_F(Places, ScenarioFragmentRoundTrips)
{
    // The triggers are added by hand because only the four place sections are read from the file.
    // Their IDs let the cell tags resolve before the sections are written and compared line for
    // line.
    auto sections = sectionsOf(readFile(QUIB_TEST_DATA "/places/places.map"));
    addTrigger(0, 0x01000002);
    addTrigger(1, 0x0100000F);
    const struct {
        const char* name;
        ReadLine read;
        Write write;
    } modules[] = {{"Waypoints", waypoint_readLine, waypoint_write},
                   {"CellTags", celltag_readLine, celltag_write},
                   {"Terrain", terrain_readLine, terrain_write},
                   {"Tubes", tube_readLine, tube_write}};
    for (const auto& m : modules)
        read(m.read, sections[m.name]);
    celltag_resolveTags(*map);
    EXPECT_EQ(waypoint_getPos(map_getWaypoints(*map), 104), coordinate_make(90, 81));
    EXPECT_EQ(celltag_getTag(map_getCelltags(*map), 2), 0);
    EXPECT_EQ(tube_getTubePos(map_getTubes(*map), 0, kTubeSteps), coordinate_make(60, 70));
    for (const auto& m : modules)
        EXPECT_EQ(write(m.write), crlf(sections[m.name])) << m.name;
}

TEST_F(Places, FullTablesKeepTheirOverflowLines)
{
    // Each row describes one table by its reader, writer, capacity and slot functions, so that a
    // single loop can test all four.
    const struct {
        const char* name;
        ReadLine read;
        Write write;
        int capacity;
        // What getFree answers when no slot is left.
        int none;
        std::function<std::string(int)> line;
        std::function<int(Map&)> getFree;
        std::function<void(Map&, int)> release;
    } modules[] = {
        {"Waypoints", waypoint_readLine, waypoint_write, kWaypointCapacity, kWaypointNone,
         [](int i) { return std::to_string(i) + "=" + std::to_string(i % 1000 + 1000); },
         [](Map& m) { return waypoint_getFree(map_getWaypoints(m)); },
         [](Map& m, int i) { waypoint_setActive(map_getWaypoints(m), i, 0); }},
        {"CellTags", celltag_readLine, celltag_write, kCelltagCapacity, kCelltagNone,
         [](int i) { return std::to_string(i % 1000 + 1000) + "=" + text_format("%.8X", i); },
         [](Map& m) { return celltag_getFree(map_getCelltags(m)); },
         [](Map& m, int i) { celltag_resetSpecific(map_getCelltags(m), i); }},
        {"Terrain", terrain_readLine, terrain_write, kTerrainCapacity, kTerrainNone,
         [](int i) { return std::to_string(i % 1000 + 1000) + (i % 2 ? "=TREE01" : "=BIGROCK"); },
         [](Map& m) { return terrain_getFree(map_getTerrain(m)); },
         [](Map& m, int i) { terrain_setActive(map_getTerrain(m), i, 0); }},
        {"Tubes", tube_readLine, tube_write, kTubeCapacity, kTubeNone,
         [](int i) { return tubeLine(i, text_format("%d,7,2,%d,7", i % 500, i % 500), padded({})); },
         [](Map& m) { return tube_getFree(map_getTubes(m)); },
         [](Map& m, int i) { tube_resetSpecific(map_getTubes(m), i); }},
    };
    for (const auto& m : modules) {
        std::vector<std::string> lines;
        // Two lines more than the table holds. They get no slot, yet must come back after the
        // others, so the written text equals the text read.
        for (int i = 0; i < m.capacity + 2; ++i)
            lines.push_back(m.line(i));
        read(m.read, lines);
        EXPECT_EQ(write(m.write), crlf(lines)) << m.name;
        EXPECT_EQ(m.getFree(*map), m.none) << m.name;
        // A freed slot is found again, the lowest first.
        m.release(*map, m.capacity - 2);
        // The higher slot is freed first, so a search that returned the slot released last or the
        // lowest one would both give 12 here; the refill below then leads to the other.
        m.release(*map, 12);
        EXPECT_EQ(m.getFree(*map), 12) << m.name;
        // For waypoints the key chooses slot 12, while the other tables take the lowest free slot,
        // which is 12 as well. So one step serves all four.
        m.read(*map, m.line(12));
        EXPECT_EQ(m.getFree(*map), m.capacity - 2) << m.name;
    }
}

// ---- Tunnels ----------------------------------------------------------------

TEST_F(Places, TubeLines)
{
    // Direction 3 adds one to both u and v, so 100 such steps lead from (5, 5) to (105, 105) and
    // use every entry of the path.
    const std::string hundred = tubeLine(0, "5,5,3,105,105", std::vector<int>(kTubeSteps, 3));
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        // every entry in use, direction 0 steps and trailing -1 entries
        {hundred, hundred},
        {tubeLine(0, "9,9,0,9,6", padded({0, 0, 0})), tubeLine(0, "9,9,0,9,6", padded({0, 0, 0}))},
        // parts missing: reset values, the end follows from the path
        {"0=10,20", tubeLine(0, "10,20,0,10,20", padded({}))},
        {"0=10,20,4,11,20", tubeLine(0, "10,20,4,11,20", padded({}))},
        {"3=10,20,4,11,20,2", tubeLine(0, "10,20,4,11,20", padded({2}))},
        // an end the path does not reach is the file's own: kept
        {tubeLine(0, "1,1,2,50,50", padded({2})), tubeLine(0, "1,1,2,50,50", padded({2}))},
        // directions outside 0 to 7 as stored
        {"0=1,1,2,2,1,9,-5", tubeLine(0, "1,1,2,2,1", padded({1, -1}))},
        // what follows the directions is written back after them
        {tubeLine(0, "1,1,2,2,1", padded({2})) + ",7,7", tubeLine(0, "1,1,2,2,1", padded({2})) + ",7,7"},
        {"0=1,1,2,3,1,2,2,x,4", tubeLine(0, "1,1,2,3,1", padded({2, 2})) + ",x,4"},
        {"0=1,1,abc", tubeLine(0, "1,1,0,1,1", padded({})) + ",abc"},
        // nothing to make a tunnel of: kept as it is
        {"0=", "0="},
        {"0=x,1", "0=x,1"},
        {"A=1,1,2,2,1,2", "A=1,1,2,2,1,2"},
        {"=1,1,2,2,1,2", "=1,1,2,2,1,2"},
    };
    // The table is emptied before each line, so the tunnel lands in slot 0 and is written with key
    // 0, even where the line read had key 3. A line that makes no tunnel keeps its own key.
    for (const auto& c : cases) {
        tube_reset(map_getTubes(*map));
        tube_readLine(*map, c.in);
        EXPECT_EQ(write(tube_write), c.out + "\r\n") << c.in;
    }
}

TEST_F(Places, TubeEditsForgetTheFilesEnd)
{
    tube_readLine(*map, tubeLine(0, "1,1,2,50,50", padded({2})));
    // The kept end (50, 50) goes with this edit and the end is worked out from the path: start (2,
    // 1) plus one step along u gives (3, 1).
    tube_setStart(map_getTubes(*map), 0, coordinate_make(2, 1));
    EXPECT_EQ(write(tube_write), tubeLine(0, "2,1,2,3,1", padded({2})) + "\r\n");
}

TEST_F(Places, CorpusTunnelsComeBackExactly)
{
    const std::string text = readFile(QUIB_CORPUS_DIR "/ts_tunnel.map");
    if (text.empty())
        GTEST_SKIP() << "corpus not present";
    const auto lines = sectionsOf(text)["Tubes"];
    ASSERT_EQ(lines.size(), 24u);
    read(tube_readLine, lines);
    const Tubes& t = map_getTubes(*map);
    // The end given by a line is stored beside the path. Comparing the two tests the direction
    // offsets against real data, which the round trip alone would not do, as it writes the kept
    // end.
    for (int i = 0; i < 24; ++i) // the game's ends agree with its paths
        EXPECT_EQ(t.records[i].keptEnd, tube_getTubePos(t, i, kTubeSteps)) << i;
    EXPECT_EQ(write(tube_write), crlf(lines));
}

TEST_F(Places, TubePathQueries)
{
    Tubes& t = map_getTubes(*map);
    // With 0 as -v, 2 as +u and 4 as +v, the path is (10, 10), (10, 9), (11, 9), (11, 10).
    // Position k is the cell after k steps.
    tube_setStart(t, 0, coordinate_make(10, 10));
    for (int k = 0; k < 3; ++k)
        tube_setDirection(t, 0, k, 2 * k); // 0, 2, 4: up-right, down-right, down-left
    EXPECT_EQ(tube_getTubePos(t, 0, 0), coordinate_make(10, 10));
    EXPECT_EQ(tube_getTubePos(t, 0, 2), coordinate_make(11, 9));
    // Asking for position kTubeSteps gives the end of any path: entries without a step add
    // nothing, so it stays at (11, 10) after the third step.
    EXPECT_EQ(tube_getTubePos(t, 0, kTubeSteps), coordinate_make(11, 10));
    EXPECT_EQ(tube_getTubePos(t, 0, kTubeSteps + 1), coordinate_make(0, 0));
    EXPECT_EQ(tube_getTubePos(t, kTubeCapacity, 0), coordinate_make(0, 0));
    // The segment number is the index of the step that begins at the cell; at the end of a shorter
    // path it is the first empty entry, where a new step can go.
    EXPECT_EQ(tube_getTubeSegment(t, 0, coordinate_make(10, 9)), 1);
    EXPECT_EQ(tube_getTubeSegment(t, 0, coordinate_make(11, 10)), 3); // end of the path
    EXPECT_EQ(tube_getTubeSegment(t, 0, coordinate_make(50, 50)), -1);
    EXPECT_EQ(tube_getTubeSegment(t, -1, coordinate_make(10, 10)), -1);

    // A full path's end cell is no segment.
    for (int k = 0; k < kTubeSteps; ++k)
        tube_setDirection(t, 1, k, 2);
    // Tunnel 1 was given no start, so it begins at (0, 0). Its end is cell 100 of the path, but
    // the entries run from 0 to 99, so there is no step to name.
    EXPECT_EQ(tube_getTubeSegment(t, 1, coordinate_make(100, 0)), -1);
    EXPECT_EQ(tube_getTubeSegment(t, 1, coordinate_make(99, 0)), 99);

    // Values from 0 up wrap to eight directions (8 becomes 0, 15 becomes 7), while negative ones
    // become -1, no step.
    const struct {
        int in;
        int stored;
    } dirs[] = {{7, 7}, {8, 0}, {15, 7}, {-1, -1}, {-5, -1}};
    for (const auto& d : dirs) {
        tube_setDirection(t, 2, 0, d.in);
        EXPECT_EQ(tube_getDirection(t, 2, 0), d.stored) << d.in;
    }
    // Index 100 is one past the last entry: the write is dropped, it does not spill into entry 99,
    // and reading there answers no step.
    tube_setDirection(t, 2, kTubeSteps, 3);
    EXPECT_EQ(tube_getDirection(t, 2, kTubeSteps), -1);
    EXPECT_EQ(tube_getDirection(t, 2, kTubeSteps - 1), -1);
}

TEST_F(Places, TubeSegmentInsert)
{
    Tubes& t = map_getTubes(*map);
    // Growing a new tunnel at its start, then at its end.
    tube_resetSpecific(t, 0);
    tube_setStart(t, 0, coordinate_make(4, 4));
    EXPECT_TRUE(tube_insertSegment(t, 0, tube_getTubeSegment(t, 0, coordinate_make(4, 4))));
    EXPECT_EQ(tube_getDirection(t, 0, 0), 0);
    // Direction 0 led to (4, 3), which is now the end of the path, so this insert appends at entry
    // 1.
    EXPECT_TRUE(tube_insertSegment(t, 0, tube_getTubeSegment(t, 0, coordinate_make(4, 3))));
    EXPECT_EQ(tube_getDirection(t, 0, 1), 0);
    tube_setDirection(t, 0, 1, 5);
    EXPECT_TRUE(tube_insertSegment(t, 0, 2));
    EXPECT_EQ(tube_getDirection(t, 0, 2), 5) << "grows in the direction of the last step";

    // Splitting a step keeps the end and shifts the rest up, whatever the
    // direction.
    const int split[8][2] = {{1, 6}, {2, 0}, {3, 0}, {4, 2}, {5, 2}, {6, 4}, {7, 4}, {0, 6}};
    for (int d = 0; d < 8; ++d) {
        tube_resetSpecific(t, 1);
        tube_setStart(t, 1, coordinate_make(20, 20));
        tube_setDirection(t, 1, 0, 3);
        tube_setDirection(t, 1, 1, d);
        tube_setDirection(t, 1, 2, 6);
        // Taken before the insert, as the check below needs the old end. The path 3, d, 6 becomes
        // 3, two steps for d, then 6 at entry 3.
        const Coordinate end = tube_getTubePos(t, 1, kTubeSteps);
        EXPECT_TRUE(tube_insertSegment(t, 1, 1));
        EXPECT_EQ(tube_getDirection(t, 1, 0), 3);
        EXPECT_EQ(tube_getDirection(t, 1, 1), split[d][0]) << d;
        EXPECT_EQ(tube_getDirection(t, 1, 2), split[d][1]) << d;
        EXPECT_EQ(tube_getDirection(t, 1, 3), 6);
        EXPECT_EQ(tube_getDirection(t, 1, 4), -1);
        EXPECT_EQ(tube_getTubePos(t, 1, kTubeSteps), end) << d;
        EXPECT_NE(tube_getTubePos(t, 1, 2), tube_getTubePos(t, 1, 1)) << "bends out by one cell";
    }

    // A path of 99 steps takes one split at its last step; then it is full
    // and refuses further ones without losing a step.
    tube_resetSpecific(t, 2);
    // Splitting step 98, a 2, puts 3 at entry 98 and 0 at entry 99, which fills the path.
    for (int k = 0; k < kTubeSteps - 1; ++k)
        tube_setDirection(t, 2, k, 2);
    EXPECT_TRUE(tube_insertSegment(t, 2, kTubeSteps - 2));
    EXPECT_EQ(tube_getDirection(t, 2, kTubeSteps - 1), 0);
    // A copy, so that the refused inserts can be compared with the path as it was before them.
    const TubeDirections full = t.records[2].directions;
    EXPECT_FALSE(tube_insertSegment(t, 2, 0));
    EXPECT_FALSE(tube_insertSegment(t, 2, kTubeSteps - 1));
    EXPECT_EQ(t.records[2].directions, full);
    EXPECT_FALSE(tube_insertSegment(t, 2, kTubeSteps));
    EXPECT_FALSE(tube_insertSegment(t, kTubeCapacity, 0));
}

TEST_F(Places, TubeSegmentRemoveAndTurn)
{
    Tubes& t = map_getTubes(*map);
    tube_setDirection(t, 0, 0, 2);
    tube_setDirection(t, 0, 1, 3);
    // Removal closes the gap: the 3 from entry 1 moves to entry 0 and entry 1 becomes empty.
    tube_deleteSegment(t, 0, 0);
    EXPECT_EQ(tube_getDirection(t, 0, 0), 3);
    EXPECT_EQ(tube_getDirection(t, 0, 1), -1);
    tube_deleteSegment(t, 0, 0);
    EXPECT_EQ(tube_getDirection(t, 0, 0), -1);
    EXPECT_EQ(tube_isActive(t, 0), 1) << "an empty tunnel stays in use";

    // A full path tests removal at the very end, where there is nothing after entry 99 to move
    // down; entry 98 must keep its 98 % 8 = 2.
    for (int k = 0; k < kTubeSteps; ++k)
        tube_setDirection(t, 1, k, k % 8);
    tube_deleteSegment(t, 1, kTubeSteps - 1);
    EXPECT_EQ(tube_getDirection(t, 1, kTubeSteps - 1), -1);
    EXPECT_EQ(tube_getDirection(t, 1, kTubeSteps - 2), (kTubeSteps - 2) % 8);

    // Clockwise adds one and counterclockwise takes one away, wrapping between 7 and 0. An empty
    // entry stays empty, as turning must not create a step.
    const struct {
        int from;
        bool clockwise;
        int to;
    } turns[] = {{7, true, 0}, {0, false, 7}, {3, true, 4}, {3, false, 2}, {-1, true, -1}, {-1, false, -1}};
    for (const auto& c : turns) {
        tube_setDirection(t, 2, 0, c.from);
        (c.clockwise ? tube_turnSegmentClockwise : tube_turnSegmentCounterclockwise)(t, 2, 0);
        EXPECT_EQ(tube_getDirection(t, 2, 0), c.to) << c.from << (c.clockwise ? " cw" : " ccw");
    }
}

TEST_F(Places, OutsideTheTableChangesNothing)
{
    Waypoints& w = map_getWaypoints(*map);
    Terrain& te = map_getTerrain(*map);
    Celltags& c = map_getCelltags(*map);
    Tubes& tu = map_getTubes(*map);
    // Just below the table, just past it, and the value that stands for none: callers can pass a
    // failed search result on to these functions without changing a record.
    for (int i : {-1, kWaypointCapacity, kWaypointNone})
        waypoint_setPos(w, i, coordinate_make(1, 1));
    for (int i : {-1, kTerrainCapacity, kTerrainNone}) {
        terrain_setPos(te, i, coordinate_make(1, 1));
        terrain_resetSpecific(te, i);
    }
    for (int i : {-1, kCelltagCapacity, kCelltagNone})
        celltag_setTag(c, i, 3);
    for (int i : {-1, kTubeCapacity, kTubeNone})
        tube_setStart(tu, i, coordinate_make(1, 1));
    // A search from -1 starts at slot 0, so these answers show that the calls above put nothing in
    // use.
    EXPECT_EQ(waypoint_nextActive(w, -1), kWaypointNone);
    EXPECT_EQ(terrain_nextActive(te, -1), kTerrainNone);
    EXPECT_EQ(celltag_nextActive(c, -1), kCelltagNone);
    EXPECT_EQ(tube_nextActive(tu, -1), kTubeNone);
    EXPECT_EQ(terrain_getPos(te, kTerrainCapacity), coordinate_make(0, 0));
    EXPECT_EQ(waypoint_getFree(w), 0);
}

// The place tables hold records up to the highest slot used; a slot beyond
// answers as a reset record does, stays free under queries and edits that
// change nothing, and is added by a change.
TEST_F(Places, SlotsNotYetUsedAnswerAsResetRecords)
{
    Waypoints& w = map_getWaypoints(*map);
    Terrain& te = map_getTerrain(*map);
    Tubes& tu = map_getTubes(*map);
    waypoint_setPos(w, 3, coordinate_make(5, 6));
    terrain_setPos(te, 3, coordinate_make(5, 6));
    tube_setStart(tu, 3, coordinate_make(5, 6));
    const int last[] = {kWaypointCapacity - 1, kTerrainCapacity - 1, kTubeCapacity - 1};
    // With slot 3 in use, slot 2 lies below the highest slot and slot 4 beyond it; both must
    // answer alike.
    for (const int slot : {2, 4}) {
        EXPECT_FALSE(waypoint_isActive(w, slot)) << slot;
        EXPECT_FALSE(terrain_isActive(te, slot)) << slot;
        EXPECT_FALSE(tube_isActive(tu, slot)) << slot;
        EXPECT_EQ(waypoint_getPos(w, slot), coordinate_make(0, 0)) << slot;
        EXPECT_FALSE(terrain_hasKeptName(te, slot)) << slot;
        EXPECT_EQ(tube_getDirection(tu, slot, 0), -1) << slot;
        // A reset tunnel starts at (0, 0), so that cell is its segment 0 although the tunnel is
        // not in use.
        EXPECT_EQ(tube_getTubeSegment(tu, slot, coordinate_make(0, 0)), 0) << slot;
    }
    // Removing a step of an unused tunnel or deleting an unused waypoint
    // changes nothing; the exit direction alone does not put a tunnel in use.
    tube_deleteSegment(tu, last[2], 0);
    waypoint_setActive(w, last[0], 0);
    // The value must be kept and read back, while the slot stays out of use and so out of the
    // written section.
    tube_setExitDirection(tu, last[2], 4);
    EXPECT_FALSE(tube_isActive(tu, last[2]));
    EXPECT_EQ(tube_getExitDirection(tu, last[2]), 4);
    EXPECT_FALSE(waypoint_isActive(w, last[0]));
    // A step inserted into the last tunnel puts it in use, as in any slot.
    EXPECT_TRUE(tube_insertSegment(tu, last[2] - 1, 0));
    EXPECT_TRUE(tube_isActive(tu, last[2] - 1));
    EXPECT_EQ(tube_getDirection(tu, last[2] - 1, 0), 0);
    terrain_setPos(te, last[1], coordinate_make(7, 7));
    EXPECT_EQ(terrain_getPos(te, last[1]), coordinate_make(7, 7));
    // Using the last slot does not hide the unused ones before it; the search still finds the
    // lowest.
    EXPECT_EQ(terrain_getFree(te), 0);
    EXPECT_EQ(tube_getFree(tu), 0);
    std::string out;
    tube_write(*map, out);
    // Keys are given in writing order, not by slot: tunnel 3 is the first in use and gets key 0.
    // The second line is the tunnel that had a step inserted.
    EXPECT_EQ(out.substr(0, 12), "0=5,6,0,5,6,") << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << "the tunnel with only an exit direction is not written: " << out;
}
