// Where recovery files go: under XDG_DATA_HOME when it names an absolute
// folder, else under the home's .local/share.
#include "mapfile/Recovery.h"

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
