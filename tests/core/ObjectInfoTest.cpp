#include "support/RecordingShell.h"

#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

using namespace quib;

namespace {

// Three buildings, two powerups, one of each other kind.
struct ObjectInfoTest : ::testing::Test {
    void SetUp() override
    {
        objectInfo_initialize();
        objectInfo_createBuildings(3);
        objectInfo_insertBuilding("One", 1, 1, "ONE", 0, 10, 10, 1);
        objectInfo_insertBuilding("Two", 2, 2, "TWO", 1, 20, 20, 2);
        objectInfo_insertBuilding("Three", 3, 2, "THREE", 3, 30, 30, 4);
        objectInfo_createPowerups(2);
        objectInfo_insertPowerup("Gun", 1, 1, "GUN", 2);
        objectInfo_insertPowerup("Gun again", 1, 1, "GUN", 1);
        objectInfo_createOverlay(3);
        objectInfo_insertOverlay(5, 1, 10, 11, 1, 2);
        objectInfo_insertOverlay(5, 2, 20, 21, 3, 4);
        objectInfo_insertOverlay(6, 3, 30, 31, 5, 6);
        objectInfo_createTriggerActions(1);
        objectInfo_insertTriggerAction("Act", 12, 3, {"a", "b", "c", "d", "e", "f", "g"});
        objectInfo_createAiTriggers(1);
        objectInfo_insertAiTrigger("Ai", 0x12345678);
    }
    void TearDown() override { objectInfo_deinitialize(); }
    test::RecordingShell shell;
};

} // namespace

TEST_F(ObjectInfoTest, IndicesOutsideTheTableGiveTheDefaults)
{
    for (int index : {-1, 3, 4, 32767}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(objectInfo_getBuildingName(index), "None");
        EXPECT_EQ(objectInfo_getBuildingShortName(index), "None");
        EXPECT_EQ(objectInfo_getBuildingWidth(index), 1);
        EXPECT_EQ(objectInfo_getBuildingHeight(index), 1);
        EXPECT_EQ(objectInfo_getBuildingPowerups(index), 0);
        EXPECT_EQ(objectInfo_getBuildingBitmap(index), nullptr);
        EXPECT_EQ(objectInfo_getAircraftWidth(index), 0);
        EXPECT_EQ(objectInfo_getAircraftHeight(index), 1);
        EXPECT_EQ(objectInfo_getMovieName(index), "No movie");
        EXPECT_EQ(objectInfo_getMovieShortName(index), "<none>");
        EXPECT_EQ(objectInfo_getThemeName(index), "No theme");
        EXPECT_EQ(objectInfo_getThemeShortName(index), "No theme");
        EXPECT_EQ(objectInfo_getColorName(index), "None");
        EXPECT_EQ(objectInfo_getTriggerEventID(index), -1);
        EXPECT_EQ(objectInfo_getTriggerEventKind(index), -1);
        EXPECT_EQ(objectInfo_getAiTriggerID(index), -1);
        EXPECT_EQ(objectInfo_getTriggerActionParam(index, 1), "None");
    }
    EXPECT_EQ(objectInfo_getPowerupPowerups(-1), 0);
    EXPECT_EQ(objectInfo_getPowerupName(-1), "None");
}

TEST_F(ObjectInfoTest, SearchesAnswerTheFirstMatchOrTheirNotFoundValue)
{
    EXPECT_EQ(objectInfo_getShortNamedBuilding("TWO"), 1);
    EXPECT_EQ(objectInfo_getShortNamedBuilding("FOUR"), 4);
    EXPECT_EQ(objectInfo_getShortNamedBuilding("two"), 4) << "case matters";
    EXPECT_EQ(objectInfo_getShortNamedPowerup("GUN"), 0) << "the first duplicate wins";
    EXPECT_EQ(objectInfo_getShortNamedPowerup("NOPE"), -1);
    EXPECT_EQ(objectInfo_getShortNamedUnit("ANY"), 1) << "an empty table answers 1";
    EXPECT_EQ(objectInfo_getNamedColor("Red"), 1);
}

TEST_F(ObjectInfoTest, IdSearchesCompareSixteenOrThirtyTwoBits)
{
    EXPECT_EQ(objectInfo_getIDdTriggerAction(12), 0);
    EXPECT_EQ(objectInfo_getIDdTriggerAction(0x7FFF000C), 0) << "only the low 16 bits count";
    EXPECT_EQ(objectInfo_getIDdTriggerAction(13), 2);
    EXPECT_EQ(objectInfo_getIDdAiTrigger(0x12345678), 0);
    EXPECT_EQ(objectInfo_getIDdAiTrigger(0x00005678), 2) << "all 32 bits count";
}

TEST_F(ObjectInfoTest, OverlayLookupsUseTheFirstEntryWithTheValue)
{
    EXPECT_EQ(objectInfo_getOverlayBitmapWidth(5), 10);
    EXPECT_EQ(objectInfo_getOverlayBitmapHotY(5), 2);
    EXPECT_EQ(objectInfo_getOverlayBitmapHeight(6), 31);
    EXPECT_EQ(objectInfo_getOverlayBitmapWidth(7), 0);
    EXPECT_EQ(objectInfo_getOverlayBitmap(7), nullptr);
    EXPECT_EQ(objectInfo_getOverlayBitmapWidth(5 + 65536), 10) << "values compare as 16 bits";
}

TEST_F(ObjectInfoTest, AFullTableSaysOopsAndAddsNothing)
{
    objectInfo_insertBuilding("Four", 1, 1, "FOUR", 0, 1, 1, 0);
    EXPECT_EQ(shell.errors, std::vector<std::string>{"OOPS! Tried to add too many buildings"});
    EXPECT_EQ(objectInfo_numBuildings(), 3);
    objectInfo_insertColor("Red");
    EXPECT_EQ(shell.errors.back(), "OOPS! Tried to add too many colors");
}

TEST_F(ObjectInfoTest, BeforeLoadingEverySearchFindsNothing)
{
    objectInfo_initialize();
    EXPECT_EQ(objectInfo_getShortNamedBuilding("ONE"), 1);
    EXPECT_EQ(objectInfo_getShortNamedPowerup("GUN"), -1);
    EXPECT_EQ(objectInfo_numBuildings(), 0);
}
