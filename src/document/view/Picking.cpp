#include "document/view/Picking.h"

#include "document/Map.h"
#include "document/view/ViewGeometry.h"
#include "typedb/ObjectInfo.h"

#include <vector>

namespace quib {

namespace {

Footprint footprintOf(const TypeDatabase& db, ObjectTable table, int type)
{
    const std::vector<ObjectType>& types = objectInfo_types(db, table);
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
    const int pavement = objectInfo_getShortNamedBuilding(db, "GAPAVE");
    const auto& structures = map.structures->records;
    auto isPavement = [pavement](const Structure& s) { return s.type == pavement; };
    auto notPavement = [pavement](const Structure& s) { return s.type != pavement; };
    auto none = [](const auto&) { return false; };
    auto hit = [](ObjectKind kind, int i) { return Pick{kind, i}; };
    int i = -1;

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
        for (std::size_t t = 0; t < tubes.size(); ++t)
            if (tubes[t].active && tubes[t].start == cell)
                return hit(ObjectKind::Tube, static_cast<int>(t));
        // Any cell of the path, the end cell of a 100-step tunnel included.
        for (std::size_t t = 0; t < tubes.size(); ++t) {
            if (!tubes[t].active)
                continue;
            Coordinate c = tubes[t].start;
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

} // namespace quib
