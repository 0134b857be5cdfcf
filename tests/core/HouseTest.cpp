// Houses: the table, [Houses] and the house sections in both directions,
// houses that are named but not declared, and houses beyond the last slot.
#include "core/Text.h"
#include "document/Map.h"
#include "document/Basic.h"
#include "document/ScenarioFlags.h"
#include "document/Lighting.h"
#include "document/House.h"
#include "document/Structure.h"
#include "mapfile/MPR.h"
#include "document/Document.h"
#include "document/Unit.h"
#include "document/edit/Edits.h"
#include "document/edit/FieldEdit.h"
#include "typedb/ObjectInfo.h"

#include "support/ManyHouses.h"
#include "support/RecordingShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quib {
namespace {

// Scenario text goes through the line readers into a Map, is written out again, and both the
// Houses table and the text are compared with what was expected. Most tests use the HouseTest
// fixture, whose load and readSection feed lines in and whose save collects the writers' output;
// splitSections cuts text into Sections so bodies can be compared one at a time. A house must have
// been named, by a [Houses] line, a setter or house_getNamedOrDeclare, before its section is
// recognised, so the tests name houses first. Tests that call MPR_readMapText and MPR_writeMapText
// take the whole file path instead.
struct Section {
    std::string name;
    std::vector<std::string> body;
};

// Sections of a scenario text as the file reader sees them: a header line,
// then body lines up to the first empty line; CR LF, LF or CR line ends.
std::vector<Section> splitSections(const std::string& text)
{
    // Lines are gathered first with the empty ones kept, since an empty line is what ends a
    // section in the second pass.
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            // CR LF counts as one line end. Without the skip the LF would push an extra empty
            // line, and a section would end right after its header.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            cur.push_back(c);
        }
    }
    // Keeps a last line that has no line end; text that ends in a line end leaves cur empty and
    // adds nothing.
    if (!cur.empty())
        lines.push_back(cur);
    std::vector<Section> out;
    // While inside, a line that starts with '[' is body like any other, so two sections with no
    // empty line between them come out as one. Outside, lines that are not headers are dropped.
    bool inside = false;
    for (const auto& line : lines) {
        if (inside && line.empty()) {
            inside = false;
        } else if (inside) {
            out.back().body.push_back(line);
        } else if (!line.empty() && line[0] == '[' && line.find(']') != std::string::npos) {
            // The name runs to the first ']' and the rest of the header line is ignored: for
            // "[GDI];x" the bracket is at 4, so three characters from 1 give "GDI".
            out.push_back({line.substr(1, line.find(']') - 1), {}});
            inside = true;
        }
    }
    return out;
}

// Binary mode keeps CR LF pairs as they stand in the file on platforms that translate line ends. A
// file that does not open records a failure and yields an empty string, and the test goes on.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string fixture(const char* name) { return readFile(std::string(QUIB_TEST_DATA) + "/settings/" + name); }

// Gives the first section of that name, or null. The pointer goes into secs, so the vector has to
// outlive it: find(saved(), ...)->body is good only within the one expression, and tests that look
// longer keep the vector in a local.
const Section* find(const std::vector<Section>& secs, const std::string& name)
{
    for (const auto& s : secs)
        if (s.name == name)
            return &s;
    return nullptr;
}

// The test groups below are aliases of this class, so they share its setup but are reported under
// their own names. gtest builds a new instance for each test, so no map or type table carries
// over.
class HouseTest : public ::testing::Test {
protected:
    TypeDatabase types;
    void SetUp() override
    {
        types.clear();
        // The order of insertion gives the colour indices the tests count on: Gold 0, DarkRed 1,
        // Grey 2. Adding a colour in front would shift the expected numbers in the key tests.
        objectInfo_createColors(types, 3);
        objectInfo_insertColor(types, "Gold");
        objectInfo_insertColor(types, "DarkRed");
        objectInfo_insertColor(types, "Grey");
        map = map_create(types);
    }
    void TearDown() override
    {
        // The map goes first, while the types it was created with are still filled.
        map_destroy(map);
        types.clear();
    }

    Houses& houses() { return map_getHouses(*map); }

    // Dispatches the settings sections the way the file reader does; returns
    // the names of the sections taken as house sections.
    std::set<std::string> load(const std::string& text)
    {
        std::set<std::string> houseSections;
        for (const auto& s : splitSections(text)) {
            // Settings sections pick a line reader here; a name that leaves it null is tried as a
            // house section. Sections are handled in text order, so a house section that comes
            // before its house is named is passed over.
            void (*reader)(Map&, std::string_view) = nullptr;
            if (s.name == "SpecialFlags")
                reader = specialFlags_readLine;
            else if (s.name == "Basic")
                reader = basic_readLine;
            else if (s.name == "Lighting")
                reader = lighting_readLine;
            else if (s.name == "Houses")
                reader = house_readHousesLine;
            if (reader) {
                for (const auto& line : s.body)
                    reader(*map, line);
                continue;
            }
            // The handle is zero or more both for houses in slots and for those beyond the last
            // slot. A negative one means no house of that name is known yet, and the section's
            // lines are dropped, so save will not show them.
            const int handle = house_findSection(*map, s.name);
            if (handle < 0)
                continue;
            houseSections.insert(s.name);
            for (const auto& line : s.body)
                house_readSectionLine(*map, handle, line);
        }
        // Has to wait until the last section is read: [Basic] may name the player's house before
        // [Houses] has given it a slot.
        basic_afterReading(*map);
        return houseSections;
    }

    // The settings writers and house_writeHouses add body lines only, so their headers and the
    // empty lines between sections are put in here. house_writeSections brings its own, starting
    // each section with an empty line and a header. `extra` can append lines to a house section,
    // given the house's slot; by default there is none.
    std::string save(const std::function<void(int, std::string&)>& extra = {}) const
    {
        std::string out = "[SpecialFlags]\r\n";
        specialFlags_write(*map, out);
        out += "\r\n[Basic]\r\n";
        basic_write(*map, out);
        out += "\r\n[Lighting]\r\n";
        lighting_write(*map, out);
        out += "\r\n[Houses]\r\n";
        house_writeHouses(*map, out);
        house_writeSections(*map, out, extra);
        return out;
    }

    std::vector<Section> saved() const { return splitSections(save()); }

    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the
    // lines unread. The house must be known before the call.
    void readSection(std::string_view name, std::initializer_list<std::string_view> lines)
    {
        const int handle = house_findSection(*map, name);
        ASSERT_GE(handle, 0) << name;
        for (auto line : lines)
            house_readSectionLine(*map, handle, line);
    }

    test::RecordingShell shell;
    std::unique_ptr<Map> map;
};

// --- The table --------------------------------------------------------------

using HouseTable = HouseTest;

TEST_F(HouseTable, ResetLeavesEverySlotFreeAndZero)
{
    // Slot 3 is filled with 0 to 2 left free, so the reset has something to clear past the first
    // slot.
    house_setName(houses(), 3, "GDI");
    house_setCredits(houses(), 3, 500);
    house_setAllies(houses(), 3, 4, 1);
    map_reset(*map);
    for (std::int16_t i = 0; i < kHouseSlots; ++i) {
        EXPECT_EQ(house_isFree(houses(), i), 1);
        EXPECT_EQ(house_getCredits(houses(), i), 0);
        EXPECT_EQ(house_isAlly(houses(), i, 4), 0);
    }
    // The search starts from the bottom again once slot 3 has been released.
    EXPECT_EQ(house_getFree(houses()), 0);
    EXPECT_EQ(save().find("[GDI]"), std::string::npos);
}

TEST_F(HouseTable, IndicesOutsideTheTable)
{
    house_setName(houses(), 0, "GDI");
    // Covers one below the table, the first index past it, the value that stands for no house, and
    // one far outside. Setters must ignore them and getters answer with a default. house_isFree
    // answers 0, so such an index is never mistaken for a slot that could be filled.
    for (const std::int16_t i : {std::int16_t(-1), kHouseSlots, kNoHouse, std::int16_t(500)}) {
        SCOPED_TRACE(i);
        house_setName(houses(), i, "X");
        house_setCredits(houses(), i, 7);
        house_setAllies(houses(), 0, i, 1);
        // The name of no house is "Neutral", the same text house_writeName gives for kNoHouse.
        EXPECT_EQ(house_getName(houses(), i), "Neutral");
        EXPECT_EQ(house_getCredits(houses(), i), 0);
        EXPECT_EQ(house_isFree(houses(), i), 0);
        EXPECT_EQ(house_isAlly(houses(), 0, i), 0);
    }
    EXPECT_EQ(house_getNamed(houses(), "X"), kNoHouse);
    // Names are matched by case: "gdi" does not find GDI.
    EXPECT_EQ(house_getNamed(houses(), "gdi"), kNoHouse);
    // A free slot's empty name names no house.
    EXPECT_EQ(house_getNamed(houses(), ""), kNoHouse);
    // The declaring lookup must not spend a slot on an empty name either.
    EXPECT_EQ(house_getNamedOrDeclare(*map, ""), kNoHouse);
}

TEST_F(HouseTable, FreeSlotsBetweenUsedOnesAreNotNumbered)
{
    house_setName(houses(), 0, "GDI");
    house_setName(houses(), 1, "Nod");
    house_setName(houses(), 2, "Mutants");
    // Setting an empty name releases the slot and leaves a gap between GDI in 0 and Mutants in 2.
    house_setName(houses(), 1, "");
    EXPECT_EQ(house_getFree(houses()), 1);
    std::string list;
    house_writeHouses(*map, list);
    // Numbers count the houses written, not the slots, so Mutants from slot 2 goes out as 1. Read
    // back, it lands in slot 1: slot numbers need not survive a save when there are gaps.
    EXPECT_EQ(list, "0=GDI\r\n1=Mutants\r\n");
    map_reset(*map);
    for (const auto line : {"0=GDI", "1=Mutants"})
        house_readHousesLine(*map, line);
    EXPECT_EQ(house_getName(houses(), 1), "Mutants");
}

// The setter changes both directions at once, whichever house is given first. The file reader does
// not; it sets only what the house's own list says.
TEST_F(HouseTable, SettersOfTheEditingLayerAreSymmetricForAllies)
{
    house_setName(houses(), 0, "GDI");
    house_setName(houses(), 1, "Nod");
    house_setAllies(houses(), 0, 1, 1);
    EXPECT_EQ(house_isAlly(houses(), 0, 1), 1);
    EXPECT_EQ(house_isAlly(houses(), 1, 0), 1);
    house_setAllies(houses(), 1, 0, 0);
    EXPECT_EQ(house_isAlly(houses(), 0, 1), 0);
    EXPECT_EQ(house_isAlly(houses(), 1, 0), 0);
}

// --- [Houses] ---------------------------------------------------------------

using HouseList = HouseTest;

// Slots follow the order in which new names arrive, not the number before '='. The second GDI
// takes no slot, so the entry numbered 3 lands in slot 2. An entry without a number is kept as
// text and written after the list; one without a name is not written.
TEST_F(HouseList, FillsSlotsInOrderAndARepeatedNameChangesNothing)
{
    for (const auto line : {"0=GDI", "1=Nod", "2=GDI", "3=Nod Prison 2", "x=not an entry", "4="})
        house_readHousesLine(*map, line);
    EXPECT_EQ(house_getName(houses(), 0), "GDI");
    EXPECT_EQ(house_getName(houses(), 1), "Nod");
    EXPECT_EQ(house_getName(houses(), 2), "Nod Prison 2");
    EXPECT_EQ(house_getFree(houses()), 3);
    std::string list;
    house_writeHouses(*map, list);
    EXPECT_EQ(list, "0=GDI\r\n1=Nod\r\n2=Nod Prison 2\r\nx=not an entry\r\n");
}

// The fixture declares 32 houses, House20 among them with a section of its
// own. With the list grown to `count` houses, the sections naming `renamed`
// where they named House20.
std::string manyHouses(int count, const std::string& renamed)
{
    std::string text = fixture("many_houses.ini");
    std::string list = "[Houses]\n0=GDI\n1=Nod\n2=Neutral\n3=Special\n";
    for (int i = 4; i < count; ++i)
        list += text_format("%d=House%02d\n", i, i);
    // Swaps everything up to the first empty line for the longer list, so [Houses] has to be the
    // fixture's first section and its line ends plain LF. The +1 takes in the LF that ends the
    // last entry and leaves the second one as the empty line that closes the section.
    text.replace(0, text.find("\n\n") + 1, list);
    // Starting behind the new list leaves its own House20 entry alone. The step is the length of
    // the new name, which may differ from the 7 characters replaced.
    for (std::size_t at = list.size(); (at = text.find("House20", at)) != std::string::npos; at += renamed.size())
        text.replace(at, 7, renamed);
    return text;
}

TEST_F(HouseList, ThirtyTwoHousesAreAllSlots)
{
    const std::string text = fixture("many_houses.ini");
    const auto houseSections = load(text);
    EXPECT_EQ(houseSections, (std::set<std::string>{"Nod", "House20"}));
    // With 32 houses in slots 0 to 31 nothing spills over, and the next free slot is 32, so the
    // table is larger than this list.
    EXPECT_EQ(house_numExtra(houses()), 0);
    EXPECT_EQ(house_getFree(houses()), 32);
    const std::int16_t h20 = house_getNamed(houses(), "House20");
    EXPECT_EQ(h20, 20);
    // The field holds a hundredfold in 16 bits: 1000 becomes 100000, which wraps to -31072. The
    // comparison of bodies below shows that the text still says 1000.
    EXPECT_EQ(house_getCredits(houses(), h20), text_to16(100000)); // Credits=1000, kept as read
    EXPECT_EQ(house_isAlly(houses(), h20, 1), 1);
    EXPECT_EQ(house_isAlly(houses(), 1, h20), 1);
    const auto in = splitSections(text);
    const auto out = saved();
    for (const char* name : {"Houses", "House20", "Nod"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(find(out, name));
        EXPECT_EQ(find(out, name)->body, find(in, name)->body);
    }
}

TEST_F(HouseList, HousesBeyondTheLastSlotComeBackUnchanged)
{
    const int count = kHouseSlots + 16;
    const std::string beyond = text_format("House%02d", kHouseSlots + 4);
    const std::string text = manyHouses(count, beyond);
    const auto houseSections = load(text);
    EXPECT_EQ(houseSections, (std::set<std::string>{"Nod", beyond}));
    // A full table answers kNoHouse, not an index past the end.
    EXPECT_EQ(house_getFree(houses()), kNoHouse);
    EXPECT_EQ(house_numExtra(houses()), 16);
    // Houses beyond the table are counted from 0 again, so the one listed at kHouseSlots + 4 is
    // number 4 among them.
    EXPECT_EQ(house_getExtraName(houses(), 4), beyond);
    // Not a slot: objects owned by it keep the name themselves.
    EXPECT_EQ(house_getNamed(houses(), beyond), kNoHouse);
    EXPECT_EQ(house_getNamedOrDeclare(*map, beyond), kNoHouse);

    const auto in = splitSections(text);
    const auto out = saved();
    for (const std::string& name : {std::string("Houses"), beyond, std::string("Nod")}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(find(out, name));
        EXPECT_EQ(find(out, name)->body, find(in, name)->body);
    }
    // Only the sections the file had.
    EXPECT_FALSE(find(out, text_format("House%02d", kHouseSlots + 5)));
    // GDI is listed and has a slot, yet the input had no section for it, so none may appear.
    EXPECT_FALSE(find(out, "GDI"));
}

TEST_F(HouseList, EveryHouseBeyondTheLastSlotFindsItsOwnSection)
{
    // Repeated names among the extra houses are one house each.
    const int names = kHouseSlots + 14;
    // The index wraps for the last ten entries, which name H0 to H9 again. Those have slots
    // already, so the entries must add neither a slot nor an extra house.
    for (int i = 0; i < names + 10; ++i)
        house_readHousesLine(*map, std::to_string(i) + "=H" + std::to_string(i % names));
    EXPECT_EQ(house_numExtra(houses()), names - kHouseSlots);
    for (int i = kHouseSlots; i < names; ++i) {
        const std::string name = "H" + std::to_string(i);
        SCOPED_TRACE(name);
        EXPECT_EQ(house_getExtraName(houses(), i - kHouseSlots), name);
        // The value is the house's own number, so a section stored under the wrong house would
        // show up in the bodies compared below.
        readSection(name, {"Credits=" + std::to_string(i)});
    }
    // One past the last name used: a house that was never listed has no section, however many
    // extra houses there are.
    EXPECT_EQ(house_findSection(*map, "H" + std::to_string(names)), -1);
    const auto out = saved();
    // One line for each distinct name; the ten repeats are not written back.
    EXPECT_EQ(find(out, "Houses")->body.size(), static_cast<std::size_t>(names));
    for (int i = kHouseSlots; i < names; ++i) {
        const Section* sec = find(out, "H" + std::to_string(i));
        ASSERT_TRUE(sec) << i;
        EXPECT_EQ(sec->body, std::vector<std::string>{"Credits=" + std::to_string(i)});
    }
}

// --- House sections -----------------------------------------------------------

using HouseSections = HouseTest;

TEST_F(HouseSections, KeysReadIntoFieldsAndWriteBackAsRead)
{
    // One line to read, the getter for its field, the value the field should then hold, and the
    // line the save should give.
    struct Case {
        std::string line;
        std::int16_t (*get)(const Houses&, std::int16_t);
        std::int16_t expected;
        std::string written;
    };
    // Field and text can disagree, and the text must win in the save. Credits=35 is held as 3500;
    // Credits=500 is 50000, less 65536 gives -15536, yet 500 is written. Words that are not known
    // fall back to a number, 0 for an edge or a side and 4 for a colour with the three set up
    // here, while the word itself is kept. PlayerControl is matched by case, so "Yes" reads as 0.
    const std::vector<Case> cases = {
        {"Credits=35", house_getCredits, 3500, "Credits=35"},
        {"Credits=-3", house_getCredits, -300, "Credits=-3"},
        // A hundredfold beyond 16 bits wraps; the text survives.
        {"Credits=500", house_getCredits, -15536, "Credits=500"},
        {"Credits=100000", house_getCredits, text_to16(10000000), "Credits=100000"},
        {"Credits=lots", house_getCredits, 0, "Credits=lots"},
        {"Edge=East", house_getEdge, 1, "Edge=East"},
        {"Edge=West", house_getEdge, 3, "Edge=West"},
        {"Edge=Northeast", house_getEdge, 0, "Edge=Northeast"},
        {"Side=Mutant", house_getSide, 3, "Side=Mutant"},
        {"Side=Neutral", house_getSide, 0, "Side=Neutral"},
        {"Side=Special", house_getSide, 0, "Side=Special"},
        {"Side=Civ", house_getSide, 0, "Side=Civ"},
        {"Color=DarkRed", house_getColor, 1, "Color=DarkRed"},
        {"Color=Chartreuse", house_getColor, 4, "Color=Chartreuse"},
        {"PlayerControl=yes", house_getPlayerControl, 1, "PlayerControl=yes"},
        {"PlayerControl=Yes", house_getPlayerControl, 0, "PlayerControl=Yes"},
        {"TechLevel=10", house_getTechLevel, 10, "TechLevel=10"},
        {"IQ=5", house_getIQ, 5, "IQ=5"},
        {"ActsLike=1", house_getActsLike, 1, "ActsLike=1"},
        {"PercentBuilt=100", house_getPercentBuild, 100, "PercentBuilt=100"},
        {"PercentBuilt=70000", house_getPercentBuild, text_to16(70000), "PercentBuilt=70000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Starts from an empty table, or text kept by the previous case would be written along
        // with this one's.
        map_reset(*map);
        house_readHousesLine(*map, "0=GT");
        readSection("GT", {c.line});
        EXPECT_EQ(c.get(houses(), 0), c.expected);
        const auto out = saved();
        ASSERT_TRUE(find(out, "GT"));
        // The section the file had is written with its own key only.
        EXPECT_EQ(find(out, "GT")->body, std::vector<std::string>{c.written});
    }
}

// Houses named through the setter had no section read, so there are no kept lines to follow and
// the writer puts out its full set of ten keys in a fixed order.
TEST_F(HouseSections, ADeclaredHouseWritesEveryKeyInOrder)
{
    house_setName(houses(), 0, "GDI");
    house_setName(houses(), 1, "Nod");
    // Written as a whole number of hundreds, rounded toward zero: -150 gives -1, not -2.
    house_setCredits(houses(), 0, -150);
    // An edge number without a name is written as North, the same as 0.
    house_setEdge(houses(), 0, 7);
    house_setSide(houses(), 0, 1);
    house_setColor(houses(), 0, 2);
    house_setPlayerControl(houses(), 0, 1);
    house_setTechLevel(houses(), 0, 4);
    house_setAllies(houses(), 0, 1, 1);
    // An alliance with itself sets a single flag. GDI's list therefore names both houses, while
    // Nod's, filled only by the mirrored flag of the call above, names GDI alone.
    house_setAllies(houses(), 0, 0, 1);
    std::string out;
    // The callback is given the slot and its lines come after the last key; echoing the number
    // shows which house it was called for.
    house_writeSections(*map, out, [](int house, std::string& o) { o += "NodeCount=" + std::to_string(house) + "\r\n"; });
    EXPECT_EQ(out,
              "\r\n[GDI]\r\nCredits=-1\r\nEdge=North\r\nActsLike=0\r\nTechLevel=4\r\nIQ=0\r\n"
              "PlayerControl=yes\r\nAllies=GDI,Nod\r\nColor=Grey\r\nSide=Nod\r\nPercentBuilt=0\r\nNodeCount=0\r\n"
              "\r\n[Nod]\r\nCredits=0\r\nEdge=North\r\nActsLike=0\r\nTechLevel=0\r\nIQ=0\r\n"
              "PlayerControl=no\r\nAllies=GDI\r\nColor=Gold\r\nSide=GDI\r\nPercentBuilt=0\r\nNodeCount=1\r\n");
}

TEST_F(HouseSections, AlliesAreReadOneSidedAsTheFileSaysThem)
{
    for (const auto line : {"0=GDI", "1=Nod", "2=Special", "3=Neutral"})
        house_readHousesLine(*map, line);
    // "Nod Base" has no slot, so it sets no flag and lives on only in the text. It must not be
    // taken for Nod because it begins with that name.
    readSection("Nod", {"Allies=Nod,Special,Nod Base"});
    readSection("Special", {"Allies=Special"});
    readSection("Neutral", {"Allies="});
    readSection("GDI", {"Allies=Neutral,GDI"});
    EXPECT_EQ(house_isAlly(houses(), 1, 2), 1);
    EXPECT_EQ(house_isAlly(houses(), 2, 1), 0);
    EXPECT_EQ(house_isAlly(houses(), 1, 1), 1);
    EXPECT_EQ(house_isAlly(houses(), 0, 3), 1);
    // An empty list has to set nothing, although the free slots also have empty names that a
    // careless comparison would match.
    for (std::int16_t j = 0; j < kHouseSlots; ++j)
        EXPECT_EQ(house_isAlly(houses(), 3, j), 0);
    const auto out = saved();
    using Lines = std::vector<std::string>;
    EXPECT_EQ(find(out, "Nod")->body, Lines{"Allies=Nod,Special,Nod Base"});
    EXPECT_EQ(find(out, "Special")->body, Lines{"Allies=Special"});
    EXPECT_EQ(find(out, "Neutral")->body, Lines{"Allies="});
    EXPECT_EQ(find(out, "GDI")->body, Lines{"Allies=Neutral,GDI"});

    // An edit rebuilds the lists of the two houses it touches from the
    // flags; a name without a slot stays in the list.
    house_setAllies(houses(), 1, 0, 1);
    // Rebuilt lists come out in slot order with the names without a slot at the end, so Nod gains
    // GDI in front and GDI's "Neutral,GDI" turns into "GDI,Nod,Neutral". Special was not part of
    // the edit and keeps its line.
    const auto edited = saved();
    EXPECT_EQ(find(edited, "Nod")->body, Lines{"Allies=GDI,Nod,Special,Nod Base"});
    EXPECT_EQ(find(edited, "GDI")->body, Lines{"Allies=GDI,Nod,Neutral"});
    EXPECT_EQ(find(edited, "Special")->body, Lines{"Allies=Special"});
}

TEST_F(HouseSections, AlliesNamedBeforeTheirHouseHasASlotAreAdoptedLater)
{
    // Objects before [Houses] name GDI; its section lists houses that only
    // [Houses] gives slots.
    house_getNamedOrDeclare(*map, "GDI");
    // Only GDI has a slot at this point, so GT and Neutral can be held as names but not yet as
    // flags.
    readSection("GDI", {"Allies=GDI,GT,Neutral"});
    for (const auto line : {"0=GDI", "1=Neutral", "2=GT"})
        house_readHousesLine(*map, line);
    // The flags appear once [Houses] gives the names their slots, and only from GDI's side.
    // Adopting them does not count as an edit: the list keeps the order it was read in, where a
    // rebuilt one would put Neutral before GT.
    EXPECT_EQ(house_isAlly(houses(), 0, 1), 1);
    EXPECT_EQ(house_isAlly(houses(), 0, 2), 1);
    EXPECT_EQ(house_isAlly(houses(), 1, 0), 0);
    EXPECT_EQ(find(saved(), "GDI")->body, std::vector<std::string>{"Allies=GDI,GT,Neutral"});
}

// Counterpart of the empty list with free slots: here no slot has an empty name, so the lookup
// finds nothing, and that result must not end up as an alliance with some house either.
TEST_F(HouseSections, EmptyAlliesWithEverySlotUsedSetsNoAlliance)
{
    for (int i = 0; i < kHouseSlots; ++i)
        house_readHousesLine(*map, std::to_string(i) + "=H" + std::to_string(i));
    readSection("H5", {"Allies="});
    for (std::int16_t j = 0; j < kHouseSlots; ++j)
        EXPECT_EQ(house_isAlly(houses(), 5, j), 0);
}

// Lines are kept one by one, not sorted by key. Known keys, unknown ones and node lines stay mixed
// as they were, and "iq=4" stays a line of its own beside "IQ=5".
TEST_F(HouseSections, UnknownKeysAndBaseNodesAreKeptInOrder)
{
    house_readHousesLine(*map, "0=GDI");
    // (Node lines the structure module does not take stay house lines.)
    const std::vector<std::string> lines = {"IQ=5",     "NodeCount=2",   "000=GAPOWR,10,20", "Credits=10",
                                            "001=GAPILE,12,20", "MaxBuilding=3", "iq=4"};
    const int handle = house_findSection(*map, "GDI");
    for (const auto& line : lines)
        house_readSectionLine(*map, handle, line);
    EXPECT_EQ(find(saved(), "GDI")->body, lines) << "every line where it stood";
}

TEST_F(HouseSections, ChangingAFieldDropsItsKeptText)
{
    house_readHousesLine(*map, "0=GT");
    // Credits=1000 wraps to -31072 in the field. Storing that number back must not count as a
    // change, or merely confirming a value would rewrite the text as something else.
    readSection("GT", {"Credits=1000", "Side=Neutral", "Edge=Northwest", "Color=Teal"});
    // Storing back what the fields hold keeps the texts.
    house_setCredits(houses(), 0, house_getCredits(houses(), 0));
    house_setSide(houses(), 0, house_getSide(houses(), 0));
    house_setColor(houses(), 0, house_getColor(houses(), 0));
    EXPECT_EQ(house_getKeptValue(houses(), 0, HouseKey::credits), "1000");
    // A different value drops the kept text and the line is made from the field: 20000 gives 200,
    // side 2 gives Civilian, colour 0 gives Gold. The line keeps its place, and Edge, which was
    // not set, keeps its word.
    house_setCredits(houses(), 0, 20000);
    house_setSide(houses(), 0, 2);
    house_setColor(houses(), 0, 0);
    EXPECT_EQ(find(saved(), "GT")->body,
              (std::vector<std::string>{"Credits=200", "Side=Civilian", "Edge=Northwest", "Color=Gold"}));
}

// Recognition depends on the names known at that moment: the same lookup gives -1 before the
// [Houses] line and slot 0 after it.
TEST_F(HouseSections, ASectionBeforeItsHouseIsNamedIsNotAHouseSection)
{
    EXPECT_EQ(house_findSection(*map, "GDI"), -1);
    house_readHousesLine(*map, "0=GDI");
    EXPECT_EQ(house_findSection(*map, "GDI"), 0);
    EXPECT_EQ(house_findSection(*map, "Basic"), -1);
}

TEST_F(HouseSections, AListedHouseWithoutASectionGetsNone)
{
    // Its section may stand earlier in the file and come back unrecognised;
    // a second section of zeros would override it.
    house_readHousesLine(*map, "0=GDI");
    house_readHousesLine(*map, "1=Nod");
    readSection("Nod", {"IQ=2"});
    const auto out = saved();
    EXPECT_FALSE(find(out, "GDI"));
    ASSERT_TRUE(find(out, "Nod"));
    // Having no section does not take a house off the list.
    EXPECT_EQ(find(out, "Houses")->body, (std::vector<std::string>{"0=GDI", "1=Nod"}));
    // Giving it settings gives it a section.
    house_setIQ(houses(), 0, 3);
    EXPECT_TRUE(find(saved(), "GDI"));
}

TEST_F(HouseSections, AHouseWithoutASectionGetsOneForItsBaseNodes)
{
    house_readHousesLine(*map, "0=GDI");
    house_readHousesLine(*map, "1=Nod");
    Structures& s = map_getStructures(*map);
    // A structure record owned by slot 1 with a base number set is what gives Nod something to
    // write; GDI owns none and stays without a section.
    const int b = structure_getFree(s);
    structure_setOwner(s, b, 1);
    structure_setBase(s, b, 2);
    std::string out;
    house_writeSections(*map, out, [](int house, std::string& o) { o += "Nodes of " + std::to_string(house) + "\r\n"; });
    // The new section holds the callback's lines only. None of Nod's zero fields are written,
    // since nobody set them.
    EXPECT_EQ(out, "\r\n[Nod]\r\nNodes of 1\r\n");
}

// --- House sections of a file, through the file reader and writer ---------

using HouseFileSections = HouseTest;

// A house section the file had is written with its lines as read: no key
// it lacked (Edge=North, Color=..., NodeCount=0 ...), the keys in their
// order, declared or not, and NodeCount where the file had it.
TEST_F(HouseFileSections, AreWrittenWithTheLinesRead)
{
    using Lines = std::vector<std::string>;
    // The unit's owner field names Spawn, which gives that house a slot although no [Houses] line
    // lists it. Without this line [Spawn] would not be taken as a house section.
    const std::string unit = "[Units]\r\n0=Spawn,NOSUCH,256,10,10,0,Guard,None,0,-1,0,-1,0,0\r\n\r\n";
    struct Case {
        const char* what;
        std::string text;
        std::string house;
        Lines body;
    };
    const std::vector<Case> cases = {
        {"declared, two keys", "[Houses]\r\n0=GDI\r\n\r\n[GDI]\r\nIQ=2\r\nCredits=10\r\n\r\n", "GDI",
         {"IQ=2", "Credits=10"}},
        {"declared, empty", "[Houses]\r\n0=GDI\r\n\r\n[GDI]\r\n\r\n", "GDI", {}},
        {"undeclared, keys out of order", unit + "[Spawn]\r\nSide=Nod\r\nMaxBuilding=1\r\nCredits=5\r\n\r\n",
         "Spawn", {"Side=Nod", "MaxBuilding=1", "Credits=5"}},
        {"NodeCount without nodes", "[Houses]\r\n0=GDI\r\n\r\n[GDI]\r\nNodeCount=0\r\nIQ=2\r\n\r\n", "GDI",
         {"NodeCount=0", "IQ=2"}},
        {"a repeated key", "[Houses]\r\n0=GDI\r\n\r\n[GDI]\r\nIQ=2\r\nEdge=West\r\nIQ=3\r\n\r\n", "GDI",
         {"IQ=2", "Edge=West", "IQ=3"}},
        {"yes/no value with a comment", "[Houses]\r\n0=GDI\r\n\r\n[GDI]\r\nPlayerControl=yes;x\r\n\r\n", "GDI",
         {"PlayerControl=yes;x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The map is not reset between cases, so each read has to replace what the one before
        // left, and the second read below has to replace this one.
        MPR_readMapText(*map, c.text);
        const std::string out = MPR_writeMapText(*map);
        const auto sections = splitSections(out);
        const Section* sec = find(sections, c.house);
        // The whole output is shown on failure, since a section that was not written leaves
        // nothing else to look at.
        ASSERT_TRUE(sec) << out;
        EXPECT_EQ(sec->body, c.body);
        MPR_readMapText(*map, out);
        EXPECT_EQ(MPR_writeMapText(*map), out) << "the save reads back to itself";
    }
    // Looks at the value behind a kept text, and relies on the case with the comment staying last
    // in the table.
    MPR_readMapText(*map, cases.back().text);
    EXPECT_EQ(house_getPlayerControl(houses(), 0), 1) << "the value ends where its pattern ends";
    // Index 4 is the case with the repeated key; a case inserted before it would make this read
    // another text.
    MPR_readMapText(*map, cases[4].text);
    EXPECT_EQ(house_getIQ(houses(), 0), 3) << "the last line's value stands";
}

// A key the section lacked is added once its field changes, after the
// lines read; base nodes given later bring NodeCount and their lines.
TEST_F(HouseFileSections, KeysAndNodesAreAddedWhenChanged)
{
    MPR_readMapText(*map, "[Houses]\r\n0=GDI\r\n\r\n[GDI]\r\nIQ=2\r\nCredits=10\r\n\r\n");
    // IQ is set to the 2 it was read with, and Side and Edge to the 0 they hold because the
    // section lacks them. None of it is a change, so neither key may be added.
    house_setIQ(houses(), 0, 2);
    house_setSide(houses(), 0, 0);
    house_setEdge(houses(), 0, 0);
    // Writes the map afresh on each call and returns a copy of the lines, because the split
    // sections end with the call. A section that is absent comes back as a marker line, so the
    // comparison fails with something to read instead of following a null pointer.
    const auto gdi = [&] {
        const auto sections = splitSections(MPR_writeMapText(*map));
        const Section* sec = find(sections, "GDI");
        return sec ? sec->body : std::vector<std::string>{"(no section)"};
    };
    EXPECT_EQ(gdi(), (std::vector<std::string>{"IQ=2", "Credits=10"})) << "storing back what a field holds adds nothing";
    house_setSide(houses(), 0, 1);
    EXPECT_EQ(gdi(), (std::vector<std::string>{"IQ=2", "Credits=10", "Side=Nod"}));

    Structures& s = map_getStructures(*map);
    const int b = structure_getFree(s);
    structure_setOwner(s, b, 0);
    structure_setBase(s, b, 2);
    const auto body = gdi();
    // Stops here if the count is off, since the next checks index into the body: three key lines,
    // NodeCount and one node.
    ASSERT_EQ(body.size(), 5u);
    EXPECT_EQ(body[3], "NodeCount=1");
    // rfind from position 0 tests that the line begins with "000=". The rest depends on the
    // structure and is left open.
    EXPECT_EQ(body[4].rfind("000=", 0), 0u) << body[4];
}

// --- Houses named but not declared ------------------------------------------

using HouseUndeclared = HouseTest;

// The slot exists so that objects can refer to the house by index; being declared is a separate
// mark that decides whether it is listed. Asking again for a known name returns the same slot, so
// Spawn1 stays 0.
TEST_F(HouseUndeclared, TakesASlotButIsWrittenNowhere)
{
    const std::int16_t spawn = house_getNamedOrDeclare(*map, "Spawn1");
    const std::int16_t neutral = house_getNamedOrDeclare(*map, "Neutral");
    EXPECT_EQ(spawn, 0);
    EXPECT_EQ(neutral, 1);
    EXPECT_EQ(house_getNamedOrDeclare(*map, "Spawn1"), 0);
    EXPECT_EQ(house_getName(houses(), spawn), "Spawn1");
    EXPECT_EQ(house_isDeclared(houses(), spawn), 0);
    const auto out = saved();
    // save puts the [Houses] header in whatever the table holds, so the section is found and its
    // body is empty.
    EXPECT_TRUE(find(out, "Houses")->body.empty());
    EXPECT_FALSE(find(out, "Spawn1"));
    EXPECT_FALSE(find(out, "Neutral"));
}

TEST_F(HouseUndeclared, ItsSectionInTheFileIsWrittenBackWithItsOwnKeys)
{
    house_getNamedOrDeclare(*map, "Neutral");
    readSection("Neutral", {"Allies=Neutral,Special", "Color=Grey", "MaxBuilding=2"});
    // Neutral is its own ally through its slot. Special has none, so it shows up in the text only.
    EXPECT_EQ(house_isAlly(houses(), 0, 0), 1);
    const auto out = saved();
    EXPECT_TRUE(find(out, "Houses")->body.empty());
    ASSERT_TRUE(find(out, "Neutral"));
    EXPECT_EQ(find(out, "Neutral")->body,
              (std::vector<std::string>{"Allies=Neutral,Special", "Color=Grey", "MaxBuilding=2"}));
}

// Undeclared houses take their slots in the order of the lines that name
// them, and a save puts those lines in another order than the file had.
// Their sections must not follow the slots, or the next save would write
// them in another order again.
TEST_F(HouseUndeclared, SectionsKeepTheFileOrderWhateverTheSlotOrder)
{
    // The two runs swap the slots of Mutants and Spawn while the sections are read in one fixed
    // order, so any effect of the slots on the output would show as a difference.
    const std::vector<std::vector<std::string>> namingOrders = {{"Mutants", "Spawn"}, {"Spawn", "Mutants"}};
    std::vector<std::string> saves;
    for (const auto& names : namingOrders) {
        SCOPED_TRACE(names.front() + " named first");
        map_reset(*map);
        for (const auto& name : names)
            house_getNamedOrDeclare(*map, name);
        readSection("Spawn", {"Credits=6"});
        readSection("Mutants", {"Credits=5"});
        const std::string out = save();
        const auto spawn = out.find("\r\n[Spawn]\r\n");
        const auto mutants = out.find("\r\n[Mutants]\r\n");
        ASSERT_NE(spawn, std::string::npos);
        ASSERT_NE(mutants, std::string::npos);
        EXPECT_LT(spawn, mutants);
        saves.push_back(out);
    }
    // Equal to the byte, so the slot order leaves no trace elsewhere in the save either.
    EXPECT_EQ(saves[0], saves[1]);
}

TEST_F(HouseUndeclared, SectionsForBaseNodesOnlyDoNotFollowTheSlotOrder)
{
    // Ignores the slot it is given: a number in the text would differ between the two runs and
    // hide what is compared.
    const auto nodes = [](int, std::string& o) { o += "Nodes\r\n"; };
    const std::vector<std::vector<std::string>> namingOrders = {{"Spawn2", "Spawn1"}, {"Spawn1", "Spawn2"}};
    std::vector<std::string> saves;
    for (const auto& names : namingOrders) {
        SCOPED_TRACE(names.front() + " named first");
        map_reset(*map);
        house_readHousesLine(*map, "0=Nod");
        for (const auto& name : names)
            house_getNamedOrDeclare(*map, name);
        Structures& s = map_getStructures(*map);
        // Nod has slot 0 and the two spawns share 1 and 2 either way round. Making the structures
        // from the highest owner down keeps their order from producing the expected result by
        // chance.
        for (const std::int16_t owner : {std::int16_t(2), std::int16_t(1), std::int16_t(0)}) {
            const int b = structure_getFree(s);
            structure_setOwner(s, b, owner);
            structure_setBase(s, b, 1);
        }
        std::string out;
        house_writeSections(*map, out, nodes);
        // The declared house comes first and the undeclared ones follow by name. With no section
        // read there is no file order to go by, and the name is the same in both runs where the
        // slot is not.
        EXPECT_EQ(out, "\r\n[Nod]\r\nNodes\r\n\r\n[Spawn1]\r\nNodes\r\n\r\n[Spawn2]\r\nNodes\r\n");
        saves.push_back(out);
    }
    EXPECT_EQ(saves[0], saves[1]);
}

TEST_F(HouseUndeclared, GivingItSettingsDeclaresIt)
{
    house_readHousesLine(*map, "0=GDI");
    house_getNamedOrDeclare(*map, "Spawn3");
    house_setTechLevel(houses(), 1, 0); // the value it has: nothing changes
    EXPECT_EQ(house_isDeclared(houses(), 1), 0);
    // A value that differs marks the house as declared, which puts it on the list and gives it a
    // section.
    house_setTechLevel(houses(), 1, 7);
    EXPECT_EQ(house_isDeclared(houses(), 1), 1);
    const auto out = saved();
    EXPECT_EQ(find(out, "Houses")->body, (std::vector<std::string>{"0=GDI", "1=Spawn3"}));
    ASSERT_TRUE(find(out, "Spawn3"));
    // The ten keys of a house that had no section read; saved passes no callback, so no node lines
    // are added.
    EXPECT_EQ(find(out, "Spawn3")->body.size(), 10u);
}

TEST_F(HouseUndeclared, ObjectOwnersWithoutASlotKeepTheirName)
{
    for (int i = 0; i < kHouseSlots; ++i)
        house_readHousesLine(*map, std::to_string(i) + "=H" + std::to_string(i));
    const std::int16_t i = house_getNamedOrDeclare(*map, "Spawn9");
    EXPECT_EQ(i, kNoHouse);
    // Keeps a name only where the index alone could not give it back: with kNoHouse, "Spawn9"
    // would otherwise be written as "Neutral".
    const auto kept = house_keepName(houses(), i, "Spawn9");
    EXPECT_EQ(kept, "Spawn9");
    EXPECT_EQ(house_writeName(houses(), i, kept), "Spawn9");
    // A name that has its slot needs nothing kept; a changed owner writes
    // its house's name.
    EXPECT_EQ(house_keepName(houses(), 4, "H4"), std::nullopt);
    // Neutral needs no keeping, since that is what kNoHouse is written as.
    EXPECT_EQ(house_keepName(houses(), kNoHouse, "Neutral"), std::nullopt);
    // A real slot wins over a kept name, so an object given to another house does not go on
    // writing its old owner.
    EXPECT_EQ(house_writeName(houses(), 4, kept), "H4");
    EXPECT_EQ(house_writeName(houses(), kNoHouse, std::nullopt), "Neutral");
}

// --- Real files ---------------------------------------------------------------

using HouseRoundTrip = HouseTest;

// Every line of every settings and house section that was read comes back
// in the section of the same name; no section is written that the input did
// not have; writing what was written gives the same text.
void checkRoundTrip(const std::string& text, const std::set<std::string>& houseSections,
                    const std::string& first, const std::string& second)
{
    const auto in = splitSections(text);
    const auto out = splitSections(first);
    for (const auto& s : in) {
        // load takes in these sections only. Others in the text were never read, so they cannot be
        // expected back.
        const bool mine = s.name == "SpecialFlags" || s.name == "Basic" || s.name == "Lighting" ||
                          s.name == "Houses" || houseSections.count(s.name);
        if (!mine)
            continue;
        SCOPED_TRACE(s.name);
        const Section* o = find(out, s.name);
        ASSERT_TRUE(o);
        // A multiset, with matches taken out one by one, so a line that stands twice in the input
        // has to stand twice in the output. The order within the section is not compared here.
        std::multiset<std::string> have(o->body.begin(), o->body.end());
        for (const auto& line : s.body) {
            const auto it = have.find(line);
            EXPECT_NE(it, have.end()) << line;
            if (it != have.end())
                have.erase(it);
        }
    }
    // The settings sections are left out because save writes their headers even when the input has
    // none of them.
    for (const auto& s : out) {
        if (s.name == "SpecialFlags" || s.name == "Basic" || s.name == "Lighting" || s.name == "Houses")
            continue;
        EXPECT_TRUE(houseSections.count(s.name)) << "section written that was not read: " << s.name;
    }
    // `second` is the save made after reading `first` back. The first save may still differ from
    // the input, but a further one must change nothing.
    EXPECT_EQ(second, first);
}

TEST_F(HouseRoundTrip, FixturesFromRealMaps)
{
    for (const char* name : {"gdi5c_houses.ini", "ti_n5_houses.ini", "pain_settings.ini", "many_houses.ini"}) {
        SCOPED_TRACE(name);
        map_reset(*map);
        const std::string text = fixture(name);
        const auto houseSections = load(text);
        const std::string first = save();
        // The second save may draw only on the text of the first, not on anything left from the
        // fixture.
        map_reset(*map);
        load(first);
        checkRoundTrip(text, houseSections, first, save());
    }
}

TEST_F(HouseRoundTrip, TheListOrderOfARealMissionSurvives)
{
    // [Basic] names the player's house Nod before [Houses] lists GDI first.
    load(fixture("ti_n5_houses.ini"));
    EXPECT_EQ(house_getName(houses(), 0), "GDI");
    EXPECT_EQ(house_getName(houses(), 1), "Nod");
    // The player is Nod's index in the finished list. Had [Basic] given Nod a slot as soon as it
    // was read, Nod would be 0 and GDI 1.
    EXPECT_EQ(basic_getPlayer(map_getBasic(*map)), 1);
    EXPECT_EQ(house_getCredits(houses(), 2), text_to16(100000)); // GT: Credits=1000
    EXPECT_EQ(house_getKeptValue(houses(), 2, HouseKey::credits), "1000");
    EXPECT_EQ(house_getKeptValue(houses(), 6, HouseKey::side), "Neutral");
}

TEST_F(HouseRoundTrip, CorpusFiles)
{
    const std::filesystem::path dir = QUIB_CORPUS_DIR;
    // The corpus lies outside the test data and may not be there; the test is then skipped, not
    // failed.
    if (!std::filesystem::exists(dir))
        GTEST_SKIP() << "no corpus at " << dir;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".map" && entry.path().extension() != ".mpr")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        map_reset(*map);
        const std::string text = readFile(entry.path().string());
        const auto houseSections = load(text);
        const std::string first = save();
        map_reset(*map);
        load(first);
        checkRoundTrip(text, houseSections, first, save());
    }
    // A folder without a .map or .mpr file would otherwise pass with nothing checked. Extensions
    // are compared by case, so ".MAP" is passed over.
    EXPECT_GT(files, 0);
}

// A real map with 32 houses: every one is a slot that can be edited and own
// objects, and an edit of the thirtieth changes its own lines only.
TEST(HouseCorpus, ThirtyTwoHousesOfARealMapEditTheThirtieth)
{
    test::RecordingShell shell;
    TypeDatabase types;
    const std::string text = test::manyHousesMap(32);
    // An empty text would make everything below fail for a reason that has nothing to do with
    // houses.
    ASSERT_FALSE(text.empty());
    Document doc(types);
    auto map = map_create(types);
    MPR_readMapText(*map, text);
    // The document takes the map over and the local pointer is empty from here on, so later access
    // goes through doc.map().
    doc.replaceMap(std::move(map));
    const Houses& h = map_getHouses(doc.map());
    // Counted from 0, so 29 is the thirtieth house.
    const std::string name = test::manyHousesName(29);
    ASSERT_EQ(house_getNamed(h, name), 29);
    EXPECT_EQ(house_numExtra(h), 0);
    EXPECT_EQ(house_isAlly(h, 0, 29), 1) << "GDI's Allies line names it";
    // The baseline is a save of the unedited map, not the text that was read, so differences found
    // later come from the edits and not from the way the writer lays out a file.
    const std::string untouched = MPR_writeMapText(doc.map());

    ASSERT_TRUE(edit::setField(doc, RecordKind::House, 29, static_cast<int>(HouseField::Credits), std::int64_t{4200}));
    // The last argument picks the ally, here slot 0. Clearing it works in both directions, so
    // GDI's list changes as well.
    ASSERT_TRUE(edit::setField(doc, RecordKind::House, 29, static_cast<int>(HouseField::Allies), std::int64_t{0}, 0));
    ASSERT_TRUE(edit::placeObject(doc, edit::ObjectKind::Unit, {40, 40}, 0, 29));
    const std::string saved = MPR_writeMapText(doc.map());

    // A second map is filled from the saved text, so the checks see what a file would carry and
    // not what the document still holds in memory.
    auto again = map_create(types);
    MPR_readMapText(*again, saved);
    const Houses& back = map_getHouses(*again);
    EXPECT_EQ(house_getNamed(back, name), 29);
    EXPECT_EQ(house_getCredits(back, 29), 4200);
    EXPECT_EQ(house_isAlly(back, 29, 0), 0);
    EXPECT_EQ(house_isAlly(back, 0, 29), 0);
    EXPECT_EQ(house_isAlly(back, 0, 28), 1);
    const Units& u = map_getUnits(*again);
    int owned = 0;
    // Inactive records are passed over whatever owner they hold. The count of 1 also shows that
    // the house had no units before the edit.
    for (int i = 0; i < kUnitCapacity; ++i)
        owned += unit_isActive(u, i) && unit_getOwner(u, i) == 29;
    EXPECT_EQ(owned, 1);

    // Apart from the unit, only the lines of the two houses changed.
    const auto in = splitSections(untouched);
    const auto out = splitSections(saved);
    // Same number of sections in the same order: the edits may change lines but not add, drop or
    // move a section.
    ASSERT_EQ(in.size(), out.size());
    for (std::size_t k = 0; k < in.size(); ++k) {
        SCOPED_TRACE(in[k].name);
        EXPECT_EQ(out[k].name, in[k].name);
        // Three sections may differ: the edited house, GDI because the alliance is cleared on its
        // side too, and Units for the new unit.
        if (in[k].name != name && in[k].name != "GDI" && in[k].name != "Units")
            EXPECT_EQ(out[k].body, in[k].body);
    }
    const Section* edited = find(out, name);
    ASSERT_TRUE(edited);
    // 4200 in the field is 42 in the file, which counts in hundreds.
    EXPECT_NE(std::find(edited->body.begin(), edited->body.end(), "Credits=42"), edited->body.end());
    // With GDI gone, the house is left with itself as its only ally.
    EXPECT_NE(std::find(edited->body.begin(), edited->body.end(), "Allies=" + name), edited->body.end());
}

} // namespace
} // namespace quib
