#include "support/RecordingShell.h"
#include "support/TempDir.h"

#include "document/Map.h"
#include "mapfile/MPR.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace quib;
using quib::test::readFile;
using quib::test::TempDir;
using quib::test::writeFile;
namespace fs = std::filesystem;

namespace {

struct MPRTest : ::testing::Test {
    void SetUp() override
    {
        objectInfo_initialize();
        map = map_create();
    }
    void TearDown() override
    {
        map_destroy(map);
        objectInfo_deinitialize();
    }
    std::string roundTrip(std::string_view text)
    {
        MPR_readMapText(*map, text, "t.map");
        return MPR_writeMapText(*map);
    }
    test::RecordingShell shell;
    std::unique_ptr<Map> map;
};

} // namespace

TEST_F(MPRTest, NextLineAcceptsEveryLineEnd)
{
    struct Case {
        std::string_view text;
        std::size_t from, expected;
    } cases[] = {
        {"ab\r\ncd", 0, 4}, {"ab\ncd", 0, 3}, {"ab\rcd", 0, 3}, {"ab", 0, 2}, {"\r\n\r\n", 0, 2}, {"ab\n\rcd", 0, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MPR_nextLine(c.text, c.from), c.expected) << c.text;
}

TEST_F(MPRTest, JoinValuesTakesTheTextAfterTheFirstEquals)
{
    EXPECT_EQ(MPR_joinValues("1=ab\r\n2=c=d\r\nnoequals\r\n3=e\r\n\r\n9=ignored\r\n", 0), "abc=de");
    EXPECT_EQ(MPR_joinValues("\r\n1=x\r\n", 0), "");
    EXPECT_EQ(MPR_joinValues("1=last", 0), "last");
}

TEST_F(MPRTest, UnrecognisedSectionsComeBackFirstByteForByte)
{
    const std::string text = "[Basic]\r\nName=x\r\n\r\n[Foo]\r\n; kept comment\r\na=1\r\n\r\n[Bar]\nb=2\n\n";
    const std::string out = roundTrip(text);
    EXPECT_EQ(out.rfind("[Foo]\r\n; kept comment\r\na=1\r\n\r\n[Bar]\nb=2\n\n[SpecialFlags]\r\n", 0), 0u) << out;
}

TEST_F(MPRTest, UnrecognisedSectionAtTheEndGetsItsEmptyLine)
{
    const std::string out = roundTrip("[Foo]\r\na=1");
    EXPECT_EQ(out.rfind("[Foo]\r\na=1\r\n\r\n[SpecialFlags]\r\n", 0), 0u) << out;
}

TEST_F(MPRTest, DigestDisappears)
{
    const std::string out = roundTrip("[Digest]\r\n1=abcdef\r\n\r\n");
    EXPECT_EQ(out.find("Digest"), std::string::npos);
    EXPECT_EQ(out.find("abcdef"), std::string::npos);
}

TEST_F(MPRTest, ASectionWithoutEmptyLineSwallowsTheNextHeader)
{
    MPR_readMapText(*map, "[Map]\r\nTheater=DESERT\r\n[Foo]\r\na=1\r\n", "t.map");
    EXPECT_EQ(unknown_getDataSize(map_getUnknown(*map)), 0u);
}

TEST_F(MPRTest, SavedFileHasEverySectionInOrderAndEndsWithAnEmptyLine)
{
    // A new map (one read from a file gets no preview it lacked).
    const std::string out = MPR_writeMapText(*map);
    const char* order[] = {"[SpecialFlags]", "[Basic]", "[VariableNames]", "[Lighting]", "[Houses]", "[Preview]",
                           "[PreviewPack]", "[Map]", "[Waypoints]", "[CellTags]", "[Terrain]", "[Units]",
                           "[Infantry]", "[Aircraft]", "[Structures]", "[OverlayPack]", "[OverlayDataPack]",
                           "[Tubes]", "[ScriptTypes]", "[TaskForces]", "[TeamTypes]", "[Triggers]", "[Events]",
                           "[Actions]", "[Tags]", "[AITriggerTypes]", "[AITriggerTypesEnable]"};
    std::size_t at = 0;
    for (const char* name : order) {
        const auto found = out.find(name, at);
        ASSERT_NE(found, std::string::npos) << name;
        if (found > 0) {
            EXPECT_EQ(out.substr(found - 4, 4), "\r\n\r\n") << "no empty line before " << name;
        }
        at = found;
    }
    EXPECT_EQ(out.rfind("[SpecialFlags]", 0), 0u);
    EXPECT_EQ(out.find("[IsoMapPack5]"), std::string::npos) << "a new map has no tile pack";
    EXPECT_EQ(out.substr(out.size() - 4), "\r\n\r\n");
}

TEST_F(MPRTest, ProgressTitlesShowTheNameAndPercent)
{
    MPR_readMapText(*map, "[Foo]\r\na=1\r\n\r\n[Bar]\r\nb=2\r\n\r\n", "x.mpr");
    ASSERT_GE(shell.titles.size(), 2u);
    EXPECT_EQ(shell.titles.front(), "Quib 0.45(beta) - x.mpr(0%)");
    EXPECT_EQ(shell.titles[1], "Quib 0.45(beta) - x.mpr(50%)");
}

TEST_F(MPRTest, LoadAdoptsTheFileAndSecondSaveIsStable)
{
    TempDir dir;
    const fs::path in = dir.file("in.map");
    writeFile(in, "[Foo]\na=1\n\n[Map]\nTheater=SNOW\nSize=0,0,50,60\n");
    ASSERT_TRUE(MPR_loadMapFrom(*map, in.string()));
    EXPECT_EQ(MPR_getFileState().fileName, "in.map");
    EXPECT_FALSE(MPR_getFileState().fileIsUntitled);
    EXPECT_EQ(shell.titles.back(), "Quib 0.45(beta) - in.map");
    const fs::path a = dir.file("a.map"), b = dir.file("b.map");
    ASSERT_TRUE(MPR_saveMapTo(*map, a.string()));
    ASSERT_TRUE(MPR_loadMapFrom(*map, a.string()));
    ASSERT_TRUE(MPR_saveMapTo(*map, b.string()));
    EXPECT_EQ(readFile(a), readFile(b));
    EXPECT_NE(readFile(a).find("Theater=SNOW\r\nSize=0,0,50,60\r\n"), std::string::npos);
}

TEST_F(MPRTest, MissingFileReportsAndChangesNothing)
{
    TempDir dir;
    const fs::path good = dir.file("good.map");
    writeFile(good, "[Foo]\r\na=1\r\n\r\n");
    ASSERT_TRUE(MPR_loadMapFrom(*map, good.string()));
    const fs::path missing = dir.file("missing.map");
    EXPECT_FALSE(MPR_loadMapFrom(*map, missing.string()));
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_EQ(shell.errors[0], "Unable to load file \"missing.map\" (\"" + missing.string() + "\").");
    EXPECT_EQ(MPR_getFileState().fileName, "good.map");
    EXPECT_NE(unknown_getDataSize(map_getUnknown(*map)), 0u) << "the document stays as it was";
    EXPECT_FALSE(fs::exists(missing)) << "opening never creates a file";
}

TEST_F(MPRTest, SaveReplacesALongerFileAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const fs::path target = dir.file("t.map");
    writeFile(target, std::string(100000, 'x'));
    ASSERT_TRUE(MPR_saveMapTo(*map, target.string()));
    EXPECT_EQ(readFile(target), MPR_writeMapText(*map));
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(MPRTest, SaveFaultsKeepTheOldFileAndReportTheReason)
{
    TempDir dir;
    // A folder as target.
    const fs::path folder = dir.file("folder.map");
    fs::create_directory(folder);
    EXPECT_FALSE(MPR_saveMapTo(*map, folder.string()));
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_NE(shell.errors[0].find(folder.string()), std::string::npos);
    EXPECT_TRUE(fs::is_directory(folder));
    // A folder that does not exist.
    const fs::path nowhere = dir.path() / "no" / "such.map";
    EXPECT_FALSE(MPR_saveMapTo(*map, nowhere.string()));
    EXPECT_EQ(shell.errors.size(), 2u);
    EXPECT_NE(shell.errors[1].find("That file is write-protected or something - I was unable to save :("),
              std::string::npos);
}

TEST_F(MPRTest, SaveAsAsksAndCancelChangesNothing)
{
    MPR_clearFile();
    shell.answers.push_back(std::nullopt);
    MPR_saveMap(*map);
    EXPECT_EQ(shell.questions.size(), 1u) << "an untitled document saves as";
    EXPECT_TRUE(MPR_getFileState().fileIsUntitled);

    TempDir dir;
    const fs::path target = dir.file("chosen.mpr");
    shell.answers.push_back(target.string());
    MPR_saveMapAs(*map);
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(MPR_getFileState().fileName, "chosen.mpr");
    EXPECT_EQ(shell.titles.back(), "Quib 0.45(beta) - chosen.mpr");
}

TEST_F(MPRTest, IdNamedSectionsNeedAListEntryAndAWholeId)
{
    struct Case {
        const char* name;
        std::string text;
        bool kept; // retained as an unrecognised section
    } cases[] = {
        {"after its list", "[TeamTypes]\r\n0=0ABCDEF0\r\n\r\n[0ABCDEF0]\r\nName=Alpha\r\n\r\n", false},
        {"before its list", "[0ABCDEF0]\r\nName=Alpha\r\n\r\n[TeamTypes]\r\n0=0ABCDEF0\r\n\r\n", false},
        {"in no list", "[0ABCDEF0]\r\nName=Alpha\r\n\r\n[TeamTypes]\r\n0=01111111\r\n\r\n", true},
        {"not all digits", "[TeamTypes]\r\n0=0ABCDEF0\r\n\r\n[0ABCDEF0-G]\r\nName=Alpha\r\n\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MPR_readMapText(*map, c.text, "t.map");
        const bool kept = unknown_getData(map_getUnknown(*map)).find("Name=Alpha") != std::string::npos;
        EXPECT_EQ(kept, c.kept);
        const std::string out = MPR_writeMapText(*map);
        EXPECT_NE(out.find("Name=Alpha"), std::string::npos) << "the section survives";
        EXPECT_EQ(out.find("[0ABCDEF0]"), out.rfind("[0ABCDEF0]")) << "written once";
    }
}

TEST_F(MPRTest, HouseSectionsBeforeTheHouseListAreStillTheHouses)
{
    MPR_readMapText(*map, "[GoodGuys]\r\nCredits=50\r\n\r\n[Houses]\r\n0=BadGuys\r\n1=GoodGuys\r\n\r\n", "t.map");
    EXPECT_EQ(unknown_getDataSize(map_getUnknown(*map)), 0u) << "not kept as an unknown section";
    const Houses& houses = map_getHouses(*map);
    EXPECT_EQ(house_getNamed(houses, "BadGuys"), 0) << "houses take their slots in list order";
    EXPECT_EQ(house_getNamed(houses, "GoodGuys"), 1);
    const std::string out = MPR_writeMapText(*map);
    EXPECT_NE(out.find("[Houses]\r\n0=BadGuys\r\n1=GoodGuys\r\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("[GoodGuys]"), out.rfind("[GoodGuys]")) << "one section per house";
    EXPECT_NE(out.find("Credits=50"), std::string::npos);
}
