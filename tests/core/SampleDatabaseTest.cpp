// The shipped data/Quib.inf: its form, and that it gives the editor what the
// editor relies on (pavement, upgrades that fit, every overlay value the
// painting tools write, every trigger parameter kind, names that survive a
// scenario file round trip).
#include "support/RecordingShell.h"
#include "support/TempDir.h"

#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace quib;

namespace {

// Checks the type database in the source tree in two ways. One test reads its raw bytes and judges
// line ends and section layout. The others use the fixture, which loads the file into a fresh
// TypeDatabase before each test and then asks it through the objectInfo functions. Most of those
// checks walk a table by index, look an entry up again by its name or ID and expect the same
// index, which shows that names and IDs are unique as well as findable.
const char* const kSamplePath = QUIB_SOURCE_DIR "/data/Quib.inf";

struct SampleDatabase : ::testing::Test {
    TypeDatabase types;
    void SetUp() override
    {
        types.clear();
        INF_loadInformationFrom(types, kSamplePath);
    }
    void TearDown() override { types.clear(); }
    // Built together with the fixture, so it is in place before SetUp() loads the file and can
    // record what the loading reports. It refers to `types`, which is declared above it and
    // therefore built earlier and destroyed later.
    test::RecordingShell shell{types};
};

// The lines of the file, without their CR LF.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t p = 0;
    while (p < text.size()) {
        // For "a\r\n\r\nb" the first turn finds the line end at 1 and stores "a", the second finds
        // it at 3 and stores an empty line, and the third finds none and stores "b". A line end at
        // the very end of the text adds no empty line after it.
        const std::size_t e = text.find("\r\n", p);
        out.push_back(text.substr(p, e == std::string::npos ? std::string::npos : e - p));
        p = e == std::string::npos ? text.size() : e + 2;
    }
    return out;
}

} // namespace

TEST(SampleDatabaseFile, EveryLineEndsWithCrLfAndEverySectionFollowsAnEmptyLine)
{
    const std::string text = test::readFile(kSamplePath);
    ASSERT_FALSE(text.empty());
    // Without two bytes the subtraction below would wrap around, as size() is unsigned.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last line ends with CR LF too";
    // The pair is checked from both sides, since a lone LF and a lone CR are different mistakes.
    // The tests for i > 0 and i + 1 < size() come first, so that no byte outside the text is read.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
        }
        if (text[i] == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }

    const auto ls = lines(text);
    ASSERT_FALSE(ls.empty());
    EXPECT_EQ(ls.front().substr(0, 1), ";") << "the file opens with its comment block";
    int headers = 0;
    for (std::size_t i = 0; i < ls.size(); ++i) {
        if (ls[i].empty() || ls[i][0] != '[')
            continue;
        ++headers;
        // Above a header only comments may stand before the empty line that
        // ends the previous section; otherwise the header would be read as
        // one more entry of that section.
        std::size_t j = i;
        while (j > 0 && !ls[j - 1].empty() && ls[j - 1][0] == ';')
            --j;
        ASSERT_TRUE(j > 0 && ls[j - 1].empty()) << "no empty line before " << ls[i];
        EXPECT_NE(ls[i].back(), ' ') << ls[i];
    }
    EXPECT_EQ(headers, 16);
}

TEST_F(SampleDatabase, LoadsAllSixteenSectionsSilently)
{
    // Comparing with an empty list, instead of asking for its size, makes a failure print the
    // recorded messages themselves.
    EXPECT_EQ(shell.errors, std::vector<std::string>{}) << "no unrecognised section, no OOPS";
    EXPECT_EQ(shell.crashes, std::vector<std::string>{});
    const std::pair<const char*, std::function<int(const TypeDatabase&)>> counts[] = {
        {"Buildings", objectInfo_numBuildings},
        {"Powerups", objectInfo_numPowerups},
        {"Aircraft", objectInfo_numAircraft},
        {"Units", objectInfo_numUnits},
        {"Infantry", objectInfo_numInfantry},
        {"Terrain", objectInfo_numTerrain},
        {"Overlay", objectInfo_numOverlay},
        {"Colors", objectInfo_numColors},
        {"Movies", objectInfo_numMovies},
        {"Themes", objectInfo_numThemes},
        {"Unit actions", objectInfo_numActions},
        {"Trigger actions", objectInfo_numTriggerActions},
        {"Trigger events", objectInfo_numTriggerEvents},
        {"Script actions", objectInfo_numScriptActions},
        {"Attack targets", objectInfo_numAttackTargets},
        {"AITriggerTypes", objectInfo_numAiTriggers},
    };
    for (const auto& [name, count] : counts)
        EXPECT_GT(count(types), 0) << name;
    EXPECT_GE(objectInfo_numBuildings(types), 24);
}

TEST_F(SampleDatabase, ObjectTypesAreCompleteAndTheirPicturesHoldTheirCells)
{
    struct Kind {
        ObjectTable table;
        const char* name;
        bool hasOwner;
    };
    const Kind kinds[] = {{ObjectTable::Buildings, "building", true},
                          {ObjectTable::Units, "unit", true},
                          {ObjectTable::Infantry, "infantry", true},
                          {ObjectTable::Aircraft, "aircraft", true},
                          {ObjectTable::Terrain, "terrain", false}};
    for (const Kind& k : kinds) {
        // These sets start anew for each table, so a short name has to be unique within its own
        // table and may occur again in another.
        std::set<std::string> shortNames;
        std::set<int> paletteBits;
        bool inTwoPalettes = false;
        for (const ObjectType& t : objectInfo_types(types, k.table)) {
            SCOPED_TRACE(std::string(k.name) + " " + t.shortName);
            // A line that does not match its pattern leaves fields empty.
            EXPECT_FALSE(t.name.empty());
            EXPECT_TRUE(shortNames.insert(t.shortName).second) << "short name listed twice";
            // The checks from here to the height stop the test, because the geometry below means
            // nothing for an entry with empty fields.
            ASSERT_FALSE(t.shortName.empty());
            ASSERT_GE(t.width, 1);
            ASSERT_GE(t.height, 1);
            const int w = t.width, h = t.height, bw = t.bitmapWidth, bh = t.bitmapHeight;
            if (k.table == ObjectTable::Buildings) {
                // Placed by its bottom-left corner: the picture spans the
                // footprint from its left to its right corner.
                EXPECT_EQ(bw, 24 * (w + h));
                // A cell is a diamond 48 wide and 24 high, so a footprint of w by h cells spans 24
                // * (w + h) by 12 * (w + h). For 2 by 3 that is a width of exactly 120 and a
                // height of at least 60; the picture may be taller, since a building rises above
                // its ground.
                EXPECT_GE(bh, 12 * (w + h));
            } else if (k.table == ObjectTable::Terrain) {
                // The footprint hangs from the hot spot's cell.
                EXPECT_GE(t.hotX - 24 * w, 0);
                // The hot spot is the centre of the topmost cell. From there the footprint reaches
                // 24 * w to the left and 24 * h to the right, and from 12 above it 12 * (w + h)
                // down. A type of 1 by 2 cells with its hot spot at 24,12 thus needs a picture of
                // at least 72 by 36.
                EXPECT_LE(t.hotX + 24 * h, bw);
                EXPECT_GE(t.hotY - 12, 0);
                EXPECT_LE(t.hotY - 12 + 12 * (w + h), bh);
            } else {
                EXPECT_TRUE(t.hotX > 0 && t.hotX < bw && t.hotY > 0 && t.hotY < bh) << "hot spot off the picture";
            }
            if (k.hasOwner) {
                // The owner is a set of the bits 1, 2 and 4, one for each palette. The range 1 to
                // 7 therefore means at least one palette and no unknown bit.
                EXPECT_TRUE(t.owner >= 1 && t.owner <= 7) << "owner " << t.owner;
                for (int bit : {1, 2, 4})
                    if (t.owner & bit)
                        paletteBits.insert(bit);
                // owner & (owner - 1) clears the lowest bit that is set, so something remains only
                // when there were two or more: 6 & 5 gives 4, while 4 & 3 gives 0.
                inTwoPalettes = inTwoPalettes || (t.owner & (t.owner - 1)) != 0;
            }
        }
        if (k.hasOwner) {
            EXPECT_EQ(paletteBits, (std::set<int>{1, 2, 4})) << "every palette of " << k.name << " has types";
            EXPECT_TRUE(inTwoPalettes) << "some " << k.name << " type is offered by two palettes";
        }
    }

    std::set<std::pair<int, int>> footprints;
    for (const ObjectType& t : objectInfo_types(types, ObjectTable::Buildings))
        footprints.insert({t.width, t.height});
    for (const auto& fp : {std::pair{1, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}, {4, 4}})
        EXPECT_TRUE(footprints.count(fp)) << fp.first << "x" << fp.second;

    const int pave = objectInfo_getShortNamedBuilding(types, "GAPAVE");
    // An index below the number of buildings is what counts as found. The test stops otherwise, as
    // the two size queries below need a valid index.
    ASSERT_LT(pave, objectInfo_numBuildings(types)) << "the pavement type is drawn before the overlay";
    EXPECT_EQ(objectInfo_getBuildingWidth(types, pave), 1);
    EXPECT_EQ(objectInfo_getBuildingHeight(types, pave), 1);
}

TEST_F(SampleDatabase, EveryPowerupFitsABuildingWithUpgradeSlots)
{
    std::map<int, int> fitting;  // building index -> powerups for it
    for (int i = 0; i < objectInfo_numPowerups(types); ++i) {
        const int b = objectInfo_getPowerupPowerups(types, i);
        // Has to stop the test, because b is used as a building index in the lines that follow.
        ASSERT_TRUE(b >= 0 && b < objectInfo_numBuildings(types)) << objectInfo_getPowerupShortName(types, i);
        EXPECT_GT(objectInfo_getBuildingPowerups(types, b), 0) << objectInfo_getPowerupShortName(types, i) << " fits "
                                                        << objectInfo_getBuildingShortName(types, b);
        ++fitting[b];
        // If two powerups shared a short name, the lookup could give back just one of their
        // indexes, and the other one would fail here.
        EXPECT_EQ(objectInfo_getShortNamedPowerup(types, objectInfo_getPowerupShortName(types, i)), i) << "unique short name";
    }
    std::set<int> slotCounts;
    for (int b = 0; b < objectInfo_numBuildings(types); ++b) {
        const int slots = objectInfo_getBuildingPowerups(types, b);
        if (slots == 0)
            continue;
        slotCounts.insert(slots);
        // A building with 3 slots needs at least 3 powerups made for it. One without any gets a 0
        // from the map's operator[] and fails.
        EXPECT_GE(fitting[b], slots) << objectInfo_getBuildingShortName(types, b) << ": every slot can be filled";
    }
    EXPECT_EQ(slotCounts, (std::set<int>{1, 2, 3}));
}

TEST_F(SampleDatabase, EveryOverlayValueThePaintingToolsWriteHasAPictureAroundItsCell)
{
    // Walls, crystals, track, entrances, boxes, the three resource sets,
    // veins, veinhole monster and dummy, desert and normal rocks.
    const std::pair<int, int> painted[] = {{0, 0},     {2, 2},     {26, 26},   {27, 38},   {39, 50},
                                           {55, 58},   {61, 73},   {102, 121}, {126, 126}, {127, 146},
                                           {147, 166}, {167, 167}, {168, 177}, {178, 178}};
    // Both ends of a range belong to it, so a pair such as 2,2 stands for a single value.
    for (const auto& [first, last] : painted)
        for (int v = first; v <= last; ++v) {
            SCOPED_TRACE("overlay value " + std::to_string(v));
            const int bw = objectInfo_getOverlayBitmapWidth(types, v), bh = objectInfo_getOverlayBitmapHeight(types, v);
            const int hx = objectInfo_getOverlayBitmapHotX(types, v), hy = objectInfo_getOverlayBitmapHotY(types, v);
            // A value without an entry shows up as a picture of width 0. Stopping here names the
            // missing value instead of complaining about its hot spot.
            ASSERT_GT(bw, 0) << "no entry";
            // Half a cell is 24 wide and 12 high, and that much room is needed on all four sides
            // of the hot spot. A picture of 48 by 24 with its hot spot at 24,12 just passes.
            EXPECT_TRUE(hx >= 24 && bw - hx >= 24 && hy >= 12 && bh - hy >= 12) << "cell diamond off the picture";
        }
    std::set<int> values;
    for (const ObjectType& t : objectInfo_types(types, ObjectTable::Overlay))
        EXPECT_TRUE(values.insert(t.value).second) << "value " << t.value << " listed twice";
}

TEST_F(SampleDatabase, TriggerKindsCoverEveryParameterChoiceAndCaptionsAreComplete)
{
    std::set<int> actionKinds, eventKinds;
    for (int i = 0; i < objectInfo_numTriggerActions(types); ++i) {
        SCOPED_TRACE(objectInfo_getTriggerActionName(types, i));
        actionKinds.insert(objectInfo_getTriggerActionKind(types, i));
        for (int n = 1; n <= 7; ++n)
            EXPECT_FALSE(objectInfo_getTriggerActionParam(types, i, n).empty()) << "caption " << n;
        // The ID is not the index: looking an entry up by its ID has to lead back to the place it
        // came from, and a second entry with the same ID could not.
        EXPECT_EQ(objectInfo_getIDdTriggerAction(types, objectInfo_getTriggerActionID(types, i)), i) << "ID listed twice";
    }
    for (int i = 0; i < objectInfo_numTriggerEvents(types); ++i) {
        SCOPED_TRACE(objectInfo_getTriggerEventName(types, i));
        eventKinds.insert(objectInfo_getTriggerEventKind(types, i));
        EXPECT_FALSE(objectInfo_getTriggerEventParam(types, i, 2).empty());
        EXPECT_EQ(objectInfo_getIDdTriggerEvent(types, objectInfo_getTriggerEventID(types, i)), i) << "ID listed twice";
    }
    // Actions and events are judged apart, so a kind that one table lacks is not covered by the
    // other. Besides 1 to 5, each needs at least one kind outside that range.
    for (const std::set<int>* kinds : {&actionKinds, &eventKinds}) {
        for (int kind = 1; kind <= 5; ++kind)
            EXPECT_TRUE(kinds->count(kind)) << "kind " << kind;
        EXPECT_TRUE(std::any_of(kinds->begin(), kinds->end(), [](int k) { return k < 1 || k > 5; }))
            << "a plain-number kind";
    }
    // The scenario file keeps the second parameter of these action types as
    // a team type ID, so the trigger window must offer team types for them
    // (12 and 22 hold a trigger ID instead).
    for (int type : {4, 7, 80}) {
        const int i = objectInfo_getIDdTriggerAction(types, type);
        // Guards the query below: for an ID that is not in the table there is no valid index to
        // ask with.
        ASSERT_LT(i, objectInfo_numTriggerActions(types)) << "action type " << type;
        EXPECT_EQ(objectInfo_getTriggerActionKind(types, i), 2) << "action type " << type;
    }
    for (int i = 0; i < objectInfo_numScriptActions(types); ++i)
        EXPECT_EQ(objectInfo_getIDdScriptAction(types, objectInfo_getScriptActionID(types, i)), i) << objectInfo_getScriptActionName(types, i);
}

TEST_F(SampleDatabase, NamesSurviveAScenarioFileRoundTrip)
{
    // Each name is found again by the lookup the map reader uses.
    for (int i = 0; i < objectInfo_numMovies(types); ++i) {
        const std::string s = objectInfo_getMovieShortName(types, i);
        EXPECT_EQ(objectInfo_getShortNamedMovie(types, s), i) << s;
        // [Basic] reads a movie name as letters, digits, '.', '_' and spaces.
        EXPECT_EQ(s.find_first_of("<>"), std::string::npos) << s;
    }
    for (int i = 0; i < objectInfo_numThemes(types); ++i)
        EXPECT_EQ(objectInfo_getShortNamedTheme(types, objectInfo_getThemeShortName(types, i)), i);
    for (int i = 0; i < objectInfo_numColors(types); ++i) {
        const std::string c = objectInfo_getColorName(types, i);
        // Uniqueness comes with this check, because two colors of the same name could not both be
        // found at their own index.
        EXPECT_EQ(objectInfo_getNamedColor(types, c), i) << c;
        // A house section's value stops at the first other character.
        EXPECT_EQ(c.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 _"),
                  std::string::npos) << c;
    }
    // Gathered during the loop, so that the missions named below it can be looked for in the whole
    // table, wherever they stand.
    std::set<std::string> missions;
    for (int i = 0; i < objectInfo_numActions(types); ++i) {
        const std::string a = objectInfo_getActionShortName(types, i);
        EXPECT_EQ(objectInfo_getShortNamedAction(types, a), i) << a;
        // Object lines are split at commas.
        EXPECT_EQ(a.find(','), std::string::npos) << a;
        missions.insert(a);
    }
    for (const char* m : {"Guard", "Area Guard", "Sleep", "Hunt"})
        EXPECT_TRUE(missions.count(m)) << m;

    bool highBit = false;
    for (int i = 0; i < objectInfo_numAiTriggers(types); ++i) {
        // The ID is a signed 32-bit number, so one whose first hexadecimal digit is 8 or higher
        // turns out negative: F0000000 becomes -268435456. That is what the test for id < 0 relies
        // on.
        const std::int32_t id = objectInfo_getAiTriggerID(types, i);
        EXPECT_EQ(objectInfo_getIDdAiTrigger(types, id), i) << objectInfo_getAiTriggerName(types, i);
        highBit = highBit || id < 0;
    }
    EXPECT_TRUE(highBit) << "an AI trigger type ID beginning with F keeps all 32 bits";
}
