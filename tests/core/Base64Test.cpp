#include "core/Base64.h"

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

TEST(Base64, StrictFormIsWhatTheEncoderWrites)
{
    struct Case {
        const char* what;
        std::string_view text;
        const char* problem; // a part of the reason, "" when strict
    };
    const Case cases[] = {
        {"no padding needed", "Zm9vYmFy", ""},
        {"one pad", "Zm9vYmE=", ""},
        {"two pads", "Zm9vYg==", ""},
        {"empty", "", ""},
        {"a character outside the alphabet", "Zm9v*mFy", "outside the base64 alphabet at character 5"},
        {"a line break inside", "Zm9v\r\nYmFy", "outside the base64 alphabet"},
        {"a pad in the middle", "Zg==Zm9v", "before the end"},
        {"a length that is no multiple of 4", "Zm9vYmE", "not a multiple of 4"},
        {"a missing pad", "Zm9vYg=", "not a multiple of 4"},
        {"a short group", "Zm8=", ""},
        {"three pads at the end", "Zm9vY===", "more than two"},
        {"bits under one pad not 0", "Zm9vYmF=", "padding bits"},
        {"bits under two pads not 0", "Zm9vYh==", "padding bits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string problem = base64_strictProblem(c.text);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    for (const auto& c : kEncodeCases)
        EXPECT_EQ(base64_strictProblem(c.text), "") << c.text;
}

namespace {
// The decoding one character at a time: bits from the alphabet characters
// up to the first "=", others passed over, cut or padded with 0 to the size.
std::vector<std::uint8_t> referenceDecode(std::string_view text)
{
    const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::uint8_t> out;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        if (c == '=')
            break;
        const auto v = alphabet.find(c);
        if (v == std::string_view::npos)
            continue;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<std::uint8_t>(bits >> count));
            bits &= (1u << count) - 1;
        }
    }
    out.resize(base64_getSize(text), 0);
    return out;
}
} // namespace

// Texts of every length, clean or with "=" and stray characters anywhere
// (the word-at-a-time path gives way to the general one): the same bytes as
// one character at a time.
TEST(Base64, DecodingEqualsCharacterByCharacter)
{
    std::mt19937 rng(3);
    const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int round = 0; round < 20000; ++round) {
        std::string text(rng() % 90, 'A');
        for (auto& c : text)
            c = alphabet[rng() % 64];
        if (rng() % 2) // pads at the end
            text.append(rng() % 4, '=');
        if (rng() % 3 == 0 && !text.empty()) // a stray or a "=" inside
            text[rng() % text.size()] = "=\r\n .*"[rng() % 6];
        ASSERT_EQ(base64_decode(text), referenceDecode(text)) << text;
    }
}

namespace {
// The strict check one character at a time, as it was written first.
std::string referenceStrictProblem(std::string_view text)
{
    const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t pads = 0;
    while (pads < text.size() && pads < 3 && text[text.size() - 1 - pads] == '=')
        ++pads;
    for (std::size_t i = 0; i + pads < text.size(); ++i) {
        if (text[i] == '=')
            return "a \"=\" before the end, at character " + std::to_string(i + 1);
        if (alphabet.find(text[i]) == std::string_view::npos)
            return "a character outside the base64 alphabet at character " + std::to_string(i + 1);
    }
    if (text.size() % 4 != 0)
        return "a length of " + std::to_string(text.size()) + " characters, not a multiple of 4";
    if (pads > 2)
        return "more than two \"=\" at the end";
    if (pads > 0) {
        const auto last = static_cast<unsigned>(alphabet.find(text[text.size() - 1 - pads]));
        if ((last & (pads == 1 ? 0x03u : 0x0Fu)) != 0)
            return "padding bits that are not 0";
    }
    return {};
}
} // namespace

// Texts of every length up to several blocks of the fast check, clean or
// with a stray character (a high byte, a NUL, a line end) or "=" anywhere,
// and pads at the end: the same answer as one character at a time.
TEST(Base64, StrictCheckEqualsCharacterByCharacter)
{
    std::mt19937 rng(7);
    const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string strays("=\r\n \x80\xFF\0-_", 9);
    for (int round = 0; round < 20000; ++round) {
        std::string text(rng() % 300, 'A');
        for (auto& c : text)
            c = alphabet[rng() % 64];
        if (rng() % 2)
            text.append(rng() % 4, '=');
        for (int n = static_cast<int>(rng() % 3); n > 0 && !text.empty(); --n)
            if (rng() % 2)
                text[rng() % text.size()] = strays[rng() % strays.size()];
        ASSERT_EQ(base64_strictProblem(text), referenceStrictProblem(text)) << text;
    }
}
