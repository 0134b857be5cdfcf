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
        objectInfo_createBuildings(types, 3);
        objectInfo_insertBuilding(types, "One", 1, 1, "ONE", 0, 10, 10, 1);
        objectInfo_insertBuilding(types, "Two", 2, 2, "TWO", 1, 20, 20, 2);
        objectInfo_insertBuilding(types, "Three", 3, 2, "THREE", 3, 30, 30, 4);
        objectInfo_createPowerups(types, 2);
        objectInfo_insertPowerup(types, "Gun", 1, 1, "GUN", 2);
        objectInfo_insertPowerup(types, "Gun again", 1, 1, "GUN", 1);
        objectInfo_createOverlay(types, 3);
        objectInfo_insertOverlay(types, 5, 1, 10, 11, 1, 2);
        objectInfo_insertOverlay(types, 5, 2, 20, 21, 3, 4);
        objectInfo_insertOverlay(types, 6, 3, 30, 31, 5, 6);
        objectInfo_createTriggerActions(types, 1);
        objectInfo_insertTriggerAction(types, "Act", 12, 3, {"a", "b", "c", "d", "e", "f", "g"});
        objectInfo_createAiTriggers(types, 1);
        objectInfo_insertAiTrigger(types, "Ai", 0x12345678);
    }
    void TearDown() override { types.clear(); }
    test::RecordingShell shell{types};
};

} // namespace

TEST_F(ObjectInfoTest, IndicesOutsideTheTableGiveTheDefaults)
{
    for (int index : {-1, 3, 4, 32767}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(objectInfo_getBuildingName(types, index), "None");
        EXPECT_EQ(objectInfo_getBuildingShortName(types, index), "None");
        EXPECT_EQ(objectInfo_getBuildingWidth(types, index), 1);
        EXPECT_EQ(objectInfo_getBuildingHeight(types, index), 1);
        EXPECT_EQ(objectInfo_getBuildingPowerups(types, index), 0);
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
    EXPECT_EQ(objectInfo_getShortNamedBuilding(types, "FOUR"), 4);
    EXPECT_EQ(objectInfo_getShortNamedBuilding(types, "two"), 4) << "case matters";
    EXPECT_EQ(objectInfo_getShortNamedPowerup(types, "GUN"), 0) << "the first duplicate wins";
    EXPECT_EQ(objectInfo_getShortNamedPowerup(types, "NOPE"), -1);
    EXPECT_EQ(objectInfo_getShortNamedUnit(types, "ANY"), 1) << "an empty table answers 1";
    EXPECT_EQ(objectInfo_getNamedColor(types, "Red"), 1);
}

TEST_F(ObjectInfoTest, IdSearchesCompareSixteenOrThirtyTwoBits)
{
    EXPECT_EQ(objectInfo_getIDdTriggerAction(types, 12), 0);
    EXPECT_EQ(objectInfo_getIDdTriggerAction(types, 0x7FFF000C), 0) << "only the low 16 bits count";
    EXPECT_EQ(objectInfo_getIDdTriggerAction(types, 13), 2);
    EXPECT_EQ(objectInfo_getIDdAiTrigger(types, 0x12345678), 0);
    EXPECT_EQ(objectInfo_getIDdAiTrigger(types, 0x00005678), 2) << "all 32 bits count";
}

TEST_F(ObjectInfoTest, OverlayLookupsUseTheFirstEntryWithTheValue)
{
    EXPECT_EQ(objectInfo_getOverlayBitmapWidth(types, 5), 10);
    EXPECT_EQ(objectInfo_getOverlayBitmapHotY(types, 5), 2);
    EXPECT_EQ(objectInfo_getOverlayBitmapHeight(types, 6), 31);
    EXPECT_EQ(objectInfo_getOverlayBitmapWidth(types, 7), 0);
    EXPECT_EQ(objectInfo_getOverlayBitmapWidth(types, 5 + 65536), 10) << "values compare as 16 bits";
}

TEST_F(ObjectInfoTest, AFullTableSaysOopsAndAddsNothing)
{
    objectInfo_insertBuilding(types, "Four", 1, 1, "FOUR", 0, 1, 1, 0);
    EXPECT_EQ(shell.errors, std::vector<std::string>{"OOPS! Tried to add too many buildings"});
    EXPECT_EQ(objectInfo_numBuildings(types), 3);
    objectInfo_insertColor(types, "Red");
    EXPECT_EQ(shell.errors.back(), "OOPS! Tried to add too many colors");
}

TEST_F(ObjectInfoTest, BeforeLoadingEverySearchFindsNothing)
{
    types.clear();
    EXPECT_EQ(objectInfo_getShortNamedBuilding(types, "ONE"), 1);
    EXPECT_EQ(objectInfo_getShortNamedPowerup(types, "GUN"), -1);
    EXPECT_EQ(objectInfo_numBuildings(types), 0);
}
