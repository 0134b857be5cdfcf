/*
 * Builds, resets and tears down the whole map document and gives access to its parts. A Map is a
 * set of owning handles, one for each section module, plus a pointer to a type database it does
 * not own and a random generator. map_create fills every handle, and the getters and map_reset
 * rely on that: they dereference without a check. Callers take a module's record from a getter and
 * change it through that module's own functions. A new module needs its line in create, destroy
 * and reset as well as its pair of getters.
 */
#include "document/Map.h"

#include "document/AITriggers.h"
#include "document/Aircraft.h"
#include "document/Basic.h"
#include "document/Celltags.h"
#include "document/House.h"
#include "document/Infantry.h"
#include "document/Lighting.h"
#include "document/MapPack.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/PreviewPack.h"
#include "document/ScenarioFlags.h"
#include "document/ScriptTypes.h"
#include "document/Structure.h"
#include "document/TaskForces.h"
#include "document/TeamTypes.h"
#include "document/Terrain.h"
#include "document/Triggers.h"
#include "document/Tube.h"
#include "document/Unit.h"
#include "document/Unknown.h"
#include "document/VariableNames.h"
#include "document/Waypoint.h"

#include "document/ModuleAlloc.h"

namespace quib {

// The special members are defaulted here, below the module headers, because deleting through a
// unique_ptr needs the complete type. In a file that sees only the forward declarations they would
// not compile. Since the handles are unique_ptrs, a Map can be moved but not copied.
Map::Map() = default;
Map::~Map() = default;
Map::Map(Map&&) noexcept = default;
Map& Map::operator=(Map&&) noexcept = default;

std::unique_ptr<Map> map_create(const TypeDatabase& types)
{
    auto map = module_allocate<Map>("map");
    // Only the address is stored, so a database that dies before the map leaves this pointer
    // dangling.
    map->types = &types;
    // Each create function returns a unique_ptr, which MapModule's assignment moves into the
    // handle. From here on the map is the sole owner.
    map->houses = house_create();
    map->lighting = lighting_create();
    map->specialFlags = specialFlags_create();
    map->basic = basic_create();
    map->mapPack = mapPack_create();
    map->overlayPack = overlayPack_create();
    map->overlayDataPack = overlayDataPack_create();
    map->previewPack = previewPack_create();
    map->waypoints = waypoint_create();
    map->units = unit_create();
    map->structures = structure_create();
    map->infantry = infantry_create();
    map->aircrafts = aircraft_create();
    map->terrain = terrain_create();
    map->tubes = tube_create();
    map->unknown = unknown_create();
    map->triggers = trigger_create();
    map->celltags = celltag_create();
    map->teamtypes = teamtype_create();
    map->scripttypes = scripttype_create();
    map->taskforces = taskforce_create();
    // The one module whose create function takes the type database; map_reset passes it again for
    // the same module.
    map->aiTriggers = aiTrigger_create(types);
    map->variableNames = variablename_create();
    return map;
}

// Empties each handle through the module's own destroy function before the Map itself goes. The
// calls run in the reverse of the creation order, except that infantry goes before aircraft.
void map_destroy(std::unique_ptr<Map>& map)
{
    // An empty pointer is accepted, so a second call on the same pointer does nothing.
    if (!map)
        return;
    // The destroy functions take a std::unique_ptr by reference. MapModule converts to one only as
    // a non-const lvalue, so the module's function resets the very pointer the map holds.
    variablename_destroy(map->variableNames);
    aiTrigger_destroy(map->aiTriggers);
    taskforce_destroy(map->taskforces);
    scripttype_destroy(map->scripttypes);
    teamtype_destroy(map->teamtypes);
    celltag_destroy(map->celltags);
    trigger_destroy(map->triggers);
    unknown_destroy(map->unknown);
    tube_destroy(map->tubes);
    terrain_destroy(map->terrain);
    infantry_destroy(map->infantry);
    aircraft_destroy(map->aircrafts);
    structure_destroy(map->structures);
    unit_destroy(map->units);
    waypoint_destroy(map->waypoints);
    previewPack_destroy(map->previewPack);
    overlayDataPack_destroy(map->overlayDataPack);
    overlayPack_destroy(map->overlayPack);
    // mapPack_destroy calls crash for an empty handle, so a Map that was default-constructed or
    // moved from must not be passed through here.
    mapPack_destroy(map->mapPack);
    basic_destroy(map->basic);
    specialFlags_destroy(map->specialFlags);
    lighting_destroy(map->lighting);
    house_destroy(map->houses);
    // By now the modules have been handed to their destroy functions; this frees the Map record
    // and leaves the caller's pointer null.
    map.reset();
}

// Works on the records behind the handles and leaves the handles alone, so references obtained
// from the getters still refer to the map's modules afterwards. The type database pointer is not
// touched either. The order is the exact reverse of map_create.
void map_reset(Map& map)
{
    variablename_reset(*map.variableNames);
    aiTrigger_reset(map_getTypes(map), *map.aiTriggers);
    taskforce_reset(*map.taskforces);
    scripttype_reset(*map.scripttypes);
    teamtype_reset(*map.teamtypes);
    celltag_reset(*map.celltags);
    trigger_reset(*map.triggers);
    unknown_reset(*map.unknown);
    tube_reset(*map.tubes);
    terrain_reset(*map.terrain);
    aircraft_reset(*map.aircrafts);
    infantry_reset(*map.infantry);
    structure_reset(*map.structures);
    unit_reset(*map.units);
    waypoint_reset(*map.waypoints);
    previewPack_reset(*map.previewPack);
    overlayDataPack_reset(*map.overlayDataPack);
    overlayPack_reset(*map.overlayPack);
    mapPack_reset(*map.mapPack);
    basic_reset(*map.basic);
    specialFlags_reset(*map.specialFlags);
    lighting_reset(*map.lighting);
    house_reset(*map.houses);
}

// A Map has a null pointer here until map_create sets it, so this may be called only on a map made
// that way.
const TypeDatabase& map_getTypes(const Map& map) { return *map.types; }

// Each module has two overloads, and the constness of the map picks one. The const form compiles
// only to a const reference because MapModule's const operator* returns one; a bare unique_ptr
// would let a const map hand out a changeable record. The references are valid only while the map
// keeps that module alive.
Waypoints& map_getWaypoints(Map& map) { return *map.waypoints; }
const Waypoints& map_getWaypoints(const Map& map) { return *map.waypoints; }
PreviewPack& map_getPreviewPack(Map& map) { return *map.previewPack; }
const PreviewPack& map_getPreviewPack(const Map& map) { return *map.previewPack; }
OverlayDataPack& map_getOverlayDataPack(Map& map) { return *map.overlayDataPack; }
const OverlayDataPack& map_getOverlayDataPack(const Map& map) { return *map.overlayDataPack; }
OverlayPack& map_getOverlayPack(Map& map) { return *map.overlayPack; }
const OverlayPack& map_getOverlayPack(const Map& map) { return *map.overlayPack; }
MapPack& map_getMapPack(Map& map) { return *map.mapPack; }
const MapPack& map_getMapPack(const Map& map) { return *map.mapPack; }
Basic& map_getBasic(Map& map) { return *map.basic; }
const Basic& map_getBasic(const Map& map) { return *map.basic; }
SpecialFlags& map_getSpecialFlags(Map& map) { return *map.specialFlags; }
const SpecialFlags& map_getSpecialFlags(const Map& map) { return *map.specialFlags; }
Lighting& map_getLighting(Map& map) { return *map.lighting; }
const Lighting& map_getLighting(const Map& map) { return *map.lighting; }
Houses& map_getHouses(Map& map) { return *map.houses; }
const Houses& map_getHouses(const Map& map) { return *map.houses; }
Units& map_getUnits(Map& map) { return *map.units; }
const Units& map_getUnits(const Map& map) { return *map.units; }
Structures& map_getStructures(Map& map) { return *map.structures; }
const Structures& map_getStructures(const Map& map) { return *map.structures; }
Infantry& map_getInfantry(Map& map) { return *map.infantry; }
const Infantry& map_getInfantry(const Map& map) { return *map.infantry; }
Aircrafts& map_getAircrafts(Map& map) { return *map.aircrafts; }
const Aircrafts& map_getAircrafts(const Map& map) { return *map.aircrafts; }
Terrain& map_getTerrain(Map& map) { return *map.terrain; }
const Terrain& map_getTerrain(const Map& map) { return *map.terrain; }
Tubes& map_getTubes(Map& map) { return *map.tubes; }
const Tubes& map_getTubes(const Map& map) { return *map.tubes; }
Unknown& map_getUnknown(Map& map) { return *map.unknown; }
const Unknown& map_getUnknown(const Map& map) { return *map.unknown; }
Triggers& map_getTriggers(Map& map) { return *map.triggers; }
const Triggers& map_getTriggers(const Map& map) { return *map.triggers; }
Celltags& map_getCelltags(Map& map) { return *map.celltags; }
const Celltags& map_getCelltags(const Map& map) { return *map.celltags; }
Teamtypes& map_getTeamtypes(Map& map) { return *map.teamtypes; }
const Teamtypes& map_getTeamtypes(const Map& map) { return *map.teamtypes; }
Scripttypes& map_getScripttypes(Map& map) { return *map.scripttypes; }
const Scripttypes& map_getScripttypes(const Map& map) { return *map.scripttypes; }
Taskforces& map_getTaskforces(Map& map) { return *map.taskforces; }
const Taskforces& map_getTaskforces(const Map& map) { return *map.taskforces; }
AITriggers& map_getAITriggers(Map& map) { return *map.aiTriggers; }
const AITriggers& map_getAITriggers(const Map& map) { return *map.aiTriggers; }
VariableNames& map_getVariableNames(Map& map) { return *map.variableNames; }
const VariableNames& map_getVariableNames(const Map& map) { return *map.variableNames; }

Coordinate map_getTopLeft(const Map& map)
{
    // Takes the width of Size, not of LocalSize: after "Size=0,0,80,60" the result is (0, 80). It
    // is worked out anew on each call, so it follows later changes to the width.
    return Coordinate{0, static_cast<std::int16_t>(mapPack_getSizeWidth(*map.mapPack))};
}

} // namespace quib
