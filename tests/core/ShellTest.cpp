#include "support/RecordingShell.h"

#include "core/Random.h"

#include <gtest/gtest.h>

using namespace quib;

TEST(Shell, TitleIsProgramNameDashText)
{
    test::RecordingShell s;
    wins_setMainWindowTitle("Untitled");
    ASSERT_EQ(s.titles.size(), 1u);
    EXPECT_EQ(s.titles.back(), "Quib 0.45(beta) - Untitled");
    EXPECT_EQ(wins_getMainWindowTitle(), "Quib 0.45(beta) - Untitled");
}

TEST(Shell, TitleIsCutAt255Characters)
{
    test::RecordingShell s;
    wins_setMainWindowTitle(std::string(400, 'x'));
    EXPECT_EQ(s.titles.back().size(), 255u);
    EXPECT_EQ(s.titles.back().substr(0, 18), "Quib 0.45(beta) - ");
}

TEST(Shell, ErrorReturnsAndCrashDoesNot)
{
    test::RecordingShell s;
    error("first");
    EXPECT_EQ(s.errors, std::vector<std::string>{"first"});
    EXPECT_THROW(crash("fatal"), test::CrashCalled);
    EXPECT_EQ(s.crashes, std::vector<std::string>{"fatal"});
}

TEST(Random, FifteenBitsAndRepeatable)
{
    random_restart();
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        const int r = random_next();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        first.push_back(r);
    }
    random_restart();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(random_next(), first[static_cast<std::size_t>(i)]);
}
