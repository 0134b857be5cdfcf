#pragma once
// MapPack: the [Map] section (theater, map size, visible rectangle) and the
// [IsoMapPack5] tile pack, which is kept as the text read (TilePacks.h reads it
// as cells for drawing; nothing edits it).
#include "core/KeptLines.h"
#include "document/ReadOrder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quib {

struct Map;

struct MapPack {
    // 0 TEMPERATE, 1 DESERT, 2 TUNDRA, 3 SNOW, -1 any other name.
    std::int16_t theater = 0;
    std::int16_t sizeX = 0;
    std::int16_t sizeY = 0;
    std::int16_t sizeWidth = 100;
    std::int16_t sizeHeight = 100;
    std::int16_t localSizeX = 2;
    std::int16_t localSizeY = 5;
    std::int16_t localSizeWidth = 94;
    std::int16_t localSizeHeight = 90;
    // The body of [IsoMapPack5] exactly as read; none for a new map.
    std::optional<std::string> isoMapPack5;

    // Lines read that the numbers above do not reproduce exactly (an unknown
    // theater name, a size with more or fewer numbers, numbers beyond 16
    // bits, other spacing). Written back in place of the generated line
    // until the editing layer sets that field.
    std::optional<std::string> theaterLine;
    std::optional<std::string> sizeLine;
    std::optional<std::string> localSizeLine;
    // Whether a line of the key was read; a repeated key is kept as is.
    bool theaterRead = false;
    bool sizeRead = false;
    bool localSizeRead = false;
    // Lines of [Map] that no reader takes.
    KeptLines kept;
    // The keys the file's [Map] had, in their order (fields: 0 Theater,
    // 1 Size, 2 LocalSize); a key the file lacked is written once set.
    ReadOrder order;
    friend bool operator==(const MapPack&, const MapPack&) = default;
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for map pack" through crash when that fails.
std::unique_ptr<MapPack> mapPack_create();
// Reset values above; the tile pack and every kept line are dropped.
void mapPack_reset(MapPack& r);
// "Unable to deallocate null pointer... (mapPack_destroy)" through crash when
// there is no record.
void mapPack_destroy(std::unique_ptr<MapPack>& r);

// Exactly "TEMPERATE" 0, "DESERT" 1, "TUNDRA" 2, "SNOW" 3, anything else -1.
void mapPack_setTheater(MapPack& r, std::string_view name);
// "DESERT", "TUNDRA", "SNOW", or "TEMPERATE" for every other value.
std::string mapPack_getTheater(const MapPack& r);

std::int16_t mapPack_getSizeX(const MapPack& r);
std::int16_t mapPack_getSizeY(const MapPack& r);
std::int16_t mapPack_getSizeWidth(const MapPack& r);
std::int16_t mapPack_getSizeHeight(const MapPack& r);
std::int16_t mapPack_getLocalSizeX(const MapPack& r);
std::int16_t mapPack_getLocalSizeY(const MapPack& r);
std::int16_t mapPack_getLocalSizeWidth(const MapPack& r);
std::int16_t mapPack_getLocalSizeHeight(const MapPack& r);
void mapPack_setSizeX(MapPack& r, std::int16_t v);
void mapPack_setSizeY(MapPack& r, std::int16_t v);
void mapPack_setSizeWidth(MapPack& r, std::int16_t v);
void mapPack_setSizeHeight(MapPack& r, std::int16_t v);
void mapPack_setLocalSizeX(MapPack& r, std::int16_t v);
void mapPack_setLocalSizeY(MapPack& r, std::int16_t v);
void mapPack_setLocalSizeWidth(MapPack& r, std::int16_t v);
void mapPack_setLocalSizeHeight(MapPack& r, std::int16_t v);

// Stores the tile pack text (the numbered lines with their line breaks).
void mapPack_setIsoMapPack5(MapPack& r, std::string text);
// The tile pack text, or null when there is none.
const std::string* mapPack_getIsoMapPack5(const MapPack& r);

// One body line of [Map], without its line end.
void mapPack_readMapLine(Map& map, std::string_view line);
// The body of [Map]: for a map read from a file its lines in the file's
// order (keys it lacked only once set); for a new map Theater, Size,
// LocalSize, then the kept lines.
void mapPack_writeMap(const Map& map, std::string& out);
// After reading: the map's [Map] is the file's.
void mapPack_afterReading(Map& map);

// Four numbers x, y, width, height as "%d,%d,%d,%d" reads them from the
// value of a Size line; nullopt when the value does not hold four numbers
// or one of them does not fit in 16 bits. Shared with [Preview].
std::optional<std::array<std::int16_t, 4>> mapPack_parseRect(std::string_view value);
// The four numbers as read, whatever their size (nullopt when the value
// does not hold four numbers that fit in a long long).
std::optional<std::array<long long, 4>> mapPack_parseRectNumbers(std::string_view value);

} // namespace quib
