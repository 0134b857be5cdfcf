// A save that cannot be completed never harms the old file: it reports the
// file and the reason, leaves no temporary file behind, and the document
// stays marked changed.
#include "support/RecordingShell.h"
#include "support/TempDir.h"

#include "document/Map.h"
#include "mapfile/MPR.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

using namespace quib;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kOld = "[Kept]\r\nold=content\r\n\r\n";

struct SaveFaultsTest : ::testing::Test {
    void SetUp() override
    {
        objectInfo_initialize();
        map = map_create();
        target = dir.file("map.mpr");
        test::writeFile(target, kOld);
        ASSERT_TRUE(MPR_loadMapFrom(*map, target.string()));
        // Something the old file does not hold, so that a save would change it.
        unknown_addData(map_getUnknown(*map), "[New]\r\nnew=1\r\n\r\n");
        MPR_setModified(true);
    }
    void TearDown() override
    {
        map_destroy(map);
        objectInfo_deinitialize();
    }
    // The old file is intact, nothing else is in the folder, the document is
    // still changed and the one error names the file.
    void expectUnharmed(const fs::path& named)
    {
        EXPECT_EQ(test::readFile(target), kOld);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"map.mpr"}) << "a temporary file was left behind";
        EXPECT_TRUE(MPR_getFileState().modified);
        ASSERT_EQ(shell.errors.size(), 1u);
        EXPECT_NE(shell.errors[0].find(named.string()), std::string::npos) << shell.errors[0];
    }
    test::RecordingShell shell;
    test::TempDir dir;
    std::unique_ptr<Map> map;
    fs::path target;
};

} // namespace

TEST_F(SaveFaultsTest, ReadOnlyFolder)
{
    // Root is not stopped by permissions; the immutable attribute stops it.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const bool root = geteuid() == 0;
    const std::string chattr = "chattr +i '" + dir.path().string() + "' 2>/dev/null";
    if (root && std::system(chattr.c_str()) != 0) {
        fs::permissions(dir.path(), fs::perms::owner_all);
        GTEST_SKIP() << "cannot make a folder read-only for root here";
    }
    MPR_saveMap(*map);
    if (root)
        std::system(("chattr -i '" + dir.path().string() + "'").c_str());
    fs::permissions(dir.path(), fs::perms::owner_all);
    expectUnharmed(target);
    EXPECT_NE(shell.errors[0].find("That file is write-protected or something - I was unable to save :("),
              std::string::npos);
}

TEST_F(SaveFaultsTest, FullDisk)
{
    // A file-size limit makes writes fail as on a full disk.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 512;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    MPR_saveMap(*map);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    expectUnharmed(target);
}

TEST_F(SaveFaultsTest, TargetIsAFolder)
{
    const fs::path folder = dir.file("folder.mpr");
    fs::create_directory(folder);
    EXPECT_FALSE(MPR_saveMapTo(*map, folder.string()));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove(folder);
    expectUnharmed(folder);
}

TEST_F(SaveFaultsTest, SuccessfulSaveClearsTheMark)
{
    MPR_saveMap(*map);
    EXPECT_TRUE(shell.errors.empty());
    EXPECT_FALSE(MPR_getFileState().modified);
    EXPECT_NE(test::readFile(target).find("[New]"), std::string::npos);
}
