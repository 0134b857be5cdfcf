#pragma once
// Lighting: the twelve numbers of [Lighting], normal and ion storm light.
#include "core/KeptLines.h"
#include "document/ReadOrder.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quib {

struct Map;

// The values in record order, which is also the order of the written lines.
enum class LightingValue {
    ambient,
    red,
    green,
    blue,
    ground,
    level,
    ionAmbient,
    ionRed,
    ionGreen,
    ionBlue,
    ionGround,
    ionLevel,
};
inline constexpr int kLightingValueCount = 12;

struct Lighting {
    // Indexed by LightingValue; reset values 1, 1, 1, 1, 0.1, 0.001, 0.62,
    // 1.62, 1.25, 0.34, 0.1, 0.001.
    std::array<double, kLightingValueCount> values{};
    // The value text of a line that "%f" would not write back identically
    // ("0.93", "abc"); written back instead of the number until the value is
    // changed.
    std::array<std::optional<std::string>, kLightingValueCount> keptValues{};
    // Lines of the section that no key here takes, and repeated keys.
    KeptLines kept;
    // The keys the file's section had and their order, and the values set
    // since; a document read from a file writes only those.
    ReadOrder order;
    friend bool operator==(const Lighting&, const Lighting&) = default;
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for lighting" through crash when that fails.
std::unique_ptr<Lighting> lighting_create();
void lighting_reset(Lighting& r);
void lighting_destroy(std::unique_ptr<Lighting>& r);

// The key of a value ("Ambient", "IonLevel", ...).
std::string_view lighting_key(LightingValue v);

// Generic access. A set that changes the value drops its kept text and has
// the key written even when the file lacked it.
double lighting_get(const Lighting& r, LightingValue v);
void lighting_set(Lighting& r, LightingValue v, double value);

double lighting_getAmbient(const Lighting& r);
double lighting_getRed(const Lighting& r);
double lighting_getGreen(const Lighting& r);
double lighting_getBlue(const Lighting& r);
double lighting_getGround(const Lighting& r);
double lighting_getLevel(const Lighting& r);
double lighting_getIonAmbient(const Lighting& r);
double lighting_getIonRed(const Lighting& r);
double lighting_getIonGreen(const Lighting& r);
double lighting_getIonBlue(const Lighting& r);
double lighting_getIonGround(const Lighting& r);
double lighting_getIonLevel(const Lighting& r);

void lighting_setAmbient(Lighting& r, double v);
void lighting_setRed(Lighting& r, double v);
void lighting_setGreen(Lighting& r, double v);
void lighting_setBlue(Lighting& r, double v);
void lighting_setGround(Lighting& r, double v);
void lighting_setLevel(Lighting& r, double v);
void lighting_setIonAmbient(Lighting& r, double v);
void lighting_setIonRed(Lighting& r, double v);
void lighting_setIonGreen(Lighting& r, double v);
void lighting_setIonBlue(Lighting& r, double v);
void lighting_setIonGround(Lighting& r, double v);
void lighting_setIonLevel(Lighting& r, double v);

// The number format of the settings sections, independent of the C locale
// (a GUI may set one with a decimal comma). Parsing reads what "%lf" reads:
// optional white space, sign, digits, fraction, exponent; it answers the
// number and how many characters it used, or nullopt when there is none.
struct ParsedNumber {
    double value;
    std::size_t used;
};
std::optional<ParsedNumber> lighting_parseNumber(std::string_view s);
// Six decimals, as "%f" writes them ("1.000000", "-0.500000").
std::string lighting_formatNumber(double v);

// One body line of [Lighting] (without its line end). The value's leading
// run of digits and '.' is read as a number (so no sign: "-0.5" holds no
// number, "0.5;x" is 0.5); a value that holds no number leaves the field
// unchanged. A value that would not be written back identically is kept as
// text. Lines with other keys, and repeated keys, are kept.
void lighting_readLine(Map& map, std::string_view line);
// After the whole file is read: the record now writes only the keys read
// and those set later.
void lighting_afterReading(Map& map);
// The section body, each line ended with CR LF: for a document read from a
// file the lines as read, then the values set since that the file lacked;
// otherwise the twelve values in record order as "Key=%f" (or the kept
// value text), then the kept lines.
void lighting_write(const Map& map, std::string& out);

} // namespace quib
