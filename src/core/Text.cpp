/*
 * Turns numbers into text and text into numbers, and cuts lines into keys, values and
 * comma-separated fields. The lenient readers, text_toLong and text_toHex, share one scanner that
 * skips leading white space, stops at the first foreign character and saturates; the strict ones,
 * text_parseHex32 and text_parseID, refuse a text with any foreign character. The text_spells
 * functions tell whether a text is exactly what the number writers would produce. Split results
 * are views into the caller's text, which must outlive them.
 */
#include "core/Text.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>

namespace quib {

void text_appendInt(std::string& out, long long v)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, r.ptr);
}

void text_appendHex8(std::string& out, std::uint32_t v)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    char digits[8];
    // Filled from the last digit back, lowest four bits first, so leading zeros stay: 0x1A2B gives
    // 00001A2B.
    for (int k = 7; k >= 0; --k, v >>= 4)
        digits[k] = kDigits[v & 0xF];
    out.append(digits, 8);
}

bool text_spellsInt(std::string_view text, long long v)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    const auto n = static_cast<std::size_t>(r.ptr - digits);
    if (text.size() != n)
        return false;
    for (std::size_t k = 0; k < n; ++k)
        if (text[k] != digits[k])
            return false;
    return true;
}

bool text_spellsHex8(std::string_view text, std::uint32_t v)
{
    if (text.size() != 8)
        return false;
    constexpr char kDigits[] = "0123456789ABCDEF";
    for (int k = 7; k >= 0; --k, v >>= 4)
        if (text[static_cast<std::size_t>(k)] != kDigits[v & 0xF])
            return false;
    return true;
}

std::optional<long long> text_canonicalIntOfAnyLength(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    // Eighteen digits always fit; longer texts take the general path.
    if (digits.size() > 18) {
        // text_toLong also takes white space, a plus sign or trailing text, and clamps large
        // values. Spelling the result again weeds those out: 9223372036854775808 reads as
        // 9223372036854775807, which differs.
        const auto v = text_toLong(text);
        return v && text_spellsInt(text, *v) ? v : std::nullopt;
    }
    // Refuses what text_appendInt never writes: no digits, leading zeros and -0. A lone 0 passes.
    if (digits.empty() || (digits.front() == '0' && (digits.size() > 1 || negative)))
        return std::nullopt;
    long long v = 0;
    for (const char c : digits) {
        // Characters below '0' wrap to large unsigned values, so one comparison rejects both
        // sides.
        const auto d = static_cast<unsigned>(static_cast<unsigned char>(c) - '0');
        if (d > 9)
            return std::nullopt;
        v = v * 10 + static_cast<long long>(d);
    }
    return negative ? -v : v;
}

bool text_splitKeyValue(std::string_view line, std::string_view& key, std::string_view& value)
{
    // Only the first '=' splits: a=b=c gives key a and value b=c. Without one, key and value stay
    // untouched.
    const auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = line.substr(0, eq);
    value = line.substr(eq + 1);
    return true;
}

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Digits after white space and sign; `base` 10 or 16. Saturates instead of
// overflowing so that absurd input stays defined.
std::optional<unsigned long long> digits(std::string_view s, int base, bool allowSign, bool& negative)
{
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (!allowSign && base == 10)
            return std::nullopt;
        negative = s[i] == '-';
        ++i;
    }
    unsigned long long v = 0;
    bool any = false;
    for (; i < s.size(); ++i) {
        int d;
        const char c = s[i];
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        any = true;
        // Saturates where v * base + d would not fit (no division per digit).
        unsigned long long next = 0;
        // Once pinned at the maximum, v overflows again on each further digit and stays there.
        if (__builtin_mul_overflow(v, static_cast<unsigned long long>(base), &next) ||
            __builtin_add_overflow(next, static_cast<unsigned long long>(d), &next))
            v = ~0ull;
        else
            v = next;
    }
    if (!any)
        return std::nullopt;
    return v;
}
} // namespace

std::optional<long long> text_toLong(std::string_view s)
{
    bool negative = false;
    auto v = digits(s, 10, true, negative);
    if (!v)
        return std::nullopt;
    constexpr unsigned long long kMax = 0x7FFFFFFFFFFFFFFFull;
    // Clamped before the sign is applied, so that both the cast and the negation fit in a long
    // long.
    const unsigned long long m = *v > kMax ? kMax : *v;
    return negative ? -static_cast<long long>(m) : static_cast<long long>(m);
}

std::optional<unsigned long long> text_toHex(std::string_view s)
{
    bool negative = false;
    auto v = digits(s, 16, true, negative);
    if (!v)
        return std::nullopt;
    // A minus wraps modulo 2^64: -1 gives 0xFFFFFFFFFFFFFFFF. No prefix is skipped: 0x10 reads as
    // 0, since scanning stops at the x.
    return negative ? (0ull - *v) : *v;
}

namespace {

// The hex digits of s as one number; lower-case digits only where they are
// allowed (record IDs are written in capitals).
template <bool LowerToo>
std::optional<std::uint32_t> hexDigits(std::string_view s)
{
    std::uint32_t v = 0;
    for (const char c : s) {
        std::uint32_t d;
        if (c >= '0' && c <= '9')
            d = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            d = static_cast<std::uint32_t>(c - 'A' + 10);
        else if (LowerToo && c >= 'a' && c <= 'f')
            d = static_cast<std::uint32_t>(c - 'a' + 10);
        else
            return std::nullopt;
        // Needs no overflow check because both callers pass at most eight digits.
        v = v * 16 + d;
    }
    return v;
}

} // namespace

std::optional<std::uint32_t> text_parseHex32(std::string_view s)
{
    if (s.empty() || s.size() > 8)
        return std::nullopt;
    return hexDigits<true>(s);
}

std::optional<std::uint32_t> text_parseID(std::string_view s)
{
    if (s.size() != 8)
        return std::nullopt;
    return hexDigits<false>(s);
}

namespace {
// The position of the first comma at or after `from`, or the size of `s`.
// Fields are short: a plain scan beats a library search here.
std::size_t commaAt(std::string_view s, std::size_t from)
{
    while (from < s.size() && s[from] != ',')
        ++from;
    return from;
}
} // namespace

// There is one more field than commas, so an empty text gives one empty field and a trailing comma
// adds another.
std::vector<std::string_view> text_splitCommas(std::string_view s)
{
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        const std::size_t c = commaAt(s, start);
        out.push_back(s.substr(start, c - start));
        if (c == s.size())
            return out;
        start = c + 1;
    }
}

// `out` needs at least one slot, as a field is stored before the count is checked. `rest` keeps
// its leading comma: a,b,c into two slots leaves ,c while a,b leaves nothing.
std::size_t text_splitLeadingFields(std::string_view s, std::span<std::string_view> out, std::string_view& rest)
{
    std::size_t n = 0;
    for (std::size_t start = 0;;) {
        const std::size_t c = commaAt(s, start);
        out[n++] = s.substr(start, c - start);
        if (c == s.size()) {
            rest = {};
            return n;
        }
        if (n == out.size()) {
            rest = s.substr(c);
            return n;
        }
        start = c + 1;
    }
}

void text_appendLine(std::string& out, std::string_view s)
{
    out.append(s);
    out.append("\r\n");
}

std::string text_format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    // One pass where the text fits a small buffer (nearly always); a second
    // into a string of the size the first one told otherwise.
    char small[256];
    // vsnprintf uses up its va_list, so this pass takes the copy and leaves args for a second. n
    // excludes the closing zero, so up to 255 characters fit here; a zero or negative n returns an
    // empty string.
    const int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0 && static_cast<std::size_t>(n) < sizeof small) {
        out.assign(small, static_cast<std::size_t>(n));
    } else if (n > 0) {
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(args);
    return out;
}

} // namespace quib
