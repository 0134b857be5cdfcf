#include "core/Text.h"
#include "document/ObjectLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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
