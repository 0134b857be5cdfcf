/*
 * Holds the twelve light values as numbers and, where needed, as the exact text they were read
 * from, so that an unedited file is written back unchanged. Reading parses a value and keeps its
 * text if formatting the number would give other characters; writing prefers that text, and a set
 * that changes the number drops it. Key table, default table and both arrays of the record share
 * one index, the numeric value of LightingValue. The number parser and formatter are also usable
 * on their own and do not depend on the C locale.
 */
#include "document/Lighting.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/ModuleAlloc.h"

#include <charconv>

namespace quib {

namespace {

// Same order as LightingValue, since the enum value is used directly as the index: IonAmbient is
// value 6 and the seventh entry.
constexpr std::array<std::string_view, kLightingValueCount> kKeys = {
    "Ambient", "Red", "Green", "Blue", "Ground", "Level",
    "IonAmbient", "IonRed", "IonGreen", "IonBlue", "IonGround", "IonLevel",
};

constexpr std::array<double, kLightingValueCount> kDefaults = {
    1.0, 1.0, 1.0, 1.0, 0.1, 0.001, 0.62, 1.62, 1.25, 0.34, 0.1, 0.001,
};

std::size_t indexOf(LightingValue v) { return static_cast<std::size_t>(v); }

// The whole line value `i` is written with.
std::string lineText(const Lighting& r, std::size_t i)
{
    // Kept text wins over the number. A value read as "0.93" gives "Ambient=0.93", while a plain
    // 1.0 without kept text gives "Ambient=1.000000".
    return std::string(kKeys[i]) + "=" + (r.keptValues[i] ? *r.keptValues[i] : lighting_formatNumber(r.values[i]));
}

} // namespace

std::unique_ptr<Lighting> lighting_create()
{
    auto r = module_allocate<Lighting>("lighting");
    lighting_reset(*r);
    return r;
}

void lighting_reset(Lighting& r)
{
    r = Lighting{};
    // A fresh Lighting has all values at zero, so the defaults must be copied in after the
    // assignment that clears kept text, kept lines and order.
    r.values = kDefaults;
}

void lighting_destroy(std::unique_ptr<Lighting>& r) { r.reset(); }

std::string_view lighting_key(LightingValue v) { return kKeys[indexOf(v)]; }

double lighting_get(const Lighting& r, LightingValue v) { return r.values[indexOf(v)]; }

void lighting_set(Lighting& r, LightingValue v, double value)
{
    const auto i = indexOf(v);
    if (r.values[i] == value)
        return; // the same number again: keep the text it was read as
    r.values[i] = value;
    r.keptValues[i].reset();
    // Without this mark a key missing from the file would stay out of the output although its
    // value was changed.
    readOrder_markSet(r.order, static_cast<int>(i));
}

// Each use makes a named getter and setter that forward to the generic pair, so the rules for kept
// text and order stay in lighting_set alone.
#define QUIB_LIGHTING_VALUE(Name, field)                                                          \
    double lighting_get##Name(const Lighting& r) { return lighting_get(r, LightingValue::field); } \
    void lighting_set##Name(Lighting& r, double v) { lighting_set(r, LightingValue::field, v); }

QUIB_LIGHTING_VALUE(Ambient, ambient)
QUIB_LIGHTING_VALUE(Red, red)
QUIB_LIGHTING_VALUE(Green, green)
QUIB_LIGHTING_VALUE(Blue, blue)
QUIB_LIGHTING_VALUE(Ground, ground)
QUIB_LIGHTING_VALUE(Level, level)
QUIB_LIGHTING_VALUE(IonAmbient, ionAmbient)
QUIB_LIGHTING_VALUE(IonRed, ionRed)
QUIB_LIGHTING_VALUE(IonGreen, ionGreen)
QUIB_LIGHTING_VALUE(IonBlue, ionBlue)
QUIB_LIGHTING_VALUE(IonGround, ionGround)
QUIB_LIGHTING_VALUE(IonLevel, ionLevel)

#undef QUIB_LIGHTING_VALUE

std::optional<ParsedNumber> lighting_parseNumber(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    // The sign is taken by hand because std::from_chars does not accept a leading '+'.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // A second sign is no number ("%lf" refuses "+-1" too).
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        return std::nullopt;
    double v = 0;
    const char* first = s.data() + i;
    const auto res = std::from_chars(first, s.data() + s.size(), v, std::chars_format::general);
    if (res.ec == std::errc::invalid_argument)
        return std::nullopt;
    // Out of range: from_chars leaves v untouched; treat as no number.
    if (res.ec == std::errc::result_out_of_range)
        return std::nullopt;
    // The count runs from the start of s, so skipped blanks and the sign are included: " -2.5abc"
    // gives -2.5 with 5 characters used.
    return ParsedNumber{negative ? -v : v, static_cast<std::size_t>(res.ptr - s.data())};
}

std::string lighting_formatNumber(double v)
{
    // Enough room for the largest double written with six decimals.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    if (res.ec != std::errc{})
        return text_format("%f", v);
    return std::string(buf, res.ptr);
}

void lighting_readLine(Map& map, std::string_view line)
{
    Lighting& r = map_getLighting(map);
    readOrder_readKeyedLine(
        r.order, r.kept, kKeys, line, [&r](std::size_t i) { return lineText(r, i); },
        [&r](std::size_t i, std::string_view value) {
            // Cutting the value to this run first means signs and exponents never reach the
            // parser: "1e3" is read as 1, and its text is then kept because "1.000000" differs.
            const auto run = text_leadingRun(value, [](char c) { return text_isDigit(c) || c == '.'; });
            const auto n = lighting_parseNumber(run);
            if (n)
                r.values[i] = n->value;
            // The whole value is compared, not just the run. "0.500000" needs no kept text, but
            // "0.5" and "0.500000;x" do.
            if (n && lighting_formatNumber(n->value) == value)
                r.keptValues[i].reset();
            else
                r.keptValues[i] = std::string(value);
        });
}

void lighting_afterReading(Map& map) { map_getLighting(map).order.fromFile = true; }

void lighting_write(const Map& map, std::string& out)
{
    const Lighting& r = map_getLighting(map);
    readOrder_writeInRecordOrder<kLightingValueCount>(r.order, r.kept, out,
                                     [&r](int field) { return lineText(r, static_cast<std::size_t>(field)); });
}

} // namespace quib
