#pragma once
// Small helpers for the line formats of the scenario file and the type
// database: splitting key=value lines, reading numbers the way formatted
// input does, and writing CR LF lines.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

// Splits "key=value" at the first '='. Returns false when there is none.
bool text_splitKeyValue(std::string_view line, std::string_view& key, std::string_view& value);

// Reads a whole number as "%ld" would: optional leading white space, an
// optional sign, then decimal digits up to the first other character.
// nullopt when there are no digits.
std::optional<long long> text_toLong(std::string_view s);
// The same for "%X" (base 16, no "0x" needed, upper or lower case).
std::optional<unsigned long long> text_toHex(std::string_view s);
// Exactly one to eight base-16 digits (either case) and nothing else; for
// IDs, which are 32-bit. nullopt for anything more, less or other.
std::optional<std::uint32_t> text_parseHex32(std::string_view s);
// An ID spelled as the writer spells it: exactly eight upper-case base-16
// digits ("0786DA60"). Any other spelling would come back changed when
// written, so it is not an ID.
std::optional<std::uint32_t> text_parseID(std::string_view s);

// Splits at every comma; "a,,b" gives three fields, "" gives one empty field.
std::vector<std::string_view> text_splitCommas(std::string_view s);
// The same for the leading fields only, into `out` (which must hold at least
// one), without allocating: answers how many fields it filled (at most
// out.size()); `rest` receives the text after them from its comma on, empty
// when no field follows. "a,b,c" into two gives "a", "b" and rest ",c".
std::size_t text_splitLeadingFields(std::string_view s, std::span<std::string_view> out, std::string_view& rest);

// The longest leading run of `s` whose characters all satisfy `allowed`, as
// a "%[...]" conversion of formatted input reads it (may be empty).
template <typename Pred>
std::string_view text_leadingRun(std::string_view s, Pred allowed)
{
    std::size_t n = 0;
    while (n < s.size() && allowed(s[n]))
        ++n;
    return s.substr(0, n);
}
inline bool text_isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool text_isDigit(char c) { return c >= '0' && c <= '9'; }

// Appends `s` and CR LF.
void text_appendLine(std::string& out, std::string_view s);
// Appends the number in decimal, as "%ld" writes it.
void text_appendInt(std::string& out, long long v);
// Appends the value as eight upper-case base-16 digits, as "%.8X" writes it.
void text_appendHex8(std::string& out, std::uint32_t v);
// True when `text` is exactly what text_appendInt writes for `v` (so a field
// read from it is written back as read); no allocation.
bool text_spellsInt(std::string_view text, long long v);
// The value of `text` when it holds one to nine characters and is a number
// spelled as text_appendInt writes it; false for any other text. Inline, for
// the readers' common case.
inline bool text_shortSpelledInt(std::string_view text, long long& value)
{
    const std::size_t n = text.size();
    if (n - 1 >= 9)
        return false;
    const bool negative = text[0] == '-';
    std::size_t i = negative ? 1 : 0;
    if (i == n || text[i] == '0') {
        value = 0;
        return n == 1 && !negative; // "0"
    }
    long long v = 0;
    for (; i < n; ++i) {
        const auto d = static_cast<unsigned>(static_cast<unsigned char>(text[i]) - '0');
        if (d > 9)
            return false;
        v = v * 10 + static_cast<long long>(d);
    }
    value = negative ? -v : v;
    return true;
}
// The value text_toLong reads from `text` when text_appendInt writes that
// value back exactly as `text` (no blanks, sign "+", leading zeros or "-0");
// nullopt for any other text. One pass, for the common case of a reader
// that keeps every other spelling; short texts are read inline.
std::optional<long long> text_canonicalIntOfAnyLength(std::string_view text);
inline std::optional<long long> text_canonicalInt(std::string_view text)
{
    if (long long v; text_shortSpelledInt(text, v))
        return v;
    return text_canonicalIntOfAnyLength(text);
}
// True when `text` is exactly what text_appendHex8 writes for `v`.
bool text_spellsHex8(std::string_view text, std::uint32_t v);
// printf-style formatting into a std::string (no length limit).
std::string text_format(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Value wrapped to the signed 16-bit range, as a 16-bit field stores it.
inline std::int16_t text_to16(long long v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

} // namespace quib
