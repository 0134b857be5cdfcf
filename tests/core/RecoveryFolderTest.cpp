// Where recovery files go: under XDG_DATA_HOME when it names an absolute
// folder, else under the home's .local/share; how they are written.
#include "mapfile/Recovery.h"

#include "document/Map.h"
#include "typedb/ObjectInfo.h"

#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace quib;

TEST(RecoveryFolderTest, DataHomeOrTheHomesLocalShare)
{
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    };
    const Case kCases[] = {
        {"/data/me", "/home/me", "/data/me/Quib/recovery"},
        {nullptr, "/home/me", "/home/me/.local/share/Quib/recovery"},
        {"", "/home/me", "/home/me/.local/share/Quib/recovery"},
        // A relative XDG_DATA_HOME is not to be used.
        {"data", "/home/me", "/home/me/.local/share/Quib/recovery"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(recovery_folder(c.xdg, c.home).string(), c.folder) << (c.xdg ? c.xdg : "(unset)");
}

// A recovery file is private to the user (folder 0700, files 0600) and
// lists with what its info holds; a path that would break the info's lines
// is not kept, so that the work comes back untitled instead of under a
// wrong name.
TEST(RecoveryFolderTest, WrittenFilesArePrivateAndListAsWritten)
{
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("quib-recovery-" + std::to_string(::getpid()));
    const fs::path folder = base / "Quib" / "recovery";
    TypeDatabase types;
    const auto map = map_create(types);
    struct Case {
        const char* run;
        std::string path, name;
        std::string listedPath, listedName;
    };
    const Case kCases[] = {
        {"run-1", "/maps/a.map", "a.map", "/maps/a.map", "a.map"},
        {"run-2", "", "Untitled", "", "Untitled"},
        {"run-3", "/maps/b\nname=x.map", "b\nname=x.map", "", "b name=x.map"},
    };
    std::int64_t time = 100;
    for (const Case& c : kCases)
        ASSERT_TRUE(recovery_write(folder, c.run, *map, c.path, c.name, time++).ok()) << c.run;
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    const std::vector<RecoveryEntry> listed = recovery_list(folder);
    ASSERT_EQ(listed.size(), std::size(kCases));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.run);
        EXPECT_EQ(listed[i].run, c.run);
        EXPECT_EQ(listed[i].originalPath, c.listedPath);
        EXPECT_EQ(listed[i].name, c.listedName);
        EXPECT_EQ(listed[i].time, 100 + static_cast<std::int64_t>(i));
        for (const fs::path& f : fs::directory_iterator(folder)) {
            if (f.stem() != c.run)
                continue;
            EXPECT_EQ(fs::status(f).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write) << f;
        }
    }
    recovery_remove(folder, "run-2");
    EXPECT_EQ(recovery_list(folder).size(), 2u);
    std::error_code ec;
    fs::remove_all(base, ec);
}
