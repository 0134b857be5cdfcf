/*
 * Reads, edits and writes the theater and the two rectangles of the [Map] section, and stores the
 * IsoMapPack5 text as one string. Beside the parsed numbers the record can hold a whole line as
 * read, which is written in their place when the numbers would not reproduce it. Reading fills
 * both forms, setters drop the line and mark the key as set, and writing goes through the read
 * order so that keys and kept lines come out in their places. mapPack_afterReading has to follow
 * the last line read, as it marks the order as coming from a file.
 */
#include "document/MapPack.h"

#include "core/Fatal.h"
#include "core/Text.h"
#include "document/Map.h"
#include "document/ModuleAlloc.h"

#include <limits>

namespace quib {

namespace {

// The position in this list is the number stored in the record, and the first name is also what
// mapPack_getTheater falls back to. Reordering would change the meaning of stored numbers.
constexpr std::array<std::string_view, 4> kTheaters = {"TEMPERATE", "DESERT", "TUNDRA", "SNOW"};

// The keys of [Map] as fields of its read order, in the writer's order.
constexpr int kTheaterField = 0;
// These numbers identify a key in the read order: reading, the setters and the switch in
// mapPack_writeMap must all use the same one.
constexpr int kSizeField = 1;
constexpr int kLocalSizeField = 2;
constexpr int kMapFields[] = {kTheaterField, kSizeField, kLocalSizeField};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Length of the number that "%d" reads at the start of `s` (white space,
// sign, digits), 0 when there is none.
std::size_t numberLength(std::string_view s)
{
    // For " -12,5" the result is 4: blank, sign and two digits. A sign with no digit after it, as
    // in "+,5", gives 0, which callers take as no number.
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const std::size_t digitsStart = i;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    return i == digitsStart ? 0 : i;
}

std::string rectLine(std::string_view key, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h)
{
    // The key is a string_view with no promised terminating zero, so its length is passed to
    // "%.*s".
    return text_format("%.*s=%d,%d,%d,%d", static_cast<int>(key.size()), key.data(), x, y, w, h);
}

// Reads a Size or LocalSize line into the four fields; the line is kept
// when the fields do not write it back exactly.
void readRect(std::string_view line, std::string_view key, std::string_view value, std::int16_t& x,
              std::int16_t& y, std::int16_t& w, std::int16_t& h, std::optional<std::string>& rawLine)
{
    // If parsing fails the four fields keep their earlier values. The line is then sure to be kept
    // below, because a line that rectLine builds can always be parsed.
    if (const auto rect = mapPack_parseRect(value)) {
        x = (*rect)[0];
        y = (*rect)[1];
        w = (*rect)[2];
        h = (*rect)[3];
    }
    // "Size=0,0,80,60" matches and needs no copy. "Size=0, 0,80,60" gives the same numbers but
    // differs in one blank, so the line itself is stored.
    if (line == rectLine(key, x, y, w, h))
        rawLine.reset();
    else
        rawLine = std::string(line);
}

void writeRect(std::string& out, std::string_view key, std::int16_t x, std::int16_t y, std::int16_t w,
               std::int16_t h, const std::optional<std::string>& rawLine)
{
    text_appendLine(out, rawLine ? *rawLine : rectLine(key, x, y, w, h));
}

std::int16_t theaterNumber(std::string_view name)
{
    // The comparison is exact and case-sensitive: "SNOW" gives 3, while "Snow" and an empty name
    // give -1.
    for (std::size_t i = 0; i < kTheaters.size(); ++i)
        if (name == kTheaters[i])
            return static_cast<std::int16_t>(i);
    return -1;
}

} // namespace

std::unique_ptr<MapPack> mapPack_create() { return module_allocate<MapPack>("map pack"); }

// Also clears the flags for keys already read, without which the first Size line of the next file
// would be taken for a repeated one.
void mapPack_reset(MapPack& r) { r = MapPack{}; }

void mapPack_destroy(std::unique_ptr<MapPack>& r)
{
    // Unlike lighting_destroy, an empty pointer is treated as a fatal error here.
    if (!r)
        crash("Unable to deallocate null pointer... (mapPack_destroy)");
    r.reset();
}

void mapPack_setTheater(MapPack& r, std::string_view name)
{
    const std::int16_t t = theaterNumber(name);
    // With a kept line the output changes even if the number does not: after "Theater=SNOW;x",
    // setting "SNOW" replaces that text with the plain name, so the key counts as set.
    if (t != r.theater || r.theaterLine)
        readOrder_markSet(r.order, kTheaterField);
    r.theater = t;
    r.theaterLine.reset();
}

std::string mapPack_getTheater(const MapPack& r)
{
    // The number is -1 for an unknown name; the range test turns that into index 0, so callers get
    // "TEMPERATE" and never an index outside the table.
    const bool known = r.theater >= 0 && static_cast<std::size_t>(r.theater) < kTheaters.size();
    return std::string(kTheaters[known ? static_cast<std::size_t>(r.theater) : 0]);
}

std::int16_t mapPack_getSizeX(const MapPack& r) { return r.sizeX; }
std::int16_t mapPack_getSizeY(const MapPack& r) { return r.sizeY; }
std::int16_t mapPack_getSizeWidth(const MapPack& r) { return r.sizeWidth; }
std::int16_t mapPack_getSizeHeight(const MapPack& r) { return r.sizeHeight; }
std::int16_t mapPack_getLocalSizeX(const MapPack& r) { return r.localSizeX; }
std::int16_t mapPack_getLocalSizeY(const MapPack& r) { return r.localSizeY; }
std::int16_t mapPack_getLocalSizeWidth(const MapPack& r) { return r.localSizeWidth; }
std::int16_t mapPack_getLocalSizeHeight(const MapPack& r) { return r.localSizeHeight; }

// Changing a number drops the line kept as read, so the line is generated.
namespace {
void setNumber(MapPack& r, std::int16_t& field, std::int16_t v, std::optional<std::string>& line, int key)
{
    // Only a different number marks the key as set, but the kept line is dropped in either case,
    // so setting the same width still turns "Size=0, 0,80,60" into the generated form.
    if (field != v)
        readOrder_markSet(r.order, key);
    field = v;
    line.reset();
}
} // namespace

// The four Size setters share one kept line and one key, because their numbers stand on a single
// line: changing any of them regenerates all four. The LocalSize setters do the same with their
// own line and key.
void mapPack_setSizeX(MapPack& r, std::int16_t v) { setNumber(r, r.sizeX, v, r.sizeLine, kSizeField); }
void mapPack_setSizeY(MapPack& r, std::int16_t v) { setNumber(r, r.sizeY, v, r.sizeLine, kSizeField); }
void mapPack_setSizeWidth(MapPack& r, std::int16_t v) { setNumber(r, r.sizeWidth, v, r.sizeLine, kSizeField); }
void mapPack_setSizeHeight(MapPack& r, std::int16_t v) { setNumber(r, r.sizeHeight, v, r.sizeLine, kSizeField); }
void mapPack_setLocalSizeX(MapPack& r, std::int16_t v)
{
    setNumber(r, r.localSizeX, v, r.localSizeLine, kLocalSizeField);
}
void mapPack_setLocalSizeY(MapPack& r, std::int16_t v)
{
    setNumber(r, r.localSizeY, v, r.localSizeLine, kLocalSizeField);
}
void mapPack_setLocalSizeWidth(MapPack& r, std::int16_t v)
{
    setNumber(r, r.localSizeWidth, v, r.localSizeLine, kLocalSizeField);
}
void mapPack_setLocalSizeHeight(MapPack& r, std::int16_t v)
{
    setNumber(r, r.localSizeHeight, v, r.localSizeLine, kLocalSizeField);
}

void mapPack_setIsoMapPack5(MapPack& r, std::string text) { r.isoMapPack5 = std::move(text); }

// Null means that no text has been set, which differs from an empty text. The pointer leads into
// the record, so a reset or destroy makes it invalid.
const std::string* mapPack_getIsoMapPack5(const MapPack& r) { return r.isoMapPack5 ? &*r.isoMapPack5 : nullptr; }

std::optional<std::array<long long, 4>> mapPack_parseRectNumbers(std::string_view value)
{
    std::array<long long, 4> rect{};
    // Each round takes one number off the front and, except after the fourth, the comma behind it.
    // "0,0,80,60" shrinks to "0,80,60", "80,60", "60" and then to nothing. Text after the fourth
    // number is ignored.
    for (std::size_t i = 0; i < rect.size(); ++i) {
        const std::size_t n = numberLength(value);
        if (n == 0)
            return std::nullopt;
        // The length found above limits the conversion to the number itself. A failed conversion
        // rejects the whole rectangle.
        const auto v = text_toLong(value.substr(0, n));
        if (!v)
            return std::nullopt;
        rect[i] = *v;
        value.remove_prefix(n);
        if (i + 1 < rect.size()) {
            // The comma must follow the digits directly: "0, 0" is accepted because numberLength
            // skips blanks before a number, but "0 ,0" is not.
            if (value.empty() || value.front() != ',')
                return std::nullopt;
            value.remove_prefix(1);
        }
    }
    return rect;
}

std::optional<std::array<std::int16_t, 4>> mapPack_parseRect(std::string_view value)
{
    const auto numbers = mapPack_parseRectNumbers(value);
    if (!numbers)
        return std::nullopt;
    std::array<std::int16_t, 4> rect{};
    for (std::size_t i = 0; i < rect.size(); ++i) {
        const long long v = (*numbers)[i];
        // One number outside -32768 to 32767 rejects all four, so "0,0,40000,60" gives no
        // rectangle rather than a wrapped width.
        if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
            return std::nullopt;
        rect[i] = static_cast<std::int16_t>(v);
    }
    return rect;
}

void mapPack_readMapLine(Map& map, std::string_view line)
{
    MapPack& r = map_getMapPack(map);
    std::string_view key, value;
    if (!text_splitKeyValue(line, key, value)) {
        // A line that cannot be split into key and value is kept in its place among the others.
        readOrder_keepLine(r.order, r.kept, line);
        return;
    }
    // The first line of a key is read; a repeated one is kept in its place.
    auto first = [&](bool& read, int field) {
        if (read)
            return false;
        read = true;
        // Notes the place of the key in the file so that the writer can put it there again. A
        // repeated key has already been turned away, so the callback has no earlier line to
        // supply.
        readOrder_readField(r.order, r.kept, field, [] { return std::string(); });
        return true;
    };
    // When first answers false, the remaining conditions fail as well and a repeated key reaches
    // the final else, which keeps its line.
    if (key == "Theater" && first(r.theaterRead, kTheaterField)) {
        std::size_t letters = 0;
        while (letters < value.size() && isLetter(value[letters]))
            ++letters;
        // Only the leading letters are looked up: "SNOW;x" gives 3 from "SNOW", and the line is
        // kept for the rest. An unknown name stores -1 and its line is kept too.
        r.theater = theaterNumber(value.substr(0, letters));
        // Only the four names themselves are generated again.
        if (r.theater >= 0 && letters == value.size())
            r.theaterLine.reset();
        else
            r.theaterLine = std::string(line);
    } else if (key == "Size" && first(r.sizeRead, kSizeField)) {
        readRect(line, key, value, r.sizeX, r.sizeY, r.sizeWidth, r.sizeHeight, r.sizeLine);
    } else if (key == "LocalSize" && first(r.localSizeRead, kLocalSizeField)) {
        readRect(line, key, value, r.localSizeX, r.localSizeY, r.localSizeWidth, r.localSizeHeight,
                 r.localSizeLine);
    } else {
        readOrder_keepLine(r.order, r.kept, line);
    }
}

void mapPack_writeMap(const Map& map, std::string& out)
{
    const MapPack& r = map_getMapPack(map);
    // The callback writes one field on request; which fields are asked for, and when, is settled
    // by the read order. kMapFields gives the writer's own order: Theater, Size, LocalSize.
    readOrder_write(r.order, r.kept, kMapFields, out, [&r](int field, std::string& o) {
        switch (field) {
        case kTheaterField:
            text_appendLine(o, r.theaterLine ? *r.theaterLine : "Theater=" + mapPack_getTheater(r));
            break;
        case kSizeField:
            writeRect(o, "Size", r.sizeX, r.sizeY, r.sizeWidth, r.sizeHeight, r.sizeLine);
            break;
        case kLocalSizeField:
            writeRect(o, "LocalSize", r.localSizeX, r.localSizeY, r.localSizeWidth, r.localSizeHeight,
                      r.localSizeLine);
            break;
        }
    });
}

void mapPack_afterReading(Map& map) { map_getMapPack(map).order.fromFile = true; }

} // namespace quib
