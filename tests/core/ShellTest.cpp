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
