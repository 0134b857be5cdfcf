#include "core/Base64.h"

#include <array>
#include <bit>
#include <cstring>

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

// Decoding tables for the four characters of a group: each gives the bits a
// character contributes to the three bytes, laid out as the low three bytes
// of a little-endian word (first byte lowest). A character outside the
// alphabet gives kBad, so one comparison of the four tables' union finds it.
constexpr std::uint32_t kBad = 0x01000000u;

constexpr std::array<std::uint32_t, 256> makeDecodeTable(int position)
{
    std::array<std::uint32_t, 256> table{};
    for (std::size_t c = 0; c < 256; ++c) {
        const std::int8_t v8 = kIndex[c];
        if (v8 == kNotInAlphabet) {
            table[c] = kBad;
            continue;
        }
        const auto v = static_cast<std::uint32_t>(v8);
        switch (position) {
        case 0: table[c] = v << 2; break;
        case 1: table[c] = (v >> 4) | ((v & 0x0Fu) << 12); break;
        case 2: table[c] = ((v >> 2) << 8) | ((v & 0x03u) << 22); break;
        default: table[c] = v << 16; break;
        }
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kDecode0 = makeDecodeTable(0);
constexpr std::array<std::uint32_t, 256> kDecode1 = makeDecodeTable(1);
constexpr std::array<std::uint32_t, 256> kDecode2 = makeDecodeTable(2);
constexpr std::array<std::uint32_t, 256> kDecode3 = makeDecodeTable(3);

// The three bytes of four characters, or a value with kBad (or above) set.
inline std::uint32_t decodeGroup(const unsigned char* c)
{
    return kDecode0[c[0]] | kDecode1[c[1]] | kDecode2[c[2]] | kDecode3[c[3]];
}

// The group of the four characters of a little-endian word.
inline std::uint32_t decodeWordGroup(std::uint32_t w)
{
    return kDecode0[w & 0xFF] | kDecode1[(w >> 8) & 0xFF] | kDecode2[(w >> 16) & 0xFF] | kDecode3[w >> 24];
}

constexpr std::uint64_t byteSwap(std::uint64_t v)
{
    std::uint64_t r = 0;
    for (int k = 0; k < 8; ++k)
        r = (r << 8) | ((v >> (8 * k)) & 0xFF);
    return r;
}

constexpr std::uint32_t byteSwap32(std::uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

inline void storeGroup(std::uint8_t* out, std::uint32_t group)
{
    out[0] = static_cast<std::uint8_t>(group);
    out[1] = static_cast<std::uint8_t>(group >> 8);
    out[2] = static_cast<std::uint8_t>(group >> 16);
}

// Two characters for every 12 bits.
constexpr std::array<std::array<char, 2>, 4096> makePairs()
{
    std::array<std::array<char, 2>, 4096> pairs{};
    for (std::size_t i = 0; i < 4096; ++i)
        pairs[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    return pairs;
}

constexpr std::array<std::array<char, 2>, 4096> kPairs = makePairs();

// The decoding of a text of any shape: characters outside the alphabet are
// passed over, bits stop at the first "=".
std::vector<std::uint8_t> decodeTolerant(std::string_view text)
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

// True when every character of `text` lies in the alphabet. Each block of
// characters is tested by ranges, without a table or a branch, in a form
// the compiler turns into vector instructions.
inline std::uint8_t outsideAlphabet(std::uint8_t c)
{
    const bool in = static_cast<std::uint8_t>(c - 'A') < 26 || static_cast<std::uint8_t>(c - 'a') < 26 ||
                    static_cast<std::uint8_t>(c - '0') < 10 || c == '+' || c == '/';
    return static_cast<std::uint8_t>(!in);
}

bool allInAlphabet(std::string_view text)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        std::uint8_t outside = 0;
        for (std::size_t k = 0; k < 64; ++k)
            outside |= outsideAlphabet(p[i + k]);
        if (outside)
            return false;
    }
    std::uint8_t outside = 0;
    for (; i < n; ++i)
        outside |= outsideAlphabet(p[i]);
    return outside == 0;
}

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
    // The common text: alphabet characters, then only "=". Its size is
    // known from its length, and its groups decode through the tables; any
    // other text takes the general way.
    std::size_t pads = 0;
    while (pads < text.size() && text[text.size() - 1 - pads] == kPad)
        ++pads;
    const std::size_t chars = text.size() - pads;
    const std::size_t size = 6 * chars > 2 * pads ? (6 * chars - 2 * pads) / 8 : 0;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    std::vector<std::uint8_t> out(chars / 4 * 3 + 3);
    std::uint8_t* o = out.data();
    std::size_t i = 0;
    for (; i + 16 <= chars; i += 16, o += 12) {
        // Sixteen characters as two words, taken apart in registers.
        std::uint64_t lo, hi;
        std::memcpy(&lo, in + i, 8);
        std::memcpy(&hi, in + i + 8, 8);
        if constexpr (std::endian::native == std::endian::big) {
            lo = byteSwap(lo);
            hi = byteSwap(hi);
        }
        const std::uint32_t a = decodeWordGroup(static_cast<std::uint32_t>(lo)),
                            b = decodeWordGroup(static_cast<std::uint32_t>(lo >> 32)),
                            c = decodeWordGroup(static_cast<std::uint32_t>(hi)),
                            d = decodeWordGroup(static_cast<std::uint32_t>(hi >> 32));
        if ((a | b | c | d) >= kBad)
            return decodeTolerant(text);
        // Twelve bytes as one 8-byte and one 4-byte store (the buffer has
        // room past the last group).
        const std::uint64_t first = std::uint64_t{a} | (std::uint64_t{b} << 24) | (std::uint64_t{c} << 48);
        const std::uint32_t second = (c >> 16) | (d << 8);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(o, &first, 8);
            std::memcpy(o + 8, &second, 4);
        } else {
            storeGroup(o, a);
            storeGroup(o + 3, b);
            storeGroup(o + 6, c);
            storeGroup(o + 9, d);
        }
    }
    for (; i + 4 <= chars; i += 4, o += 3) {
        const std::uint32_t a = decodeGroup(in + i);
        if (a >= kBad)
            return decodeTolerant(text);
        storeGroup(o, a);
    }
    // One to three characters left: their whole bytes.
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (; i < chars; ++i) {
        const std::int8_t v = indexOf(text[i]);
        if (v == kNotInAlphabet)
            return decodeTolerant(text);
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            *o++ = static_cast<std::uint8_t>(bits >> bitCount);
            bits &= (1u << bitCount) - 1;
        }
    }
    // The pads take bits off the end: the size never exceeds what was
    // produced.
    out.resize(size);
    return out;
}

std::string base64_strictProblem(std::string_view text)
{
    std::size_t pads = 0;
    while (pads < text.size() && pads < 3 && text[text.size() - 1 - pads] == kPad)
        ++pads;
    // Texts whose characters before the pads all lie in the alphabet pass
    // the character checks at once; the others are walked to the first
    // character that does not.
    for (std::size_t i = allInAlphabet(text.substr(0, text.size() - pads)) ? text.size() : 0; i + pads < text.size();
         ++i) {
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
    std::string out((bytes.size() + 2) / 3 * 4, kPad);
    char* o = out.data();
    const std::uint8_t* in = bytes.data();
    std::size_t i = 0;
    // Twelve bytes at a time, read as whole words.
    for (; i + 16 <= bytes.size(); i += 12, o += 16) {
        std::uint64_t w0;
        std::uint32_t w1;
        std::memcpy(&w0, in + i, 8);
        std::memcpy(&w1, in + i + 8, 4);
        if constexpr (std::endian::native == std::endian::little) {
            w0 = byteSwap(w0);
            w1 = byteSwap32(w1);
        }
        // w0: bytes 0..7 from the top; w1: bytes 8..11.
        const std::uint32_t g0 = static_cast<std::uint32_t>(w0 >> 40);
        const std::uint32_t g1 = static_cast<std::uint32_t>(w0 >> 16) & 0xFFFFFF;
        const std::uint32_t g2 = (static_cast<std::uint32_t>(w0 & 0xFFFF) << 8) | (w1 >> 24);
        const std::uint32_t g3 = w1 & 0xFFFFFF;
        for (const std::uint32_t g : {g0, g1, g2, g3}) {
            std::memcpy(o, kPairs[g >> 12].data(), 2);
            std::memcpy(o + 2, kPairs[g & 0xFFF].data(), 2);
            o += 4;
        }
        o -= 16;
    }
    for (; i + 3 <= bytes.size(); i += 3, o += 4) {
        const std::uint32_t group = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        std::memcpy(o, kPairs[group >> 12].data(), 2);
        std::memcpy(o + 2, kPairs[group & 0xFFF].data(), 2);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t group = std::uint32_t{in[i]} << 16;
        o[0] = kAlphabet[(group >> 18) & 63];
        o[1] = kAlphabet[(group >> 12) & 63];
    } else if (rest == 2) {
        const std::uint32_t group = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8);
        o[0] = kAlphabet[(group >> 18) & 63];
        o[1] = kAlphabet[(group >> 12) & 63];
        o[2] = kAlphabet[(group >> 6) & 63];
    }
    return out;
}

} // namespace quib
