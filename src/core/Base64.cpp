#include "core/Base64.h"

#include <array>

namespace quib {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
constexpr std::int8_t kNotInAlphabet = -1;

// Index of every character in the alphabet, -1 for the others.
constexpr std::array<std::int8_t, 256> makeIndex()
{
    std::array<std::int8_t, 256> index{};
    index.fill(kNotInAlphabet);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        index[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return index;
}

constexpr std::array<std::int8_t, 256> kIndex = makeIndex();

std::int8_t indexOf(char c) { return kIndex[static_cast<unsigned char>(c)]; }

} // namespace

std::size_t base64_getSize(std::string_view text)
{
    std::size_t characters = 0;
    std::size_t pads = 0;
    for (const char c : text) {
        if (c == kPad)
            ++pads;
        else if (indexOf(c) != kNotInAlphabet)
            ++characters;
    }
    const std::size_t bits = 6 * characters;
    const std::size_t padBits = 2 * pads;
    return bits > padBits ? (bits - padBits) / 8 : 0;
}

std::vector<std::uint8_t> base64_decode(std::string_view text)
{
    const std::size_t size = base64_getSize(text);
    std::vector<std::uint8_t> out;
    out.reserve(size);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const char c : text) {
        if (out.size() == size || c == kPad)
            break;
        const std::int8_t v = indexOf(c);
        if (v == kNotInAlphabet)
            continue;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<std::uint8_t>(bits >> bitCount));
            bits &= (1u << bitCount) - 1;
        }
    }
    out.resize(size, 0);
    return out;
}

std::string base64_strictProblem(std::string_view text)
{
    std::size_t pads = 0;
    while (pads < text.size() && pads < 3 && text[text.size() - 1 - pads] == kPad)
        ++pads;
    for (std::size_t i = 0; i + pads < text.size(); ++i) {
        if (text[i] == kPad)
            return "a \"=\" before the end, at character " + std::to_string(i + 1);
        if (indexOf(text[i]) == kNotInAlphabet)
            return "a character outside the base64 alphabet at character " + std::to_string(i + 1);
    }
    if (text.size() % 4 != 0)
        return "a length of " + std::to_string(text.size()) + " characters, not a multiple of 4";
    if (pads > 2)
        return "more than two \"=\" at the end";
    if (pads > 0) {
        // The last alphabet character carries bits that the padding drops.
        const auto last = static_cast<unsigned>(indexOf(text[text.size() - 1 - pads]));
        const unsigned dropped = pads == 1 ? 0x03u : 0x0Fu;
        if ((last & dropped) != 0)
            return "padding bits that are not 0";
    }
    return {};
}

std::string base64_encode(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kAlphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kPad;
    }
    return out;
}

} // namespace quib
