/*
 * Keeps the placed terrain objects in a fixed table of slots and converts them from and to the
 * lines of the [Terrain] section. Slot handling is left to the shared recordTable and placeLine
 * helpers; the code here adds the type names and the text that must survive a load and save
 * unchanged. Reading stores a type index and, where the writer would spell the name or cell number
 * differently, the original text beside it. Writing prefers that text as long as it still applies.
 */
#include "document/Terrain.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/PlaceLine.h"
#include "typedb/ObjectInfo.h"

namespace quib {

namespace {

constexpr int kCap = kTerrainCapacity;

bool inTable(int i) { return recordTable_inTable<kCap>(i); }

// The short name at the start of a value: upper-case letters and digits.
std::string_view shortNamePrefix(std::string_view value)
{
    // Stops at the first other character: "TREE01 x" gives "TREE01", and "tree01" gives an empty
    // view.
    std::size_t n = 0;
    while (n < value.size() && ((value[n] >= 'A' && value[n] <= 'Z') || (value[n] >= '0' && value[n] <= '9')))
        ++n;
    return value.substr(0, n);
}

} // namespace

std::unique_ptr<Terrain> terrain_create() { return placeLine_create<Terrain>("terrain"); }

void terrain_reset(Terrain& r) { placeLine_reset(r); }

void terrain_destroy(std::unique_ptr<Terrain>& r) { r.reset(); }

void terrain_resetSpecific(Terrain& r, int i) { recordTable_resetSpecific<kCap>(r, i); }

int terrain_getFree(const Terrain& r) { return recordTable_getFree<kCap>(r); }

std::int16_t terrain_isActive(const Terrain& r, int i) { return recordTable_isActive<kCap>(r, i); }

void terrain_setActive(Terrain& r, int i, std::int16_t flag) { recordTable_setActive<kCap>(r, i, flag); }

int terrain_nextActive(const Terrain& r, int after) { return recordTable_nextActive<kCap>(r, after); }

std::int16_t terrain_getType(const Terrain& r, int i) { return recordTable_get<kCap>(r, i, &TerrainObject::type); }

void terrain_setType(Terrain& r, int i, std::int16_t type)
{
    recordTable_change<kCap>(r, i, [&](TerrainObject& t) {
        t.type = type;
        // terrain_getName prefers the kept name, so leaving it would save the object under its
        // former type.
        t.keptName.reset();
    });
}

Coordinate terrain_getPos(const Terrain& r, int i) { return recordTable_get<kCap>(r, i, &TerrainObject::pos); }

void terrain_setPos(Terrain& r, int i, Coordinate pos) { recordTable_set<kCap>(r, i, &TerrainObject::pos, pos); }

bool terrain_isTypeKnown(const TypeDatabase& db, const Terrain& r, int i)
{
    // A slot outside the table reads as type 0, which could pass for a real entry; hence the
    // inTable test below.
    const int type = terrain_getType(r, i);
    return inTable(i) && type >= 0 && type < objectInfo_numTerrain(db);
}

bool terrain_hasKeptName(const Terrain& r, int i) { return inTable(i) && recordTable_slot(r, i).keptName.has_value(); }

std::string terrain_getName(const TypeDatabase& db, const Terrain& r, int i)
{
    if (inTable(i) && recordTable_slot(r, i).keptName)
        return *recordTable_slot(r, i).keptName;
    return objectInfo_getTerrainShortName(db, terrain_getType(r, i));
}

void terrain_readLine(Map& map, std::string_view line)
{
    const TypeDatabase& db = map_getTypes(map);
    Terrain& r = map_getTerrain(map);
    std::string_view value;
    const int i = placeLine_takeCell<kCap>(r, line, value);
    if (i < 0)
        return;
    const std::int16_t type = objectInfo_getShortNamedTerrain(db, shortNamePrefix(value));
    // Must come before keptName is stored, because setting the type clears it.
    terrain_setType(r, i, type);
    // A name the type database does not know (or a missing one) must not
    // turn into another type's name on saving.
    if (objectInfo_getTerrainShortName(db, type) != value)
        recordTable_use(r, i).keptName = std::string(value);
    TerrainObject& t = recordTable_use(r, i);
    const std::string_view key = line.substr(0, line.find('='));
    // For "04=..." the cell number is 4, which would be written as "4", so "04" is kept together
    // with the position it belongs to.
    if (!text_spellsInt(key, coordinate_toCellNumber(t.pos))) {
        t.keptKey = std::string(key);
        t.keptKeyPos = t.pos;
    }
}

void terrain_write(const Map& map, std::string& out)
{
    const Terrain& r = map_getTerrain(map);
    recordTable_forEachActive<kCap>(r, [&](int i, const TerrainObject& t) {
        // The position is compared here instead of the key being dropped on a move, so an object
        // moved away and back gets its original spelling again.
        const std::string key = t.keptKey && t.keptKeyPos == t.pos ? *t.keptKey
                                                                    : std::to_string(coordinate_toCellNumber(t.pos));
        text_appendLine(out, key + "=" + terrain_getName(map_getTypes(map), r, i));
    });
    keptLines_write(r.kept, out);
}

} // namespace quib
