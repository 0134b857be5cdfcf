#include "core/Text.h"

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
