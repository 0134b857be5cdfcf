#include "core/Fatal.h"
#include "core/Random.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quib;

TEST(Fatal, CrashThrowsTheMessage)
{
    try {
        crash("fatal");
        FAIL() << "crash returned";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "fatal");
    }
}

TEST(Random, FifteenBitsRepeatableAndOnePerGenerator)
{
    Random a;
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        const int r = random_next(a);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        first.push_back(r);
    }
    // A fresh generator starts the sequence again; drawing from one leaves
    // another where it was.
    Random b, c;
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(random_next(b), first[static_cast<std::size_t>(i)]);
    EXPECT_EQ(random_next(c), first[0]);
    for (int i = 500; i < 1000; ++i)
        ASSERT_EQ(random_next(b), first[static_cast<std::size_t>(i)]);
}

// The sequence itself: new IDs and random overlay in every saved map depend
// on it, so that the same edits give the same file on every machine.
TEST(Random, TheSequenceIsPinned)
{
    const std::pair<int, int> draws[] = {{0, 41},       {1, 18467},     {2, 6334},     {3, 26500}, {4, 19169},
                                         {9, 24464},    {999, 12249},   {32767, 29246}, {99999, 1629}};
    Random r;
    int drawn = 0;
    for (const auto& [index, value] : draws) {
        int v = 0;
        while (drawn <= index) {
            v = random_next(r);
            ++drawn;
        }
        EXPECT_EQ(v, value) << "draw " << index;
    }
}
