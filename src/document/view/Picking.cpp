/*
 * Finds the object at a cell of the map in two ways that try the kinds in the same order.
 * view_objectAt searches the records on each call; PickIndex::rebuild notes the lowest slot per
 * cell and group beforehand, so that its objectAt needs one lookup and a pass over the very large
 * objects. The index does not follow the map: after a change of records or types it answers for
 * the old state until it is rebuilt. The resulting Pick, a kind and a slot, is turned into text by
 * view_describePick and view_pickTypeName.
 */
#include "document/view/Picking.h"
#include "document/Aircraft.h"
#include "document/Celltags.h"
#include "document/House.h"
#include "document/Infantry.h"
#include "document/MapPack.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/Structure.h"
#include "document/Triggers.h"
#include "document/Tube.h"
#include "document/Unit.h"
#include "document/Waypoint.h"
#include "document/Terrain.h"

#include "document/Map.h"
#include "document/view/ViewGeometry.h"
#include "typedb/ObjectInfo.h"

#include <vector>

namespace quib {

namespace {

Footprint footprintOf(const TypeDatabase& db, ObjectTable table, int type)
{
    const std::vector<ObjectType>& types = objectInfo_types(db, table);
    // A type the database does not have gives a default Footprint, unlike the search below, which
    // treats such an object as one cell.
    if (type < 0 || type >= static_cast<int>(types.size()))
        return {};
    const ObjectType& t = types[static_cast<std::size_t>(type)];
    return {t.width, t.height};
}

// First active record of `records` whose footprint holds `cell`; `skip`
// filters records out.
template <class Records, class Skip>
int findInFootprint(const Records& records, const TypeDatabase& db, ObjectTable table, Coordinate cell, Skip skip)
{
    const auto& types = objectInfo_types(db, table);
    const int count = static_cast<int>(types.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        if (!r.active || skip(r))
            continue;
        // Cheap rejection before the type lookup: the object's cell must be
        // above and left of the cell.
        if (r.pos.u > cell.u || r.pos.v > cell.v)
            continue;
        // An object of unknown type counts as a single cell, so it can still be picked.
        int w = 1, h = 1;
        if (r.type >= 0 && r.type < count) {
            w = types[static_cast<std::size_t>(r.type)].width;
            h = types[static_cast<std::size_t>(r.type)].height;
        }
        if (view_inFootprint(r.pos, w, h, cell))
            return static_cast<int>(i);
    }
    return -1;
}

// For objects that take up just their own cell; as above, the lowest matching slot wins.
template <class Records>
int findAtCell(const Records& records, Coordinate cell)
{
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].active && records[i].pos == cell)
            return static_cast<int>(i);
    return -1;
}

} // namespace

Footprint view_buildingFootprint(const TypeDatabase& db, int type) { return footprintOf(db, ObjectTable::Buildings, type); }
Footprint view_unitFootprint(const TypeDatabase& db, int type) { return footprintOf(db, ObjectTable::Units, type); }
Footprint view_infantryFootprint(const TypeDatabase& db, int type) { return footprintOf(db, ObjectTable::Infantry, type); }
Footprint view_aircraftFootprint(const TypeDatabase& db, int type) { return footprintOf(db, ObjectTable::Aircraft, type); }
Footprint view_terrainFootprint(const TypeDatabase& db, int type) { return footprintOf(db, ObjectTable::Terrain, type); }

Pick view_objectAt(const Map& map, const ShownKinds& shown, Coordinate cell)
{
    const TypeDatabase& db = map_getTypes(map);
    // Structures of this type are searched last and all others first, so anything standing on
    // pavement is picked before the pavement itself.
    const int pavement = objectInfo_getShortNamedBuilding(db, "GAPAVE");
    const auto& structures = map.structures->records;
    auto isPavement = [pavement](const Structure& s) { return s.type == pavement; };
    auto notPavement = [pavement](const Structure& s) { return s.type != pavement; };
    auto none = [](const auto&) { return false; };
    auto hit = [](ObjectKind kind, int i) { return Pick{kind, i}; };
    int i = -1;

    // The order of these tests is the order of precedence, and the group numbers of PickIndex
    // repeat it, so both have to change together. A hidden kind is not searched and lets the kinds
    // after it be found.
    if (shown.buildings && (i = findInFootprint(structures, db, ObjectTable::Buildings, cell, isPavement)) >= 0)
        return hit(ObjectKind::Structure, i);
    if (shown.units && (i = findInFootprint(map.units->records, db, ObjectTable::Units, cell, none)) >= 0)
        return hit(ObjectKind::Unit, i);
    if (shown.infantry && (i = findInFootprint(map.infantry->records, db, ObjectTable::Infantry, cell, none)) >= 0)
        return hit(ObjectKind::Infantry, i);
    if (shown.aircraft && (i = findInFootprint(map.aircrafts->records, db, ObjectTable::Aircraft, cell, none)) >= 0)
        return hit(ObjectKind::Aircraft, i);
    if (shown.waypoints && (i = findAtCell(map.waypoints->records, cell)) >= 0)
        return hit(ObjectKind::Waypoint, i);
    if (shown.terrain && (i = findInFootprint(map.terrain->records, db, ObjectTable::Terrain, cell, none)) >= 0)
        return hit(ObjectKind::Terrain, i);
    if (shown.tubes) {
        const auto& tubes = map.tubes->records;
        // All starts are tried before any path: if tunnel 0 passes through the cell and tunnel 3
        // starts there, tunnel 3 is picked.
        for (std::size_t t = 0; t < tubes.size(); ++t)
            if (tubes[t].active && tubes[t].start == cell)
                return hit(ObjectKind::Tube, static_cast<int>(t));
        // Any cell of the path, the end cell of a 100-step tunnel included.
        for (std::size_t t = 0; t < tubes.size(); ++t) {
            if (!tubes[t].active)
                continue;
            Coordinate c = tubes[t].start;
            // Follows the path by adding one direction after another to the start. An unused entry
            // is skipped and does not end the path, so entries behind it still count.
            for (int k = 0; k < kTubeSteps; ++k) {
                const int d = tubes[t].directions[static_cast<std::size_t>(k)];
                if (d < 0)
                    continue; // an unused entry stays on the cell
                c = coordinate_add(c, tube_dir2Pos(d));
                if (c == cell)
                    return hit(ObjectKind::Tube, static_cast<int>(t));
            }
        }
    }
    if (shown.celltags && (i = findAtCell(map.celltags->records, cell)) >= 0)
        return hit(ObjectKind::Celltag, i);
    if (shown.buildings && (i = findInFootprint(structures, db, ObjectTable::Buildings, cell, notPavement)) >= 0)
        return hit(ObjectKind::Structure, i);
    return {};
}

std::string view_describePick(const Map& map, const Pick& pick)
{
    const TypeDatabase& db = map_getTypes(map);
    const std::string n = std::to_string(pick.index);
    switch (pick.kind) {
    case ObjectKind::None: return {};
    case ObjectKind::Structure: return "structure " + n + " " + structure_getTypeShortName(db, *map.structures, pick.index);
    case ObjectKind::Unit: return "unit " + n + " " + unit_getTypeShortName(db, *map.units, pick.index);
    case ObjectKind::Infantry: return "infantry " + n + " " + infantry_getTypeShortName(db, *map.infantry, pick.index);
    case ObjectKind::Aircraft: return "aircraft " + n + " " + aircraft_getTypeShortName(db, *map.aircrafts, pick.index);
    case ObjectKind::Waypoint: return "waypoint " + n;
    case ObjectKind::Terrain: return "terrain " + n + " " + terrain_getName(db, *map.terrain, pick.index);
    case ObjectKind::Tube: return "tunnel " + n;
    case ObjectKind::Celltag: return "cell tag " + n;
    }
    return {};
}

std::string view_pickTypeName(const Map& map, const Pick& pick)
{
    ObjectTable table = ObjectTable::Buildings;
    // Stays -1 only until a case sets it. Kinds without a type table, such as waypoints and
    // tunnels, leave through the default with an empty name.
    int type = -1;
    switch (pick.kind) {
    case ObjectKind::Structure: type = structure_getType(*map.structures, pick.index); break;
    case ObjectKind::Unit: table = ObjectTable::Units, type = unit_getType(*map.units, pick.index); break;
    case ObjectKind::Infantry: table = ObjectTable::Infantry, type = infantry_getType(*map.infantry, pick.index); break;
    case ObjectKind::Aircraft: table = ObjectTable::Aircraft, type = aircraft_getType(*map.aircrafts, pick.index); break;
    case ObjectKind::Terrain: table = ObjectTable::Terrain, type = terrain_getType(*map.terrain, pick.index); break;
    default: return {};
    }
    const auto& types = objectInfo_types(map_getTypes(map), table);
    // The type stored in a record may lie outside the database, so it is checked before it is used
    // as an index.
    return type >= 0 && type < static_cast<int>(types.size()) ? types[static_cast<std::size_t>(type)].name : std::string();
}

} // namespace quib

namespace quib {

namespace {

// Limits how many cells one object can add to the index. A 16 by 16 footprint has 256 cells and is
// still listed; 16 by 17 has 272 and is kept as an oversized one.
constexpr int kMaxListedCells = 256;

// Puts u in the upper and v in the lower 32 bits. The step through a 32-bit unsigned type keeps a
// negative v out of the upper half: (1, -1) gives 0x1FFFFFFFF, and no two cells share a key.
std::uint64_t cellKey(Coordinate c)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.u)) << 32) | static_cast<std::uint32_t>(c.v);
}

} // namespace

void PickIndex::note(int group, Coordinate cell, int slot)
{
    auto [it, added] = cells_.try_emplace(cellKey(cell));
    // Slot 0 is a valid object, so a new entry has to be filled with -1 to mean that no group has
    // anything here.
    if (added)
        it->second.fill(-1);
    std::int32_t& first = it->second[static_cast<std::size_t>(group)];
    // Keeps the lowest slot whatever the order of the calls, which is the record a search from the
    // front would find.
    if (first < 0 || slot < first)
        first = slot;
}

void PickIndex::rebuild(const Map& map)
{
    cells_.clear();
    oversized_.clear();
    const TypeDatabase& db = map_getTypes(map);
    const int pavement = objectInfo_getShortNamedBuilding(db, "GAPAVE");
    // groupOf may replace the given group per record; the structures use this to split off
    // pavement as group 9, behind everything else.
    auto addFootprints = [this, &db](const auto& records, ObjectTable table, int group, auto groupOf) {
        const auto& types = objectInfo_types(db, table);
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto& r = records[i];
            if (!r.active)
                continue;
            const int g = groupOf(r, group);
            int w = 1, h = 1;
            if (r.type >= 0 && r.type < static_cast<int>(types.size())) {
                w = types[static_cast<std::size_t>(r.type)].width;
                h = types[static_cast<std::size_t>(r.type)].height;
            }
            // Tested before the product, because two negative sizes would multiply to a positive
            // area: -20 by -20 would pass as 400 cells and be stored as oversized.
            if (w <= 0 || h <= 0)
                continue;
            if (w * h > kMaxListedCells) {
                oversized_.push_back({g, static_cast<int>(i), r.pos, w, h});
                continue;
            }
            // Height runs along u and width along v: an object 2 wide and 3 high at (10, 20)
            // covers u 10 to 12 and v 20 to 21.
            for (int du = 0; du < h; ++du)
                for (int dv = 0; dv < w; ++dv)
                    note(g, {r.pos.u + du, r.pos.v + dv}, static_cast<int>(i));
        }
    };
    auto same = [](const auto&, int group) { return group; };
    addFootprints(map.structures->records, ObjectTable::Buildings, 0,
                  [pavement](const Structure& s, int) { return s.type == pavement ? 9 : 0; });
    addFootprints(map.units->records, ObjectTable::Units, 1, same);
    addFootprints(map.infantry->records, ObjectTable::Infantry, 2, same);
    addFootprints(map.aircrafts->records, ObjectTable::Aircraft, 3, same);
    const auto& waypoints = map.waypoints->records;
    for (std::size_t i = 0; i < waypoints.size(); ++i)
        if (waypoints[i].active)
            note(4, waypoints[i].pos, static_cast<int>(i));
    addFootprints(map.terrain->records, ObjectTable::Terrain, 5, same);
    const auto& tubes = map.tubes->records;
    for (std::size_t t = 0; t < tubes.size(); ++t) {
        if (!tubes[t].active)
            continue;
        Coordinate c = tubes[t].start;
        // The start goes into group 6 and the cells of the path into group 7, so that a start at a
        // cell beats a path through it, whichever slot is lower.
        note(6, c, static_cast<int>(t));
        for (int k = 0; k < kTubeSteps; ++k) {
            const int d = tubes[t].directions[static_cast<std::size_t>(k)];
            if (d < 0)
                continue;
            c = coordinate_add(c, tube_dir2Pos(d));
            note(7, c, static_cast<int>(t));
        }
    }
    const auto& celltags = map.celltags->records;
    for (std::size_t i = 0; i < celltags.size(); ++i)
        if (celltags[i].active)
            note(8, celltags[i].pos, static_cast<int>(i));
}

// The map is not read here; the answer comes from the last rebuild alone, filtered by what is
// shown now.
Pick PickIndex::objectAt(const Map&, const ShownKinds& shown, Coordinate cell) const
{
    // Indexed by the group numbers rebuild uses, as is the array below. Tunnels appear twice for
    // start and path, structures first and last for the pavement.
    static constexpr ObjectKind kinds[kGroups] = {ObjectKind::Structure, ObjectKind::Unit, ObjectKind::Infantry, ObjectKind::Aircraft,
                                                  ObjectKind::Waypoint, ObjectKind::Terrain, ObjectKind::Tube, ObjectKind::Tube,
                                                  ObjectKind::Celltag, ObjectKind::Structure};
    const bool on[kGroups] = {shown.buildings, shown.units, shown.infantry, shown.aircraft, shown.waypoints,
                              shown.terrain,   shown.tubes, shown.tubes,    shown.celltags, shown.buildings};
    // A copy of the cell's entry, so that the oversized objects can be merged in without changing
    // the index.
    std::array<std::int32_t, kGroups> first;
    first.fill(-1);
    if (const auto it = cells_.find(cellKey(cell)); it != cells_.end())
        first = it->second;
    for (const Oversized& o : oversized_)
        if (view_inFootprint(o.pos, o.w, o.h, cell)) {
            std::int32_t& f = first[static_cast<std::size_t>(o.group)];
            // If the cell lists slot 7 and an oversized object of the same group has slot 4, slot
            // 4 wins, as it would in a search from the front.
            if (f < 0 || o.slot < f)
                f = o.slot;
        }
    // The lowest shown group with an entry wins. A hidden group is passed over even if it has an
    // object here.
    for (int g = 0; g < kGroups; ++g)
        if (on[g] && first[static_cast<std::size_t>(g)] >= 0)
            return {kinds[g], first[static_cast<std::size_t>(g)]};
    return {};
}

} // namespace quib
