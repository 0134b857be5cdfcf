#pragma once
// The map document: one record of handles, one per section module. It
// creates, resets and destroys all of them together and hands out each
// module's record; the modules' own operations change their contents. The
// records are only declared here: a file includes the header of each module
// it uses.
#include "core/Random.h"
#include "document/Coordinate.h"

#include <memory>

namespace quib {

class TypeDatabase;
struct Waypoints;
struct PreviewPack;
struct OverlayDataPack;
struct OverlayPack;
struct MapPack;
struct Basic;
struct SpecialFlags;
struct Lighting;
struct Houses;
struct Units;
struct Structures;
struct Infantry;
struct Aircrafts;
struct Terrain;
struct Tubes;
struct Unknown;
struct Triggers;
struct Celltags;
struct Teamtypes;
struct Scripttypes;
struct Taskforces;
struct AITriggers;
struct VariableNames;

// How the map owns a module: as std::unique_ptr, but a const map gives its
// modules as const too, so that what holds a map (or a document) as const
// can change none of its records.
template <class T>
class MapModule {
public:
    using element_type = T;
    MapModule() = default;
    MapModule(std::unique_ptr<T> module) noexcept : module_(std::move(module)) {} // NOLINT: as unique_ptr
    MapModule& operator=(std::unique_ptr<T> module) noexcept
    {
        module_ = std::move(module);
        return *this;
    }

    T& operator*() { return *module_; }
    const T& operator*() const { return *module_; }
    T* operator->() { return module_.get(); }
    const T* operator->() const { return module_.get(); }
    explicit operator bool() const { return module_ != nullptr; }
    // The owner, for the module's create and destroy.
    operator std::unique_ptr<T>&() & { return module_; } // NOLINT: as unique_ptr

private:
    std::unique_ptr<T> module_;
};

struct Map {
    // Defined beside map_create, where every module record is complete.
    Map();
    ~Map();
    Map(Map&&) noexcept;
    Map& operator=(Map&&) noexcept;

    // The type database the map's names are read and written with (not
    // owned; it outlives the map).
    const TypeDatabase* types = nullptr;
    MapModule<Waypoints> waypoints;
    MapModule<PreviewPack> previewPack;
    MapModule<OverlayDataPack> overlayDataPack;
    MapModule<OverlayPack> overlayPack;
    MapModule<MapPack> mapPack;
    MapModule<Basic> basic;
    MapModule<SpecialFlags> specialFlags;
    MapModule<Lighting> lighting;
    MapModule<Houses> houses;
    MapModule<Units> units;
    MapModule<Structures> structures;
    MapModule<Infantry> infantry;
    MapModule<Aircrafts> aircrafts;
    MapModule<Terrain> terrain;
    MapModule<Tubes> tubes;
    MapModule<Unknown> unknown;
    MapModule<Triggers> triggers;
    MapModule<Celltags> celltags;
    MapModule<Teamtypes> teamtypes;
    MapModule<Scripttypes> scripttypes;
    MapModule<Taskforces> taskforces;
    MapModule<AITriggers> aiTriggers;
    MapModule<VariableNames> variableNames;
    // Draws new scripting IDs; a new map starts it at its first value.
    Random random;
};

// Creates the document with every module at its reset values. The type
// database must already be loaded (the AI trigger module reads it); the map
// keeps using it, so it must outlive the map.
std::unique_ptr<Map> map_create(const TypeDatabase& types);
void map_destroy(std::unique_ptr<Map>& map);
// Returns every module to its reset values (the generator goes on where it
// was).
void map_reset(Map& map);

// The type database the map was created with.
const TypeDatabase& map_getTypes(const Map& map);

Waypoints& map_getWaypoints(Map& map);
const Waypoints& map_getWaypoints(const Map& map);
PreviewPack& map_getPreviewPack(Map& map);
const PreviewPack& map_getPreviewPack(const Map& map);
OverlayDataPack& map_getOverlayDataPack(Map& map);
const OverlayDataPack& map_getOverlayDataPack(const Map& map);
OverlayPack& map_getOverlayPack(Map& map);
const OverlayPack& map_getOverlayPack(const Map& map);
MapPack& map_getMapPack(Map& map);
const MapPack& map_getMapPack(const Map& map);
Basic& map_getBasic(Map& map);
const Basic& map_getBasic(const Map& map);
SpecialFlags& map_getSpecialFlags(Map& map);
const SpecialFlags& map_getSpecialFlags(const Map& map);
Lighting& map_getLighting(Map& map);
const Lighting& map_getLighting(const Map& map);
Houses& map_getHouses(Map& map);
const Houses& map_getHouses(const Map& map);
Units& map_getUnits(Map& map);
const Units& map_getUnits(const Map& map);
Structures& map_getStructures(Map& map);
const Structures& map_getStructures(const Map& map);
Infantry& map_getInfantry(Map& map);
const Infantry& map_getInfantry(const Map& map);
Aircrafts& map_getAircrafts(Map& map);
const Aircrafts& map_getAircrafts(const Map& map);
Terrain& map_getTerrain(Map& map);
const Terrain& map_getTerrain(const Map& map);
Tubes& map_getTubes(Map& map);
const Tubes& map_getTubes(const Map& map);
Unknown& map_getUnknown(Map& map);
const Unknown& map_getUnknown(const Map& map);
Triggers& map_getTriggers(Map& map);
const Triggers& map_getTriggers(const Map& map);
Celltags& map_getCelltags(Map& map);
const Celltags& map_getCelltags(const Map& map);
Teamtypes& map_getTeamtypes(Map& map);
const Teamtypes& map_getTeamtypes(const Map& map);
Scripttypes& map_getScripttypes(Map& map);
const Scripttypes& map_getScripttypes(const Map& map);
Taskforces& map_getTaskforces(Map& map);
const Taskforces& map_getTaskforces(const Map& map);
AITriggers& map_getAITriggers(Map& map);
const AITriggers& map_getAITriggers(const Map& map);
VariableNames& map_getVariableNames(Map& map);
const VariableNames& map_getVariableNames(const Map& map);

// The cell (0, w), w the width of the map's Size as a signed 16-bit number.
Coordinate map_getTopLeft(const Map& map);

} // namespace quib
