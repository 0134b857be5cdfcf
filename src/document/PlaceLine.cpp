/*
 * Parses a whole number by trying a short-form reader first, then checking the full text before
 * converting it.
 */
#include "document/PlaceLine.h"

namespace quib {

std::optional<long long> placeLine_wholeNumber(std::string_view s)
{
    if (long long v; text_shortSpelledInt(s, v))
        return v;
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const std::size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    // Rejects a lone sign, and "12a", where the scan stops at 2.
    if (i == digits || i != s.size())
        return std::nullopt;
    return text_toLong(s);
}

} // namespace quib
