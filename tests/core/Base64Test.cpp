#include "mapfile/Base64.h"

#include <gtest/gtest.h>

#include <random>

using namespace quib;

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

struct EncodeCase {
    std::string_view bytes;
    std::string_view text;
};

// The published test vectors: every length of the last group.
const EncodeCase kEncodeCases[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

} // namespace

TEST(Base64, EncodesPublishedVectorsAndDecodesThemBack)
{
    for (const auto& c : kEncodeCases) {
        SCOPED_TRACE(std::string(c.bytes));
        EXPECT_EQ(base64_encode(bytesOf(c.bytes)), c.text);
        EXPECT_EQ(base64_getSize(c.text), c.bytes.size());
        EXPECT_EQ(base64_decode(c.text), bytesOf(c.bytes));
    }
}

TEST(Base64, OddEndingsAndStrayCharacters)
{
    struct Case {
        const char* what;
        std::string_view text;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"two characters, A and one pad: the byte and a zero byte", "QQA=", {0x41, 0x00}},
        {"four characters and two pads: two bytes", "QUJD==", {0x41, 0x42}},
        {"no padding at all", "QUI", {0x41, 0x42}},
        {"a single character holds no whole byte", "Q", {}},
        {"only pads", "====", {}},
        {"characters outside the alphabet are passed over", "Q U\r\nI*", {0x41, 0x42}},
        {"a pad in the middle ends the data; the size still counts the rest", "QQ==QUJD", {0x41, 0, 0, 0}},
        {"high bytes are outside the alphabet", "\xff\x80QUJD", {0x41, 0x42, 0x43}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(base64_getSize(c.text), c.bytes.size());
        EXPECT_EQ(base64_decode(c.text), c.bytes);
    }
}

TEST(Base64, RandomBytesSurviveARoundTrip)
{
    std::mt19937 rng(7);
    for (std::size_t n = 0; n < 300; n += 7) {
        std::vector<std::uint8_t> bytes(n);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(rng());
        const std::string text = base64_encode(bytes);
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(base64_decode(text), bytes) << n;
    }
}
