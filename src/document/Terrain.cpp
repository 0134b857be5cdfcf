#include "document/Terrain.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/ModuleAlloc.h"
#include "typedb/ObjectInfo.h"

#include <algorithm>

namespace quib {

namespace {

bool inTable(int i) { return i >= 0 && i < kTerrainCapacity; }

// A number as "%d" reads it, but only when nothing follows its digits.
std::optional<long long> wholeNumber(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const std::size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    if (i == digits || i != s.size())
        return std::nullopt;
    return text_toLong(s);
}

// The short name at the start of a value: upper-case letters and digits.
std::string_view shortNamePrefix(std::string_view value)
{
    std::size_t n = 0;
    while (n < value.size() && ((value[n] >= 'A' && value[n] <= 'Z') || (value[n] >= '0' && value[n] <= '9')))
        ++n;
    return value.substr(0, n);
}

} // namespace

std::unique_ptr<Terrain> terrain_create()
{
    auto r = module_allocate<Terrain>("terrain");
    terrain_reset(*r);
    return r;
}

void terrain_reset(Terrain& r)
{
    r.records.assign(kTerrainCapacity, TerrainObject{});
    keptLines_clear(r.kept);
    r.freeHint = 0;
}

void terrain_destroy(std::unique_ptr<Terrain>& r) { r.reset(); }

void terrain_resetSpecific(Terrain& r, int i)
{
    if (!inTable(i))
        return;
    r.records[i] = TerrainObject{};
    r.freeHint = std::min(r.freeHint, i);
}

int terrain_getFree(const Terrain& r)
{
    for (int i = r.freeHint; i < kTerrainCapacity; ++i) {
        if (!r.records[i].active) {
            r.freeHint = i;
            return i;
        }
    }
    r.freeHint = kTerrainCapacity;
    return kTerrainNone;
}

std::int16_t terrain_isActive(const Terrain& r, int i) { return inTable(i) ? r.records[i].active : 0; }

void terrain_setActive(Terrain& r, int i, std::int16_t flag)
{
    if (!inTable(i))
        return;
    r.records[i].active = flag;
    if (!flag)
        r.freeHint = std::min(r.freeHint, i);
}

int terrain_nextActive(const Terrain& r, int after)
{
    for (int i = std::max(after + 1, 0); i < kTerrainCapacity; ++i)
        if (r.records[i].active)
            return i;
    return kTerrainNone;
}

std::int16_t terrain_getType(const Terrain& r, int i) { return inTable(i) ? r.records[i].type : 0; }

void terrain_setType(Terrain& r, int i, std::int16_t type)
{
    if (!inTable(i))
        return;
    TerrainObject& t = r.records[i];
    t.active = 1;
    t.type = type;
    t.keptName.reset();
}

Coordinate terrain_getPos(const Terrain& r, int i) { return inTable(i) ? r.records[i].pos : Coordinate{}; }

void terrain_setPos(Terrain& r, int i, Coordinate pos)
{
    if (!inTable(i))
        return;
    r.records[i].active = 1;
    r.records[i].pos = pos;
}

bool terrain_isTypeKnown(const Terrain& r, int i)
{
    const int type = terrain_getType(r, i);
    return inTable(i) && type >= 0 && type < objectInfo_numTerrain();
}

bool terrain_hasKeptName(const Terrain& r, int i) { return inTable(i) && r.records[i].keptName.has_value(); }

std::string terrain_getName(const Terrain& r, int i)
{
    if (inTable(i) && r.records[i].keptName)
        return *r.records[i].keptName;
    return objectInfo_getTerrainShortName(terrain_getType(r, i));
}

void terrain_readLine(Map& map, std::string_view line)
{
    Terrain& r = map_getTerrain(map);
    std::string_view key = line, value;
    text_splitKeyValue(line, key, value);
    const auto cell = wholeNumber(key);
    const int i = cell ? terrain_getFree(r) : kTerrainNone;
    if (i == kTerrainNone) {
        keptLines_add(r.kept, line);
        return;
    }
    terrain_resetSpecific(r, i);
    terrain_setPos(r, i, coordinate_fromCellNumber(static_cast<long>(*cell)));
    const std::int16_t type = objectInfo_getShortNamedTerrain(shortNamePrefix(value));
    terrain_setType(r, i, type);
    // A name the type database does not know (or a missing one) must not
    // turn into another type's name on saving.
    if (objectInfo_getTerrainShortName(type) != value)
        r.records[i].keptName = std::string(value);
}

void terrain_write(const Map& map, std::string& out)
{
    const Terrain& r = map_getTerrain(map);
    std::string line;
    for (int i = terrain_nextActive(r, -1); i != kTerrainNone; i = terrain_nextActive(r, i)) {
        line = std::to_string(coordinate_toCellNumber(r.records[i].pos));
        line += '=';
        line += terrain_getName(r, i);
        text_appendLine(out, line);
    }
    keptLines_write(r.kept, out);
}

} // namespace quib
