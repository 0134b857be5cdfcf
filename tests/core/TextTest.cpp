#include "core/Text.h"
#include "document/ObjectLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace quib;

namespace {

struct IdCase {
    std::string_view text;
    std::optional<std::uint32_t> hex32; // text_parseHex32
    std::optional<std::uint32_t> id;    // text_parseID
};

const IdCase kIdCases[] = {
    {"0786DA60", 0x0786DA60u, 0x0786DA60u},
    {"FFFFFFFF", 0xFFFFFFFFu, 0xFFFFFFFFu},
    {"00000000", 0u, 0u},
    // Lower case is a hex number, but not an ID as the writer spells it.
    {"0786da60", 0x0786DA60u, std::nullopt},
    // Fewer than eight digits.
    {"1", 1u, std::nullopt},
    {"ABC", 0xABCu, std::nullopt},
    // More than eight digits, signs, blanks and stray bytes are neither.
    {"100000000", std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt},
    {"0786DA60-G", std::nullopt, std::nullopt},
    {" 0786DA6", std::nullopt, std::nullopt},
    {"0786DA6 ", std::nullopt, std::nullopt},
    {"+786DA60", std::nullopt, std::nullopt},
    {"-1", std::nullopt, std::nullopt},
    {"0x786DA6", std::nullopt, std::nullopt},
    {"0786DA6G", std::nullopt, std::nullopt},
    {std::string_view("0786\0A60", 8), std::nullopt, std::nullopt},
};

} // namespace

TEST(TextIds, ReadOnlyWholeHexTextsAndOnlyEightUpperCaseDigitsAsIds)
{
    for (const auto& c : kIdCases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(text_parseHex32(c.text), c.hex32);
        EXPECT_EQ(text_parseID(c.text), c.id);
    }
}

namespace {

// A number field read from `text` is written back as read only when the
// text is the value's own spelling; any other spelling must be kept.
struct SpellingCase {
    std::string_view text;
    long long value;
    bool spells;
};

const SpellingCase kSpellingCases[] = {
    {"0", 0, true},
    {"-32768", -32768, true},
    {"9223372036854775807", 9223372036854775807LL, true},
    {"-0", 0, false},
    {"+5", 5, false},
    {"007", 7, false},
    {" 5", 5, false},
    {"5 ", 5, false},
    {"5x", 5, false},
    {"", 0, false},
    // The 16-bit field wrapped what was read.
    {"40000", -25536, false},
};

} // namespace

TEST(TextSpelling, OnlyTheValuesOwnSpellingCountsAsWrittenBackAsRead)
{
    for (const auto& c : kSpellingCases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(text_spellsInt(c.text, c.value), c.spells);
        EXPECT_EQ(text_spellsInt(c.text, c.value), c.text == std::to_string(c.value));
    }
    EXPECT_TRUE(text_spellsHex8("0000001A", 0x1A));
    EXPECT_TRUE(text_spellsHex8("FFFFFFFF", 0xFFFFFFFFu));
    EXPECT_FALSE(text_spellsHex8("0000001a", 0x1A));
    EXPECT_FALSE(text_spellsHex8("1A", 0x1A));
    EXPECT_FALSE(text_spellsHex8("00000001A", 0x1A));
}

// Numbers read as "%ld" reads them, up to the largest and beyond (where the
// reading saturates), through the whole-text and the leading-number paths.
TEST(TextSpelling, NumbersNearTheLimitsReadExactlyOrSaturate)
{
    const std::pair<std::string_view, long long> cases[] = {
        {"9223372036854775800", 9223372036854775800LL},
        {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", 9223372036854775807LL},
        {"99999999999999999999999", 9223372036854775807LL},
        {"-9223372036854775807", -9223372036854775807LL},
        {"-99999999999999999999", -9223372036854775807LL},
        {"  +42,", 42},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(text_toLong(text), value);
        const auto leading = objectLine_leadingNumber(text);
        ASSERT_TRUE(leading.has_value());
        EXPECT_EQ(leading->value, value);
    }
}

namespace {

// Texts around every rule of a number's own spelling: signs, zeros, blanks,
// stray bytes, and lengths around where exact reading gives way to the
// general path.
const std::string_view kNumberTexts[] = {
    "0", "7", "-7", "-0", "+7", "00", "007", "-007", " 7", "7 ", "7x", "x7", "", "-", "+", "--7",
    "32767", "32768", "-32768", "-32769", "65536", "2147483647", "2147483648", "-2147483649",
    "123456789012345678", "-123456789012345678", "1234567890123456789", "-1234567890123456789",
    "9223372036854775807", "9223372036854775808", "-9223372036854775807", "-9223372036854775808",
    "99999999999999999999", "0123456789012345678", std::string_view("1\0", 2),
};

} // namespace

// The one-pass readings of a number agree with reading it and checking its
// spelling apart, as the readers did before.
TEST(TextSpelling, OnePassReadingsAgreeWithReadingAndSpellingApart)
{
    for (const std::string_view text : kNumberTexts) {
        SCOPED_TRACE(std::string(text));
        const auto read = text_toLong(text);
        const bool spelled = read && text_spellsInt(text, *read);
        EXPECT_EQ(text_canonicalInt(text), spelled ? read : std::nullopt);

        const auto leading = objectLine_leadingNumber(text);
        ASSERT_EQ(leading.has_value(), read.has_value());
        if (!leading)
            continue;
        EXPECT_EQ(leading->value, *read);
        // `spelled` may only be claimed where it holds; a field stored in
        // 16 bits must still tell a wrapped value from the text.
        if (leading->spelled)
            EXPECT_TRUE(spelled && leading->end == text.size());
        for (const long long stored : {*read, static_cast<long long>(text_to16(*read))})
            EXPECT_EQ(objectLine_spells(text, leading, stored), text_spellsInt(text, stored));
    }
}

TEST(TextFields, LeadingFieldsLeaveTheRestFromItsComma)
{
    struct Case {
        std::string_view text;
        std::size_t room;
        std::vector<std::string_view> fields;
        std::string_view rest;
    };
    const Case cases[] = {
        {"", 3, {""}, ""},
        {"a", 3, {"a"}, ""},
        {"a,b,c", 3, {"a", "b", "c"}, ""},
        {"a,b,c", 2, {"a", "b"}, ",c"},
        {"a,b,c", 1, {"a"}, ",b,c"},
        {",,", 2, {"", ""}, ","},
        {",,", 3, {"", "", ""}, ""},
        {"a,b,", 2, {"a", "b"}, ","},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " into " + std::to_string(c.room));
        std::vector<std::string_view> out(c.room);
        std::string_view rest = "unset";
        const std::size_t n = text_splitLeadingFields(c.text, out, rest);
        out.resize(n);
        EXPECT_EQ(out, c.fields);
        EXPECT_EQ(rest, c.rest);
        // The same fields as the whole split, up to the room given.
        const auto all = text_splitCommas(c.text);
        EXPECT_EQ(std::vector<std::string_view>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)), c.fields);
        EXPECT_EQ(all.size() > n, !rest.empty());
    }
}
