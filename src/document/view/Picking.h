#pragma once
// Which placed object the user means at a cell. Picking works on cells, not
// pixels: an object is hit when the cell lies in its footprint. The groups
// are searched in a fixed order, slots from 0 upward, the first hit wins;
// a hidden kind is never picked.
#include "document/Coordinate.h"

#include <cstdint>
#include <array>
#include <string>

namespace quib {

struct Map;
class TypeDatabase;

// The kinds a pick answers, also the kind of an object being moved.
enum class ObjectKind : std::int16_t {
    None = 0, Structure = 1, Unit = 2, Infantry = 3, Aircraft = 4, Waypoint = 5, Terrain = 6, Tube = 7, Celltag = 8
};

// Which kinds are shown (and so drawn and picked).
struct ShownKinds {
    bool buildings = true, units = true, infantry = true, aircraft = true, terrain = true, waypoints = true, tubes = true,
         celltags = true, overlay = true, transparency = true;
    // The terrain heights under everything (drawn only for a map whose tile
    // pack decodes); off gives the white ground.
    bool ground = true;
    // The ground tinted with the colours of the map's own preview picture,
    // where it has one that decodes.
    bool previewColours = true;
};

struct Pick {
    ObjectKind kind = ObjectKind::None;
    int index = 0; // slot, or waypoint number
    friend bool operator==(const Pick&, const Pick&) = default;
};

// The object at `cell`: structures other than pavement ("GAPAVE"), units,
// infantry, aircraft, waypoints, terrain objects, tunnels starting at the
// cell, tunnels passing it (any cell of the path, the end included), cell
// tags, and last pavement.
Pick view_objectAt(const Map& map, const ShownKinds& shown, Coordinate cell);

// Footprint size of an object's type (w along v, h along u); a type the
// database does not know counts as one cell.
struct Footprint {
    int w = 1, h = 1;
};
Footprint view_buildingFootprint(const TypeDatabase& db, int type);
Footprint view_unitFootprint(const TypeDatabase& db, int type);
Footprint view_infantryFootprint(const TypeDatabase& db, int type);
Footprint view_aircraftFootprint(const TypeDatabase& db, int type);
Footprint view_terrainFootprint(const TypeDatabase& db, int type);

// What the status bar says of a pick: "unit 12 QUTANK", "waypoint 7",
// "" for nothing. Names are those written to the file (kept names too).
std::string view_describePick(const Map& map, const Pick& pick);
// The full name of the picked object's type as the database gives it ("Light
// tank"); empty for a kind without a type or a type the database lacks.
std::string view_pickTypeName(const Map& map, const Pick& pick);

} // namespace quib

#include <unordered_map>
#include <vector>

namespace quib {

// The same answers as view_objectAt, from an index of cells built once from
// the map: a pick is a few look-ups instead of a walk through every table.
// Rebuild it after every change of the objects (the map view does so on
// the document's notices).
class PickIndex {
public:
    void rebuild(const Map& map);
    Pick objectAt(const Map& map, const ShownKinds& shown, Coordinate cell) const;

private:
    // The groups in the order they are searched.
    static constexpr int kGroups = 10;
    struct Oversized {
        int group, slot;
        Coordinate pos;
        int w, h;
    };
    void note(int group, Coordinate cell, int slot);
    std::unordered_map<std::uint64_t, std::array<std::int32_t, kGroups>> cells_;
    // Objects whose footprints are too large to list cell by cell.
    std::vector<Oversized> oversized_;
};

} // namespace quib
