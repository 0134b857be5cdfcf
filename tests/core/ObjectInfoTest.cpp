/*
 * Fills small type tables with known rows and checks what lookups answer for good, missing and
 * out-of-range input, and what is reported when a table is full. A create call sets how many rows
 * a table takes and insert calls then fill it; getters go from a row to its data, searches from a
 * name or number to a row. The recording shell is attached to the same database and collects the
 * error texts. Tables the fixture does not create show how an empty table behaves.
 */
#include "support/RecordingShell.h"

#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

using namespace quib;

namespace {

// Three buildings, two powerups, one of each other kind.
struct ObjectInfoTest : ::testing::Test {
    TypeDatabase types;
    void SetUp() override
    {
        types.clear();
        // The size is exactly the number of rows inserted below, so the next insert finds the
        // table full.
        objectInfo_createBuildings(types, 3);
        objectInfo_insertBuilding(types, "One", 1, 1, "ONE", 0, 10, 10, 1);
        objectInfo_insertBuilding(types, "Two", 2, 2, "TWO", 1, 20, 20, 2);
        objectInfo_insertBuilding(types, "Three", 3, 2, "THREE", 3, 30, 30, 4);
        objectInfo_createPowerups(types, 2);
        objectInfo_insertPowerup(types, "Gun", 1, 1, "GUN", 2);
        // The same short name as the row before but another powerup count; the search must answer
        // row 0, not this one.
        objectInfo_insertPowerup(types, "Gun again", 1, 1, "GUN", 1);
        objectInfo_createOverlay(types, 3);
        // The first number is the value that lookups search for, not a row. It is 5 in two rows
        // whose other numbers all differ, so an answer shows which row it came from.
        objectInfo_insertOverlay(types, 5, 1, 10, 11, 1, 2);
        objectInfo_insertOverlay(types, 5, 2, 20, 21, 3, 4);
        objectInfo_insertOverlay(types, 6, 3, 30, 31, 5, 6);
        objectInfo_createTriggerActions(types, 1);
        objectInfo_insertTriggerAction(types, "Act", 12, 3, {"a", "b", "c", "d", "e", "f", "g"});
        objectInfo_createAiTriggers(types, 1);
        // Uses more than 16 bits, so that a search comparing only the low half can be told apart.
        objectInfo_insertAiTrigger(types, "Ai", 0x12345678);
    }
    void TearDown() override { types.clear(); }
    // Declared after `types`, which it is built from: members are constructed in order of
    // declaration.
    test::RecordingShell shell{types};
};

} // namespace

TEST_F(ObjectInfoTest, IndicesOutsideTheTableGiveTheDefaults)
{
    // Below the table, the first index past three buildings, the answer a failed building search
    // gives here, and a far larger one. Since 4 gets the defaults too, a failed search can be
    // passed straight to a getter.
    for (int index : {-1, 3, 4, 32767}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(objectInfo_getBuildingName(types, index), "None");
        EXPECT_EQ(objectInfo_getBuildingShortName(types, index), "None");
        EXPECT_EQ(objectInfo_getBuildingWidth(types, index), 1);
        EXPECT_EQ(objectInfo_getBuildingHeight(types, index), 1);
        EXPECT_EQ(objectInfo_getBuildingPowerups(types, index), 0);
        // The defaults belong to each getter, not to a common rule: a missing aircraft is 0 wide
        // and 1 high, a missing building 1 by 1.
        EXPECT_EQ(objectInfo_getAircraftWidth(types, index), 0);
        EXPECT_EQ(objectInfo_getAircraftHeight(types, index), 1);
        EXPECT_EQ(objectInfo_getMovieName(types, index), "No movie");
        EXPECT_EQ(objectInfo_getMovieShortName(types, index), "<none>");
        EXPECT_EQ(objectInfo_getThemeName(types, index), "No theme");
        EXPECT_EQ(objectInfo_getThemeShortName(types, index), "No theme");
        EXPECT_EQ(objectInfo_getColorName(types, index), "None");
        EXPECT_EQ(objectInfo_getTriggerEventID(types, index), -1);
        EXPECT_EQ(objectInfo_getTriggerEventKind(types, index), -1);
        EXPECT_EQ(objectInfo_getAiTriggerID(types, index), -1);
        EXPECT_EQ(objectInfo_getTriggerActionParam(types, index, 1), "None");
    }
    EXPECT_EQ(objectInfo_getPowerupPowerups(types, -1), 0);
    EXPECT_EQ(objectInfo_getPowerupName(types, -1), "None");
}

TEST_F(ObjectInfoTest, SearchesAnswerTheFirstMatchOrTheirNotFoundValue)
{
    EXPECT_EQ(objectInfo_getShortNamedBuilding(types, "TWO"), 1);
    // Not found is the number of rows plus one, here 3 + 1 = 4, so it moves with the size of the
    // table. Powerups answer -1 instead, and callers must know which kind they ask.
    EXPECT_EQ(objectInfo_getShortNamedBuilding(types, "FOUR"), 4);
    EXPECT_EQ(objectInfo_getShortNamedBuilding(types, "two"), 4) << "case matters";
    EXPECT_EQ(objectInfo_getShortNamedPowerup(types, "GUN"), 0) << "the first duplicate wins";
    EXPECT_EQ(objectInfo_getShortNamedPowerup(types, "NOPE"), -1);
    EXPECT_EQ(objectInfo_getShortNamedUnit(types, "ANY"), 1) << "an empty table answers 1";
    // No colors were created, so this is the same answer for an empty table, 0 + 1, and not a
    // match.
    EXPECT_EQ(objectInfo_getNamedColor(types, "Red"), 1);
}

TEST_F(ObjectInfoTest, IdSearchesCompareSixteenOrThirtyTwoBits)
{
    EXPECT_EQ(objectInfo_getIDdTriggerAction(types, 12), 0);
    // 0x7FFF000C has 0x000C, which is 12, in its low half and so matches the row.
    EXPECT_EQ(objectInfo_getIDdTriggerAction(types, 0x7FFF000C), 0) << "only the low 16 bits count";
    // The table has one row, so not found is 2.
    EXPECT_EQ(objectInfo_getIDdTriggerAction(types, 13), 2);
    EXPECT_EQ(objectInfo_getIDdAiTrigger(types, 0x12345678), 0);
    // The low halves are equal, 0x5678 in both; only the upper half tells the two apart.
    EXPECT_EQ(objectInfo_getIDdAiTrigger(types, 0x00005678), 2) << "all 32 bits count";
}

TEST_F(ObjectInfoTest, OverlayLookupsUseTheFirstEntryWithTheValue)
{
    // The first row with value 5 is 10 wide and the second 20.
    EXPECT_EQ(objectInfo_getOverlayBitmapWidth(types, 5), 10);
    EXPECT_EQ(objectInfo_getOverlayBitmapHotY(types, 5), 2);
    EXPECT_EQ(objectInfo_getOverlayBitmapHeight(types, 6), 31);
    // No row has the value 7, and the width is then 0.
    EXPECT_EQ(objectInfo_getOverlayBitmapWidth(types, 7), 0);
    // 65541 is 0x10005, whose low 16 bits are 5 again.
    EXPECT_EQ(objectInfo_getOverlayBitmapWidth(types, 5 + 65536), 10) << "values compare as 16 bits";
}

TEST_F(ObjectInfoTest, AFullTableSaysOopsAndAddsNothing)
{
    objectInfo_insertBuilding(types, "Four", 1, 1, "FOUR", 0, 1, 1, 0);
    EXPECT_EQ(shell.errors, std::vector<std::string>{"OOPS! Tried to add too many buildings"});
    EXPECT_EQ(objectInfo_numBuildings(types), 3);
    // The color table was never created and has room for nothing, so its very first insert is
    // already one too many.
    objectInfo_insertColor(types, "Red");
    EXPECT_EQ(shell.errors.back(), "OOPS! Tried to add too many colors");
}

// Every table says which it is when full: a table of one takes the first
// insert and reports the second with its own text, adding nothing.
TEST(ObjectInfoFullTables, EachTableHasItsOwnText)
{
    // Plain function pointers are enough, as the lambdas capture nothing. They are needed because
    // each insert function takes other arguments.
    struct Case {
        void (*create)(TypeDatabase&, int);
        void (*insert)(TypeDatabase&);
        ObjectTable table; // counted where it is an object type table
        const char* message;
    };
    // Marks the tables that are not object type tables; the row count is skipped for them.
    constexpr auto kNoCount = static_cast<ObjectTable>(-1);
    const Case cases[] = {
        {objectInfo_createBuildings, [](TypeDatabase& d) { objectInfo_insertBuilding(d, "B", 1, 1, "B", 0, 1, 1, 1); },
         ObjectTable::Buildings, "OOPS! Tried to add too many buildings"},
        {objectInfo_createPowerups, [](TypeDatabase& d) { objectInfo_insertPowerup(d, "P", 1, 1, "P", 0); }, ObjectTable::Powerups,
         "OOPS! Tried to add too many powerups"},
        {objectInfo_createAircraft,
         [](TypeDatabase& d) { objectInfo_insertAircraft(d, "A", 1, 1, "A", 0, 1, 1, 0, 0, 1); }, ObjectTable::Aircraft,
         "OOPS! Tried to add too many aircraft"},
        {objectInfo_createUnits, [](TypeDatabase& d) { objectInfo_insertUnit(d, "U", 1, 1, "U", 0, 1, 1, 0, 0, 1); },
         ObjectTable::Units, "OOPS! Tried to add too many units"},
        {objectInfo_createInfantry,
         [](TypeDatabase& d) { objectInfo_insertInfantry(d, "I", 1, 1, "I", 0, 1, 1, 0, 0, 1); }, ObjectTable::Infantry,
         "OOPS! Tried to add too many infantry"},
        {objectInfo_createTerrain, [](TypeDatabase& d) { objectInfo_insertTerrain(d, "T", 1, 1, "T", 0, 1, 1, 0, 0); },
         ObjectTable::Terrain, "OOPS! Tried to add too many terrain types"},
        {objectInfo_createOverlay, [](TypeDatabase& d) { objectInfo_insertOverlay(d, 1, 1, 1, 1, 0, 0); },
         ObjectTable::Overlay, "OOPS! Tried to add too many overlay types"},
        {objectInfo_createColors, [](TypeDatabase& d) { objectInfo_insertColor(d, "C"); }, kNoCount,
         "OOPS! Tried to add too many colors"},
        {objectInfo_createMovies, [](TypeDatabase& d) { objectInfo_insertMovie(d, "M", "M", 1); }, kNoCount,
         "OOPS! Tried to add too many movies"},
        {objectInfo_createThemes, [](TypeDatabase& d) { objectInfo_insertTheme(d, "S", "S", 1); }, kNoCount,
         "OOPS! Tried to add too many music scores"},
        {objectInfo_createActions, [](TypeDatabase& d) { objectInfo_insertAction(d, "A", "A"); }, kNoCount,
         "OOPS! Tried to add too many unit actions"},
        {objectInfo_createTriggerActions,
         [](TypeDatabase& d) { objectInfo_insertTriggerAction(d, "A", 1, 0, {"", "", "", "", "", "", ""}); }, kNoCount,
         "OOPS! Tried to add too many trigger actions"},
        {objectInfo_createTriggerEvents, [](TypeDatabase& d) { objectInfo_insertTriggerEvent(d, "E", 1, 0, "", ""); },
         kNoCount, "OOPS! Tried to add too many trigger events"},
        {objectInfo_createScriptActions, [](TypeDatabase& d) { objectInfo_insertScriptAction(d, "S", 1); }, kNoCount,
         "OOPS! Tried to add too many script actions"},
        {objectInfo_createAttackTargets, [](TypeDatabase& d) { objectInfo_insertAttackTarget(d, "T", 1); }, kNoCount,
         "OOPS! Tried to add too many attack targets"},
        {objectInfo_createAiTriggers, [](TypeDatabase& d) { objectInfo_insertAiTrigger(d, "A", 1); }, kNoCount,
         "OOPS! Tried to add too many ai triggers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A new database and shell for each case, so no rows or messages carry over from the one
        // before.
        TypeDatabase types;
        test::RecordingShell shell{types};
        c.create(types, 1);
        c.insert(types);
        // Checked between the two inserts: the message must come from the second, not from the one
        // that fits.
        EXPECT_TRUE(shell.errors.empty());
        c.insert(types);
        EXPECT_EQ(shell.errors, std::vector<std::string>{c.message});
        if (c.table != kNoCount)
            EXPECT_EQ(objectInfo_types(types, c.table).size(), 1u);
    }
}

TEST_F(ObjectInfoTest, BeforeLoadingEverySearchFindsNothing)
{
    // Undoes what SetUp filled in, so names that were there a moment ago must no longer be found.
    types.clear();
    // Row 0 before the clear; now 1, the answer of an empty table.
    EXPECT_EQ(objectInfo_getShortNamedBuilding(types, "ONE"), 1);
    EXPECT_EQ(objectInfo_getShortNamedPowerup(types, "GUN"), -1);
    EXPECT_EQ(objectInfo_numBuildings(types), 0);
}
