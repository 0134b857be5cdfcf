// The number writers of the save path give exactly what the printf forms
// they stand for give.
#include "core/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

using namespace quib;

TEST(TextNumberTest, AppendIntWritesAsPercentLd)
{
    for (const long long v : {0LL, 1LL, -1LL, 9LL, 10LL, 4095LL, -32768LL, 262144LL, static_cast<long long>(LONG_MAX),
                              static_cast<long long>(LONG_MIN)}) {
        std::string out = "x";
        text_appendInt(out, v);
        EXPECT_EQ(out, "x" + text_format("%lld", v));
    }
}

TEST(TextNumberTest, AppendHex8WritesAsPercentDot8X)
{
    for (const std::uint32_t v : {0u, 1u, 0xAu, 0xABCDEFu, 0x0C0FFEE0u, 0x10000000u, 0xFFFFFFFFu}) {
        std::string out = "x";
        text_appendHex8(out, v);
        EXPECT_EQ(out, "x" + text_format("%.8X", static_cast<unsigned>(v)));
    }
}
