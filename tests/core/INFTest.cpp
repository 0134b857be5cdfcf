/*
 * Writes small type databases to a temporary file, loads them with INF_loadInformationFrom and
 * reads the resulting tables back through the objectInfo_ getters. A test's text goes through the
 * fixture's load, which empties the tables first, so one test can load several databases in turn.
 * Messages are collected by the recording shell and pile up until a test clears them. In this
 * format an empty line ends a section, and the expected indexes are zero-based line positions
 * within a section, except for overlays, whose line states its own index in hexadecimal.
 */
#include "support/RecordingShell.h"
#include "support/TempDir.h"

#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quib;

namespace {

// Loads `text` as a type database and keeps the recorded messages.
struct INFTest : ::testing::Test {
    // Stands before shell because members are initialised in declaration order and shell is
    // constructed from it.
    TypeDatabase types;
    // Returns the loader's own result, which is false when the database holds no entries. The
    // tables are cleared here but shell.errors is not, so a test that counts messages over several
    // loads has to clear them itself.
    bool load(std::string_view text, std::string_view name = "Quib.inf")
    {
        const auto path = dir.file(name);
        test::writeFile(path, text);
        types.clear();
        return INF_loadInformationFrom(types, path.string());
    }
    void TearDown() override { types.clear(); }
    test::RecordingShell shell{types};
    test::TempDir dir;
};

} // namespace

// Comment lines take no index: Blue is colour 1 although a comment stands between it and Red. The
// empty line straight after [Movies] closes that section with no entries.
TEST_F(INFTest, CommentsEmptySectionsAndRepeatsCountAsTheLoaderSays)
{
    load("; first line\r\n"
         "[Colors]\r\nRed\r\n; a comment between entries\r\nBlue\r\n\r\n"
         "[Movies]\r\n\r\n"
         "[Themes]\r\nOld, 1 OLD\r\n\r\n"
         "[Themes]\r\nFirst, 1 FIRST\r\nSecond, 2 SECOND TUNE\r\n\r\n");
    EXPECT_TRUE(shell.errors.empty());
    EXPECT_EQ(objectInfo_numColors(types), 2);
    EXPECT_EQ(objectInfo_getColorName(types, 1), "Blue");
    EXPECT_EQ(objectInfo_numMovies(types), 0);
    ASSERT_EQ(objectInfo_numThemes(types), 2) << "a repeated section replaces the first";
    EXPECT_EQ(objectInfo_getThemeShortName(types, 1), "SECOND TUNE");
    // A short name that is not found gives an index past the table, not -1: with two themes held
    // the answer is 3, while the valid indexes are 0 and 1.
    EXPECT_EQ(objectInfo_getShortNamedTheme(types, "OLD"), 3);
    EXPECT_EQ(objectInfo_numBuildings(types), 0);
}

TEST_F(INFTest, UnrecognisedSectionIsReportedByNameAndItsLinesIgnored)
{
    // The message names the database by the path it was loaded from.
    load("[colors]\r\nRed\r\n\r\n[Colors]\r\nGreen\r\n\r\n", "other types.inf");
    // Section names are matched with their case, so [colors] is a different name from [Colors].
    // Only the header is reported; the Red line below it adds no message and no colour, which
    // leaves Green at index 0.
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_EQ(shell.errors[0], "\"" + dir.file("other types.inf").string() +
                                   "\" contains a section ( [colors] ) which is not recognized.\n\nThis is a "
                                   "minor problem, which probably won't affect editing, but you should contact the "
                                   "author about it.");
    ASSERT_EQ(objectInfo_numColors(types), 1);
    EXPECT_EQ(objectInfo_getColorName(types, 0), "Green");
}

TEST_F(INFTest, EveryEntryFormReadsItsFields)
{
    // The name runs up to the first comma, so it may contain spaces; the order of the fields after
    // it differs by section. For the building, 3 is the owner, 2 and 3 are width and height, and
    // after GAPOWR come 2 powerups and a 96 by 80 bitmap. A terrain line has its short name before
    // the sizes.
    load("[Buildings]\r\nPower Plant, 3 2 3 9 9 9 GAPOWR 2 96 80\r\n\r\n"
         "[Units]\r\nTank, 1 0 HTNK 40 30 20 18\r\n\r\n"
         "[Terrain]\r\nBig Tree, TREE01 2 2 48 60 24 50\r\n\r\n"
         "[Overlay]\r\n1A 0A 48 24 24 12\r\n\r\n"
         "[Movies]\r\nIntro, <INTRO_1> 7\r\n\r\n"
         "[Unit actions]\r\nArea guard, Area Guard\r\n\r\n"
         "[Trigger actions]\r\nReinforce, 7, 2, Team, b, c, d, e, f, Waypoint g\r\n\r\n"
         "[Trigger events]\r\nEntered, 1, 1, House, Other thing\r\n\r\n"
         "[Script actions]\r\nMove, 3\r\n\r\n"
         "[AITriggerTypes]\r\nF0000001=Global attack, with comma\r\n\r\n");
    EXPECT_TRUE(shell.errors.empty());
    EXPECT_EQ(objectInfo_getBuildingName(types, 0), "Power Plant");
    EXPECT_EQ(objectInfo_getBuildingShortName(types, 0), "GAPOWR");
    EXPECT_EQ(objectInfo_getBuildingOwner(types, 0), 3);
    EXPECT_EQ(objectInfo_getBuildingWidth(types, 0), 2);
    EXPECT_EQ(objectInfo_getBuildingHeight(types, 0), 3);
    EXPECT_EQ(objectInfo_getBuildingPowerups(types, 0), 2);
    EXPECT_EQ(objectInfo_getBuildingBitmapWidth(types, 0), 96);
    EXPECT_EQ(objectInfo_getBuildingBitmapHeight(types, 0), 80);
    EXPECT_EQ(objectInfo_getUnitWidth(types, 0), 1);
    EXPECT_EQ(objectInfo_getUnitBitmapHotX(types, 0), 20);
    EXPECT_EQ(objectInfo_getUnitBitmapHotY(types, 0), 18);
    EXPECT_EQ(objectInfo_getTerrainWidth(types, 0), 2);
    EXPECT_EQ(objectInfo_getTerrainBitmapHotY(types, 0), 50);
    // Overlays are addressed by the hexadecimal number that opens the line, here 1A, and not by
    // the line's position in the section, which would be 0.
    EXPECT_EQ(objectInfo_getOverlayBitmapWidth(types, 0x1A), 48);
    EXPECT_EQ(objectInfo_getMovieShortName(types, 0), "<INTRO_1>");
    EXPECT_EQ(objectInfo_getActionShortName(types, 0), "Area Guard");
    EXPECT_EQ(objectInfo_getTriggerActionID(types, 0), 7);
    EXPECT_EQ(objectInfo_getTriggerActionKind(types, 0), 2);
    // Parameters count from 1 and follow the id and the kind: Team is 1, b is 2, and so on up to
    // Waypoint g, which is 7.
    EXPECT_EQ(objectInfo_getTriggerActionParam(types, 0, 1), "Team");
    EXPECT_EQ(objectInfo_getTriggerActionParam(types, 0, 7), "Waypoint g");
    EXPECT_EQ(objectInfo_getTriggerEventParam(types, 0, 2), "Other thing");
    EXPECT_EQ(objectInfo_getScriptActionID(types, 0), 3);
    // The id is hexadecimal and fills the whole signed 32-bit value, so F0000001 reads as
    // -268435455. The line is split at the equals sign, which is why the comma stays in the name.
    EXPECT_EQ(objectInfo_getAiTriggerID(types, 0), static_cast<std::int32_t>(0xF0000001u)) << "all 32 bits, negative";
    EXPECT_EQ(objectInfo_getAiTriggerName(types, 0), "Global attack, with comma");
}

TEST_F(INFTest, BitmapPathsFollowTheShortNameAndPictureNumber)
{
    load("[Buildings]\r\nPave, 1 1 1 0 0 0 GAPAVE 0 48 24\r\n\r\n"
         "[Overlay]\r\n10 A 48 24 24 12\r\n11 A 48 24 24 12\r\n\r\n");
    // Overlays 10 and 11 share picture A, so the same two paths are expected twice. The picture
    // number is written as two hexadecimal digits, which turns A into 0A.
    const std::vector<std::string> expected = {
        "gfx/buildings/GAPAVE.bmp", "gfx/buildings/GAPAVEMASK.bmp", "gfx/buildings/GAPAVEICON.bmp",
        "gfx/overlay/0A.bmp",       "gfx/overlay/0AMASK.bmp",       "gfx/overlay/0A.bmp",
        "gfx/overlay/0AMASK.bmp"};
    // The database loads no pictures; it names the files the render layer reads.
    std::vector<std::string> paths;
    for (const ObjectType& t : objectInfo_types(types, ObjectTable::Buildings))
        for (BitmapRole role : {BitmapRole::Picture, BitmapRole::Mask, BitmapRole::Icon})
            paths.push_back(objectInfo_bitmapPath(ObjectTable::Buildings, t.shortName, role));
    // Overlay lines carry no short name, so the path is built from the picture number. The walk
    // yields just the two loaded entries, although their indexes start at 0x10.
    for (const ObjectType& t : objectInfo_types(types, ObjectTable::Overlay))
        for (BitmapRole role : {BitmapRole::Picture, BitmapRole::Mask})
            paths.push_back(objectInfo_overlayBitmapPath(t.picture, role));
    EXPECT_EQ(paths, expected);
}

TEST_F(INFTest, PowerupsFindTheirBuildingOnlyWhenItCameFirst)
{
    const std::string buildings = "[Buildings]\r\nA, 1 1 1 0 0 0 AAA 1 1 1\r\nB, 1 1 1 0 0 0 BBB 1 1 1\r\n"
                                  "C, 1 1 1 0 0 0 CCC 3 1 1\r\n\r\n";
    const std::string powerups = "[Powerups]\r\nGun, 0 0 0 GUN CCC\r\n\r\n";
    // The last word of the powerup line is a building's short name, looked up while the line is
    // read. CCC is the third building, so the stored index is 2.
    load(buildings + powerups);
    EXPECT_EQ(objectInfo_getPowerupPowerups(types, 0), 2);
    // With the sections swapped the lookup meets an empty table and stores 0 + 1 = 1. Loading the
    // buildings afterwards does not resolve it again.
    load(powerups + buildings);
    EXPECT_EQ(objectInfo_getPowerupPowerups(types, 0), 1) << "the empty building table answers capacity + 1";
    // 1 + 3 = 4 lies past the three buildings (0 to 2), and the name getter answers such an index
    // with "None".
    EXPECT_EQ(objectInfo_getBuildingName(types, objectInfo_getPowerupPowerups(types, 0) + 3), "None");
    // A building line whose short name did not parse must not catch a
    // powerup line without a building name.
    load("[Buildings]\r\nBroken, 1 1 1\r\n\r\n[Powerups]\r\nGun, 0 0 0 GUN\r\n\r\n");
    // One building is held, so a miss gives 1 + 1 = 2. A result of 0 would mean that the two empty
    // names had matched each other.
    EXPECT_EQ(objectInfo_getPowerupPowerups(types, 0), 2);
}

TEST_F(INFTest, MalformedAndUnterminatedLinesStayOnTheirOwnLine)
{
    // The first building line lacks its comma; formatted input would run on
    // into the next line. The file ends without CR LF.
    load("[Buildings]\r\nNo comma here\r\nGood, 1 2 2 0 0 0 GOOD 0 10 10\r\n\r\n[Colors]\r\nRed\r\nLast");
    ASSERT_EQ(objectInfo_numBuildings(types), 2) << "a malformed line still keeps the index of the line after it";
    // The line without a comma takes slot 0 with an empty short name, so GOOD stays at 1, its
    // position in the section.
    EXPECT_EQ(objectInfo_getBuildingShortName(types, 0), "");
    EXPECT_EQ(objectInfo_getShortNamedBuilding(types, "GOOD"), 1);
    ASSERT_EQ(objectInfo_numColors(types), 2);
    EXPECT_EQ(objectInfo_getColorName(types, 1), "Last");
}

TEST_F(INFTest, NumbersAreKeptIn16BitsAndHeadersWithoutEmptyLineAreEntries)
{
    // 65537 is 65536 + 1, so its low 16 bits leave 1, while -2 fits and keeps its sign. The third
    // entry is the [Colors] line: no empty line closed the section before it.
    load("[Script actions]\r\nBig, 65537\r\nNegative, -2\r\n[Colors]\r\n\r\n");
    ASSERT_EQ(objectInfo_numScriptActions(types), 3);
    EXPECT_EQ(objectInfo_getScriptActionID(types, 0), 1);
    EXPECT_EQ(objectInfo_getScriptActionID(types, 1), -2);
    EXPECT_EQ(objectInfo_numColors(types), 0) << "the [Colors] header was read as an entry";
}

TEST_F(INFTest, LineEndsOfOtherKindsAreAccepted)
{
    // Two line ends in a row make the empty line that closes a section, whether they are LF LF or
    // CR CR. One file may mix both kinds.
    load("[Colors]\nRed\nGreen\n\n[Movies]\rM, MOV 1\r\r");
    EXPECT_EQ(objectInfo_numColors(types), 2);
    EXPECT_EQ(objectInfo_numMovies(types), 1);
}

TEST_F(INFTest, MissingFileIsFatalAndNothingIsCreated)
{
    const auto path = dir.file("Quib.inf");
    types.clear();
    EXPECT_EQ(test::fatalMessage([&] { INF_loadInformationFrom(types, path.string()); }),
              "Unable to find required file \"" + path.string() + "\".\nExiting.");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(test::fatalMessage([&] { INF_loadInformationFrom(types, dir.path().string()); }),
              "Unable to find required file \"" + dir.path().string() + "\".\nExiting.")
        << "a folder is no database";
    // The default database keeps the name it always had.
    if (!std::filesystem::exists("Quib.inf")) {
        EXPECT_EQ(test::fatalMessage([&] { INF_loadInformation(types); }),
                  "Unable to find required file \"Quib.inf\".\nExiting.");
    }
}

TEST_F(INFTest, DatabaseWithoutEntriesIsReportedOnce)
{
    const struct {
        const char* name;
        std::string_view text;
        bool empty;
    } cases[] = {
        {"empty file", "", true},
        {"comments only", "; nothing\r\n; here\r\n", true},
        {"headers without entries", "[Buildings]\r\n\r\n[Colors]\r\n\r\n[AITriggerTypes]\r\n\r\n", true},
        {"one colour", "[Colors]\r\nRed\r\n\r\n", false},
        {"one AI trigger type", "[AITriggerTypes]\r\n01000000=Attack\r\n\r\n", false},
    };
    // The message contains the path, so the cases below all load under the name empty.inf.
    const std::string empty = "The type database \"" + dir.file("empty.inf").string() +
                              "\" holds no entries: every one of its tables is empty, so there is nothing to place "
                              "on a map or to choose in the settings windows.";
    for (const auto& c : cases) {
        shell.errors.clear();
        const bool loaded = load(c.text, "empty.inf");
        EXPECT_EQ(loaded, !c.empty) << c.name;
        EXPECT_TRUE(shell.crashes.empty()) << c.name;
        // Comparing the whole list catches a second message as well as a missing one, and shows
        // that a single entry in one table is enough to stay silent.
        EXPECT_EQ(shell.errors, c.empty ? std::vector<std::string>{empty} : std::vector<std::string>{}) << c.name;
    }
    // Only unrecognised sections: both are reported.
    shell.errors.clear();
    // The line under [Bogus] does not count as an entry. Its section is reported first and the
    // empty database second, hence index 1 below.
    EXPECT_FALSE(load("[Bogus]\r\nx\r\n\r\n", "empty.inf"));
    ASSERT_EQ(shell.errors.size(), 2u);
    EXPECT_EQ(shell.errors[1], empty);
}
