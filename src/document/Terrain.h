#pragma once
// Terrain: the placed terrain objects (trees and the like) and the [Terrain]
// section. The index of an object is only its slot. Change `active` only
// through these operations: the free-slot search relies on it.
#include "document/Coordinate.h"
#include "document/PlaceLine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

struct Map;
class TypeDatabase;

inline constexpr int kTerrainCapacity = 16384;
// Answer of terrain_getFree for a full table.
inline constexpr int kTerrainNone = kTerrainCapacity + 1;

struct TerrainObject {
    std::int16_t active = 0;
    std::int16_t type = 0; // index into the type database's terrain table
    Coordinate pos;
    // The file's text for the type when the type database does not give it
    // back exactly (an unknown name); written back until the type is set.
    std::optional<std::string> keptName;
    // The cell number's text as read when it is not how the writer writes
    // the number ("04", "+4"); written back while the object stays at
    // keptKeyPos.
    std::optional<std::string> keptKey;
    Coordinate keptKeyPos;
    friend bool operator==(const TerrainObject&, const TerrainObject&) = default;
};

// Kept lines: those beyond the table's capacity or without a numeric cell
// number.
struct Terrain : PlaceRecords<TerrainObject> {};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for terrain" through crash when that fails.
std::unique_ptr<Terrain> terrain_create();
void terrain_reset(Terrain& r);
void terrain_destroy(std::unique_ptr<Terrain>& r);
// One object back to its reset values (not in use); ignores a slot outside
// the table.
void terrain_resetSpecific(Terrain& r, int i);

// Lowest slot not in use; kTerrainNone when every one is.
int terrain_getFree(const Terrain& r);
std::int16_t terrain_isActive(const Terrain& r, int i);
void terrain_setActive(Terrain& r, int i, std::int16_t flag);
// Next slot above `after` that is in use (pass -1 to start); kTerrainNone
// when there is none.
int terrain_nextActive(const Terrain& r, int after);

// Getters answer 0 / (0, 0) for a slot outside the table; setters ignore it
// and mark the object in use.
std::int16_t terrain_getType(const Terrain& r, int i);
// Also forgets a kept name.
void terrain_setType(Terrain& r, int i, std::int16_t type);
Coordinate terrain_getPos(const Terrain& r, int i);
void terrain_setPos(Terrain& r, int i, Coordinate pos);
// True when the type is an entry of the type database's terrain table.
bool terrain_isTypeKnown(const TypeDatabase& db, const Terrain& r, int i);
// True when the object carries the file's own text for its type.
bool terrain_hasKeptName(const Terrain& r, int i);
// The name written for the object: the kept text, or the type's short
// name. An object of an unknown type is drawn as an outline labelled with
// it.
std::string terrain_getName(const TypeDatabase& db, const Terrain& r, int i);

// [Terrain]: one body line "cell number=type short name".
void terrain_readLine(Map& map, std::string_view line);
// Body of [Terrain]: every object in use in slot order, then the kept lines.
void terrain_write(const Map& map, std::string& out);

} // namespace quib
