/*
 * Describes the editable fields of a map's records as rows of constant tables, and reads, checks
 * and writes fields through them. The record kind picks a table, the field number picks the row by
 * its position, and the row's two functions call the module that owns the record. Row order is
 * therefore part of the interface and must follow the field enums. Writing passes through
 * fields_accepts first, while reading checks only the field number. The tables hold no map data;
 * the map is handed in with each call.
 */
#include "document/Fields.h"

#include "document/Map.h"
#include "document/Waypoint.h"
#include "document/Basic.h"
#include "document/ScenarioFlags.h"
#include "document/Lighting.h"
#include "document/House.h"
#include "document/Unit.h"
#include "document/Structure.h"
#include "document/Infantry.h"
#include "document/Aircraft.h"
#include "document/Terrain.h"
#include "document/Tube.h"
#include "document/Triggers.h"
#include "document/Celltags.h"
#include "document/TeamTypes.h"
#include "document/ScriptTypes.h"
#include "document/TaskForces.h"
#include "document/AITriggers.h"
#include "document/VariableNames.h"

#include <limits>
#include <span>

namespace quib {

namespace {

using Getter = FieldValue (*)(const Map&, int slot, int sub);
using Setter = void (*)(Map&, int slot, int sub, const FieldValue&);

// One row of a table: what the outside may know of a field, and how to reach it. The functions are
// plain pointers, which works because the lambdas in the macros capture nothing; a lambda that
// captured something would not convert.
struct FieldOps {
    // fields_info hands out the address of this member, so a row has to stay in place while the
    // program runs. The constant tables below see to that.
    FieldInfo info;
    // Gets the slot and sub position unchecked, straight from fields_get.
    Getter get;
    // Expects a value that fields_accepts has passed. One of another type would make std::get
    // throw, and one out of range would be cut by the cast to the field's own type.
    Setter set;
};

// A row with its window label and, for a list field, its "none" choice.
// The "none" entries of the movie and theme lists: no entry of the type
// database, written as the type database's getters answer for none.
constexpr const char* kNoMovie = "<none>";
constexpr const char* kNoTheme = "No theme";

// Takes the row by value and returns the altered copy, so it can wrap any of the field macros.
// Rows not wrapped keep whatever label FieldInfo starts with. A "none" value has an effect on the
// choices only together with a label for it.
FieldOps labelled(FieldOps ops, const char* label, const char* noneLabel = nullptr, std::int64_t noneValue = 0)
{
    ops.info.label = label;
    ops.info.noneLabel = noneLabel;
    ops.info.noneValue = noneValue;
    return ops;
}

// The lowest value a field of type T can hold, widened so that it compares directly with the
// 64-bit value in a FieldValue: -32768 for std::int16_t.
template <class T>
constexpr std::int64_t lo()
{
    return std::numeric_limits<T>::min();
}
// The highest value, 32767 for std::int16_t. Since fields_accepts refuses anything beyond these
// bounds, the narrowing cast in the setters does not change an accepted value.
template <class T>
constexpr std::int64_t hi()
{
    return std::numeric_limits<T>::max();
}

// The lambdas see the map as `m`, the slot as `i`, the sub position as `k`
// and, when setting, the value converted to the field's type as `x`.
#define QUIB_FIELD_INTEGER(T, TYPE, LIST, NAME, LO, HI, SUBS, GET, SET)                                          \
    FieldOps{FieldInfo{NAME, TYPE, LIST, LO, HI, SUBS},                                                          \
             [](const Map& m, int i, int k) -> FieldValue {                                                      \
                 (void)i;                                                                                        \
                 (void)k;                                                                                        \
                 return static_cast<std::int64_t>(GET);                                                          \
             },                                                                                                  \
             [](Map& m, int i, int k, const FieldValue& value) {                                                 \
                 (void)i;                                                                                        \
                 (void)k;                                                                                        \
                 const T x = static_cast<T>(std::get<std::int64_t>(value));                                      \
                 SET;                                                                                            \
             }}
// The range is that of the stored type, not of the list: a list offers choices but does not limit
// what may be set. The 0 before GET says that the field has no sub positions.
#define QUIB_FIELD_INT(T, NAME, LIST, GET, SET)                                                                  \
    QUIB_FIELD_INTEGER(T, FieldType::Integer, LIST, NAME, lo<T>(), hi<T>(), 0, GET, SET)
// Only 0 and 1 can be set, although the type stored is wider. The bounds apply to setting alone;
// the getter passes on whatever number the record holds.
#define QUIB_FIELD_FLAG(T, NAME, GET, SET)                                                                       \
    QUIB_FIELD_INTEGER(T, FieldType::Flag, FieldList::None, NAME, 0, 1, 0, GET, SET)
// A field of the positions of a record (events, actions, lines).
#define QUIB_FIELD_AT(T, NAME, LIST, GET, SET)                                                                   \
    QUIB_FIELD_INTEGER(T, FieldType::Integer, LIST, NAME, lo<T>(), hi<T>(), -1, GET, SET)
// For values that are not integers. ALT has to be the alternative that alternativeOf names for
// TYPE, or the setter's std::get would throw on accepted values. The bounds of 0 are placeholders,
// because only integers are compared with them. The getter returns a value of its own, so the
// result does not refer into the map.
#define QUIB_FIELD_OTHER(TYPE, ALT, NAME, GET, SET)                                                              \
    FieldOps{FieldInfo{NAME, TYPE, FieldList::None, 0, 0, 0},                                                    \
             [](const Map& m, int i, int k) -> FieldValue {                                                      \
                 (void)i;                                                                                        \
                 (void)k;                                                                                        \
                 return ALT(GET);                                                                                \
             },                                                                                                  \
             [](Map& m, int i, int k, const FieldValue& value) {                                                 \
                 (void)i;                                                                                        \
                 (void)k;                                                                                        \
                 const ALT& x = std::get<ALT>(value);                                                            \
                 SET;                                                                                            \
             }}
// Length and characters are not looked at by fields_accepts, so an empty text reaches the setter
// too.
#define QUIB_FIELD_TEXT(NAME, GET, SET) QUIB_FIELD_OTHER(FieldType::Text, std::string, NAME, GET, SET)
// Held as a double and passed to the setter without a range test.
#define QUIB_FIELD_NUMBER(NAME, GET, SET) QUIB_FIELD_OTHER(FieldType::Number, double, NAME, GET, SET)
// Both coordinates travel as one value, so a move is a single set. fields_accepts does not compare
// the cell with the size of the map.
#define QUIB_FIELD_CELL(NAME, GET, SET) QUIB_FIELD_OTHER(FieldType::Cell, Coordinate, NAME, GET, SET)

// Fields of a table reached as PREFIX_getX(MODULE(m), i) / PREFIX_setX(...).
#define QUIB_TABLE_INT(T, PREFIX, MODULE, NAME, LIST, X)                                                         \
    QUIB_FIELD_INT(T, NAME, LIST, PREFIX##_get##X(MODULE(m), i), PREFIX##_set##X(MODULE(m), i, x))
// The accessor names are pasted together: structure, map_getStructures and Repair become
// structure_getRepair(map_getStructures(m), i) and the matching structure_setRepair. The map is
// const in the getter and mutable in the setter, so map_getStructures has to work for both.
#define QUIB_TABLE_FLAG(T, PREFIX, MODULE, NAME, X)                                                              \
    QUIB_FIELD_FLAG(T, NAME, PREFIX##_get##X(MODULE(m), i), PREFIX##_set##X(MODULE(m), i, x))
// Used for positions. The last argument names the accessor pair, so a tunnel's Start goes through
// tube_getStart and tube_setStart.
#define QUIB_TABLE_CELL(PREFIX, MODULE, NAME, X)                                                                 \
    QUIB_FIELD_CELL(NAME, PREFIX##_get##X(MODULE(m), i), PREFIX##_set##X(MODULE(m), i, x))
// Takes no accessor argument: the module must offer a getName and a setName under its prefix.
#define QUIB_TABLE_TEXT(PREFIX, MODULE, NAME)                                                                    \
    QUIB_FIELD_TEXT(NAME, PREFIX##_getName(MODULE(m), i), PREFIX##_setName(MODULE(m), i, x))

// ---- The single records ----------------------------------------------------

#define QUIB_BASIC_INT(NAME, LIST, X) QUIB_FIELD_INT(std::int16_t, NAME, LIST, basic_get##X(map_getBasic(m)), basic_set##X(map_getBasic(m), x))
// These records exist once per map, so the slot and sub position play no part in the expressions.
// The (void) casts in the underlying macro are there for such rows, which would otherwise leave
// unused parameters.
#define QUIB_BASIC_FLAG(NAME, X) QUIB_FIELD_FLAG(std::int16_t, NAME, basic_get##X(map_getBasic(m)), basic_set##X(map_getBasic(m), x))

// In BasicField order.
const FieldOps kBasic[] = {
    labelled(QUIB_BASIC_FLAG("EndOfGame", EndOfGame), "End of game"),
    labelled(QUIB_BASIC_FLAG("SkipScore", SkipScore), "Skip score screen"),
    labelled(QUIB_BASIC_FLAG("OneTimeOnly", OneTimeOnly), "One time only"),
    labelled(QUIB_BASIC_FLAG("SkipMapSelect", SkipMapSelect), "Skip map selection screen"),
    labelled(QUIB_BASIC_FLAG("Official", Official), "Official"),
    labelled(QUIB_BASIC_FLAG("IgnoreGlobalAITriggers", IgnoreGlobalAITriggers), "Ignore global AI triggers"),
    labelled(QUIB_BASIC_FLAG("TruckCrate", TruckCrate), "Truck crate"),
    labelled(QUIB_BASIC_FLAG("TrainCrate", TrainCrate), "Train crate"),
    labelled(QUIB_BASIC_FLAG("TiberiumGrowthEnabled", TiberiumGrowthEnabled), "Tiberium growth enabled"),
    labelled(QUIB_BASIC_FLAG("VeinGrowthEnabled", VeinGrowthEnabled), "Vein growth enabled"),
    labelled(QUIB_BASIC_FLAG("IceGrowthEnabled", IceGrowthEnabled), "Ice growth enabled"),
    labelled(QUIB_BASIC_FLAG("TiberiumDeathToVisceroid", TiberiumDeathToVisceroid), "Tiberium death to visceroid"),
    labelled(QUIB_BASIC_FLAG("FreeRadar", FreeRadar), "Free radar"),
    QUIB_BASIC_INT("NewINIFormat", FieldList::None, NewINIFormat),
    labelled(QUIB_BASIC_INT("CarryOverCap", FieldList::None, CarryOverCap), "Carry-over maximum"),
    labelled(QUIB_BASIC_INT("Percent", FieldList::None, Percent), "Percentage"),
    labelled(QUIB_BASIC_INT("MultiplayerOnly", FieldList::None, MultiplayerOnly), "Multiplayer only"),
    labelled(QUIB_BASIC_INT("InitTime", FieldList::None, InitTime), "Init time"),
    labelled(QUIB_BASIC_INT("HomeCell", FieldList::None, HomeCell), "Home cell"),
    labelled(QUIB_BASIC_INT("AltHomeCell", FieldList::None, AltHomeCell), "Alternate home cell"),
    labelled(QUIB_BASIC_INT("Player", FieldList::House, Player), "Player"),
    labelled(QUIB_BASIC_INT("Theme", FieldList::Theme, Theme), "Music score", kNoTheme, -1),
    labelled(QUIB_BASIC_INT("Intro", FieldList::Movie, Intro), "Intro movie", kNoMovie, -1),
    labelled(QUIB_BASIC_INT("Brief", FieldList::Movie, Breif), "Breifing movie", kNoMovie, -1),
    labelled(QUIB_BASIC_INT("Win", FieldList::Movie, Win), "Win movie", kNoMovie, -1),
    labelled(QUIB_BASIC_INT("Lose", FieldList::Movie, Lose), "Loose movie", kNoMovie, -1),
    labelled(QUIB_BASIC_INT("Action", FieldList::Movie, Action), "Action movie", kNoMovie, -1),
    labelled(QUIB_BASIC_INT("PostScore", FieldList::Movie, PostScore), "Movie after score screen", kNoMovie, -1),
    labelled(QUIB_BASIC_INT("PreMapSelect", FieldList::Movie, PreMapSelect), "Movie before map selection screen", kNoMovie, -1),
    QUIB_BASIC_INT("StartingDropships", FieldList::None, StartingDropships),
    labelled(QUIB_BASIC_FLAG("FillSilos", FillSilos), "Fill silos with money"),
    labelled(QUIB_BASIC_FLAG("TimerInherit", TimerInherit), "Inherit timer"),
    labelled(QUIB_FIELD_NUMBER("CarryOverMoney", basic_getCarryOverMoney(map_getBasic(m)),
                               basic_setCarryOverMoney(map_getBasic(m), x)),
             "Money carried over"),
    labelled(QUIB_FIELD_TEXT("Name", basic_getName(map_getBasic(m)), basic_setName(map_getBasic(m), x)), "Name of map"),
};
// Catches a row that is missing or added, but not two that are swapped. After a swap, each of the
// two field numbers would read and write the other's value.
static_assert(std::size(kBasic) == kBasicFieldCount);

// Here the enumerator is an argument to a single pair of functions, instead of being pasted into a
// function name. A new flag thus needs an enumerator and a row, but no new accessor.
#define QUIB_SPECIAL_FLAG(NAME, F)                                                                               \
    QUIB_FIELD_FLAG(std::int16_t, NAME, specialFlags_get(map_getSpecialFlags(m), SpecialFlag::F),                \
                    specialFlags_set(map_getSpecialFlags(m), SpecialFlag::F, x))

// fields_keptText uses the same field number as an index into the flags' keptValues, so the order
// of the rows has to match that array as well.
const FieldOps kSpecialFlags[] = {
    labelled(QUIB_SPECIAL_FLAG("TiberiumGrows", tiberiumGrows), "Tiberium grows"),
    labelled(QUIB_SPECIAL_FLAG("TiberiumSpreads", tiberiumSpreads), "Tiberium spreads"),
    labelled(QUIB_SPECIAL_FLAG("TiberiumExplosive", tiberiumExplosive), "Tiberium is explosive"),
    labelled(QUIB_SPECIAL_FLAG("DestroyableBridges", destroyableBridges), "Bridges can be destroyed"),
    labelled(QUIB_SPECIAL_FLAG("MCVDeploy", mcvDeploy), "MCV can be undeployed"),
    labelled(QUIB_SPECIAL_FLAG("InitialVeteran", initialVeteran), "Initial units are veterans"),
    labelled(QUIB_SPECIAL_FLAG("FixedAlliance", fixedAlliance), "Fixed alliance"),
    labelled(QUIB_SPECIAL_FLAG("HarvesterImmune", harvesterImmune), "Immune harvester"),
    labelled(QUIB_SPECIAL_FLAG("FogOfWar", fogOfWar), "Fog of war"),
    labelled(QUIB_SPECIAL_FLAG("Inert", inert), "Inert"),
    labelled(QUIB_SPECIAL_FLAG("IonStorms", ionStorms), "Ion storms"),
    labelled(QUIB_SPECIAL_FLAG("Meteorites", meteorites), "Meteorites"),
    labelled(QUIB_SPECIAL_FLAG("Visceroids", visceroids), "Visceroids"),
};
static_assert(std::size(kSpecialFlags) == kSpecialFlagCount);

// The values are doubles, so fields_accepts applies no bounds to them.
#define QUIB_LIGHTING(NAME, V)                                                                                   \
    QUIB_FIELD_NUMBER(NAME, lighting_get(map_getLighting(m), LightingValue::V),                                  \
                      lighting_set(map_getLighting(m), LightingValue::V, x))

// The rows stand two to a line and count from left to right: Ambient is 0, Red 1, Green 2, and the
// ion storm values begin at 6. The number also indexes the lighting's keptValues.
const FieldOps kLighting[] = {
    labelled(QUIB_LIGHTING("Ambient", ambient), "Ambient"),       labelled(QUIB_LIGHTING("Red", red), "Red"),
    labelled(QUIB_LIGHTING("Green", green), "Green"),           labelled(QUIB_LIGHTING("Blue", blue), "Blue"),
    labelled(QUIB_LIGHTING("Ground", ground), "Ground"),         labelled(QUIB_LIGHTING("Level", level), "Level"),
    labelled(QUIB_LIGHTING("IonAmbient", ionAmbient), "Ambient during Ion storm"), labelled(QUIB_LIGHTING("IonRed", ionRed), "Red during Ion storm"),
    labelled(QUIB_LIGHTING("IonGreen", ionGreen), "Green during Ion storm"),     labelled(QUIB_LIGHTING("IonBlue", ionBlue), "Blue during Ion storm"),
    labelled(QUIB_LIGHTING("IonGround", ionGround), "Ground during Ion storm"),   labelled(QUIB_LIGHTING("IonLevel", ionLevel), "Level during Ion storm"),
};
static_assert(std::size(kLighting) == kLightingValueCount);

// ---- Houses ------------------------------------------------------------------

#define QUIB_HOUSE_INT(NAME, LIST, X)                                                                            \
    QUIB_FIELD_INT(std::int16_t, NAME, LIST, house_get##X(map_getHouses(m), static_cast<std::int16_t>(i)),       \
                   house_set##X(map_getHouses(m), static_cast<std::int16_t>(i), x))

// Must follow HouseField, which houseKeyOf uses to find the kept texts. The slot is narrowed to 16
// bits in each row; for setting, fields_accepts has held it below kHouseSlots by then. Allies is
// the one row with sub positions: i is the house whose alliances are meant and k the other house,
// so house 2 with sub 5 asks whether house 2 counts house 5 as an ally.
const FieldOps kHouse[] = {
    labelled(QUIB_FIELD_TEXT("Name", house_getName(map_getHouses(m), static_cast<std::int16_t>(i)),
                             house_setName(map_getHouses(m), static_cast<std::int16_t>(i), x)),
             "Name"),
    labelled(QUIB_HOUSE_INT("Credits", FieldList::None, Credits), "Credits"),
    labelled(QUIB_HOUSE_INT("Edge", FieldList::Edge, Edge), "Edge"),
    labelled(QUIB_HOUSE_INT("ActsLike", FieldList::None, ActsLike), "Acts like"),
    labelled(QUIB_HOUSE_INT("TechLevel", FieldList::None, TechLevel), "Tech level"),
    labelled(QUIB_HOUSE_INT("IQ", FieldList::None, IQ), "IQ"),
    labelled(QUIB_FIELD_FLAG(std::int16_t, "PlayerControl",
                             house_getPlayerControl(map_getHouses(m), static_cast<std::int16_t>(i)),
                             house_setPlayerControl(map_getHouses(m), static_cast<std::int16_t>(i), x)),
             "Player controls this house"),
    labelled(QUIB_HOUSE_INT("Color", FieldList::Colour, Color), "Color"),
    labelled(QUIB_HOUSE_INT("Side", FieldList::Side, Side), "Side"),
    labelled(QUIB_HOUSE_INT("PercentBuilt", FieldList::None, PercentBuild), "Percent of base built"),
    QUIB_FIELD_INTEGER(std::int16_t, FieldType::Flag, FieldList::None, "Allies", 0, 1, kHouseSlots,
                       house_isAlly(map_getHouses(m), static_cast<std::int16_t>(i), static_cast<std::int16_t>(k)),
                       house_setAllies(map_getHouses(m), static_cast<std::int16_t>(i), static_cast<std::int16_t>(k),
                                       x)),
};

// ---- Placed objects ------------------------------------------------------------

#define QUIB_UNIT(NAME, LIST, X) QUIB_TABLE_INT(std::int16_t, unit, map_getUnits, NAME, LIST, X)
// Owner, Type, Health, Rotation, Action and Trigger are rows 0 to 5, and the infantry and aircraft
// tables begin the same way, as keptOfMobile needs. Trigger is written with the table macro itself
// because it is 32 bits wide, unlike the 16 bits QUIB_UNIT fixes.
const FieldOps kUnit[] = {
    labelled(QUIB_UNIT("Owner", FieldList::House, Owner), "Owner"),
    labelled(QUIB_UNIT("Type", FieldList::UnitType, Type), "Kind"),
    labelled(QUIB_UNIT("Health", FieldList::None, Health), "Health"),
    labelled(QUIB_UNIT("Rotation", FieldList::None, Rotation), "Direction"),
    labelled(QUIB_UNIT("Action", FieldList::Action, Action), "Unit is"),
    labelled(QUIB_TABLE_INT(std::int32_t, unit, map_getUnits, "Trigger", FieldList::Trigger, Trigger), "Associated trigger", "No trigger", kTriggerNone),
    QUIB_UNIT("Unknown1", FieldList::None, Unknown1),
    QUIB_UNIT("Unknown2", FieldList::None, Unknown2),
    QUIB_UNIT("Unknown3", FieldList::None, Unknown3),
    QUIB_UNIT("Unknown4", FieldList::None, Unknown4),
    QUIB_UNIT("Unknown5", FieldList::None, Unknown5),
    QUIB_UNIT("Unknown6", FieldList::None, Unknown6),
    QUIB_TABLE_CELL(unit, map_getUnits, "Pos", Pos),
};

#define QUIB_INFANTRY(NAME, LIST, X) QUIB_TABLE_INT(std::int16_t, infantry, map_getInfantry, NAME, LIST, X)
// Row 6 is Subtile, where units have Unknown1. After it the two tables run in step again, with Pos
// as row 12 in both.
const FieldOps kInfantry[] = {
    labelled(QUIB_INFANTRY("Owner", FieldList::House, Owner), "Owner"),
    labelled(QUIB_INFANTRY("Type", FieldList::InfantryType, Type), "Kind"),
    labelled(QUIB_INFANTRY("Health", FieldList::None, Health), "Health"),
    labelled(QUIB_INFANTRY("Rotation", FieldList::None, Rotation), "Direction"),
    labelled(QUIB_INFANTRY("Action", FieldList::Action, Action), "Infantry is"),
    labelled(QUIB_TABLE_INT(std::int32_t, infantry, map_getInfantry, "Trigger", FieldList::Trigger, Trigger), "Associated trigger", "No trigger", kTriggerNone),
    labelled(QUIB_INFANTRY("Subtile", FieldList::None, Subtile), "Position in the cell"),
    QUIB_INFANTRY("Unknown2", FieldList::None, Unknown2),
    QUIB_INFANTRY("Unknown3", FieldList::None, Unknown3),
    QUIB_INFANTRY("Unknown4", FieldList::None, Unknown4),
    QUIB_INFANTRY("Unknown5", FieldList::None, Unknown5),
    QUIB_INFANTRY("Unknown6", FieldList::None, Unknown6),
    QUIB_TABLE_CELL(infantry, map_getInfantry, "Pos", Pos),
};

#define QUIB_AIRCRAFT(NAME, LIST, X) QUIB_TABLE_INT(std::int16_t, aircraft, map_getAircrafts, NAME, LIST, X)
// There are two unknown rows fewer than for units, so Pos is row 10 here and row 12 there. A field
// number means something only together with its record kind.
const FieldOps kAircraft[] = {
    labelled(QUIB_AIRCRAFT("Owner", FieldList::House, Owner), "Owner"),
    labelled(QUIB_AIRCRAFT("Type", FieldList::AircraftType, Type), "Kind"),
    labelled(QUIB_AIRCRAFT("Health", FieldList::None, Health), "Health"),
    labelled(QUIB_AIRCRAFT("Rotation", FieldList::None, Rotation), "Direction"),
    labelled(QUIB_AIRCRAFT("Action", FieldList::Action, Action), "Aircraft is"),
    labelled(QUIB_TABLE_INT(std::int32_t, aircraft, map_getAircrafts, "Trigger", FieldList::Trigger, Trigger), "Associated trigger", "No trigger", kTriggerNone),
    QUIB_AIRCRAFT("Unknown1", FieldList::None, Unknown1),
    QUIB_AIRCRAFT("Unknown2", FieldList::None, Unknown2),
    QUIB_AIRCRAFT("Unknown3", FieldList::None, Unknown3),
    QUIB_AIRCRAFT("Unknown4", FieldList::None, Unknown4),
    QUIB_TABLE_CELL(aircraft, map_getAircrafts, "Pos", Pos),
};

#define QUIB_STRUCTURE(NAME, LIST, X) QUIB_TABLE_INT(std::int16_t, structure, map_getStructures, NAME, LIST, X)
// Buildings have no Action row, so Trigger is row 4 and not 5 as for units; that is why
// fields_keptText passes the building's own field numbers. The three upgrade rows, 11 to 13, must
// stay side by side, because that function counts from the first. An upgrade's value is its order
// among the type's powerups, with -1 for an empty slot. Base is stored in 8 bits, so it accepts
// -128 to 127.
const FieldOps kStructure[] = {
    labelled(QUIB_STRUCTURE("Owner", FieldList::House, Owner), "Owner"),
    labelled(QUIB_STRUCTURE("Type", FieldList::BuildingType, Type), "Kind"),
    labelled(QUIB_STRUCTURE("Health", FieldList::None, Health), "Health"),
    labelled(QUIB_STRUCTURE("Rotation", FieldList::None, Rotation), "Direction"),
    labelled(QUIB_TABLE_INT(std::int32_t, structure, map_getStructures, "Trigger", FieldList::Trigger, Trigger), "Associated trigger", "No trigger", kTriggerNone),
    QUIB_STRUCTURE("Unknown1", FieldList::None, Unknown1),
    labelled(QUIB_TABLE_FLAG(std::int16_t, structure, map_getStructures, "Repair", Repair), "AI repairs building"),
    labelled(QUIB_TABLE_FLAG(std::int16_t, structure, map_getStructures, "Powered", Powered), "Building has power"),
    QUIB_STRUCTURE("Spotlight", FieldList::None, Spotlight),
    QUIB_STRUCTURE("Unknown6", FieldList::None, Unknown6),
    QUIB_STRUCTURE("Unknown7", FieldList::None, Unknown7),
    labelled(QUIB_STRUCTURE("Upgrade1", FieldList::Upgrade, Upgrade1), "Upgrade in slot 1", "None", -1),
    labelled(QUIB_STRUCTURE("Upgrade2", FieldList::Upgrade, Upgrade2), "Upgrade in slot 2", "None", -1),
    labelled(QUIB_STRUCTURE("Upgrade3", FieldList::Upgrade, Upgrade3), "Upgrade in slot 3", "None", -1),
    QUIB_TABLE_INT(std::int8_t, structure, map_getStructures, "Base", FieldList::None, Base),
    QUIB_TABLE_CELL(structure, map_getStructures, "Pos", Pos),
};

const FieldOps kTerrain[] = {
    labelled(QUIB_TABLE_INT(std::int16_t, terrain, map_getTerrain, "Type", FieldList::TerrainType, Type), "Kind"),
    QUIB_TABLE_CELL(terrain, map_getTerrain, "Pos", Pos),
};

// An unused waypoint cannot be placed through this row, since fields_accepts wants the waypoint to
// be active before it lets its position be set.
const FieldOps kWaypoint[] = {
    QUIB_TABLE_CELL(waypoint, map_getWaypoints, "Pos", Pos),
};

// The tag is chosen from the trigger list, so its value is a trigger's slot. There is no "none"
// choice: a window offers only triggers that are in use.
const FieldOps kCelltag[] = {
    labelled(QUIB_TABLE_INT(std::int32_t, celltag, map_getCelltags, "Tag", FieldList::Trigger, Tag), "Trigger:"),
    QUIB_TABLE_CELL(celltag, map_getCelltags, "Pos", Pos),
};

// The sub position of Direction is checked against the fixed kTubeSteps, not against the number of
// steps a tunnel uses. That leaves the unused steps writable, which is needed to lengthen a
// tunnel. Start and ExitDirection belong to the tunnel as a whole and ignore the sub position.
const FieldOps kTube[] = {
    QUIB_TABLE_CELL(tube, map_getTubes, "Start", Start),
    QUIB_TABLE_INT(std::int16_t, tube, map_getTubes, "ExitDirection", FieldList::None, ExitDirection),
    // -1 (not in use) or a direction 0 to 7; the setter would fold others.
    QUIB_FIELD_INTEGER(std::int16_t, FieldType::Integer, FieldList::None, "Direction", -1, 7, kTubeSteps,
                       tube_getDirection(map_getTubes(m), i, k), tube_setDirection(map_getTubes(m), i, k, x)),
};

// ---- Triggers ------------------------------------------------------------------

#define QUIB_TRIGGER_UNKNOWN(NAME, N)                                                                            \
    QUIB_FIELD_INT(std::int16_t, NAME, FieldList::None, trigger_getUnknown(map_getTriggers(m), i, N),            \
                   trigger_setUnknown(map_getTriggers(m), i, N, x))

// Must follow TriggerRecordField. The unknown rows are 5 to 9 and have to stay together, because
// triggerKeptField works out their kept texts by distance from the first. The macro numbers them
// from 1, as trigger_getUnknown takes them. Seq holds the slot of another trigger, hence its 32
// bits and the trigger list.
const FieldOps kTrigger[] = {
    labelled(QUIB_TABLE_TEXT(trigger, map_getTriggers, "Name"), "Name"),
    labelled(QUIB_TABLE_INT(std::int16_t, trigger, map_getTriggers, "House", FieldList::House, House),
             "Belongs to house:"),
    QUIB_TABLE_INT(std::int32_t, trigger, map_getTriggers, "Seq", FieldList::Trigger, Seq),
    labelled(QUIB_TABLE_INT(std::int16_t, trigger, map_getTriggers, "TagRepeating", FieldList::None, TagRepeating),
             "Repeat:"),
    labelled(QUIB_TABLE_INT(std::int16_t, trigger, map_getTriggers, "ReqEvents", FieldList::None, ReqEvents),
             "Events required"),
    QUIB_TRIGGER_UNKNOWN("Unknown1", 1),
    QUIB_TRIGGER_UNKNOWN("Unknown2", 2),
    QUIB_TRIGGER_UNKNOWN("Unknown3", 3),
    QUIB_TRIGGER_UNKNOWN("Unknown4", 4),
    QUIB_TRIGGER_UNKNOWN("Unknown5", 5),
};

// Here i is the trigger, k the event's position in it and N the parameter, counted from 1.
#define QUIB_EVENT_PARAM(NAME, N)                                                                                \
    QUIB_FIELD_AT(std::int32_t, NAME, FieldList::None, trigger_getEventParam(map_getTriggers(m), i, k, N),       \
                  trigger_setEventParam(map_getTriggers(m), i, k, N, x))

// The row number is also the number under which an event's kept text is searched: 0 for the type,
// 1 and 2 for the parameters. A row put in between would shift the texts to the wrong fields. The
// type holds the event kind's ID, as the list for it supplies.
const FieldOps kTriggerEvent[] = {
    labelled(QUIB_FIELD_AT(std::int32_t, "Type", FieldList::TriggerEventKind,
                           trigger_getEventType(map_getTriggers(m), i, k), trigger_setEventType(map_getTriggers(m), i, k, x)),
             "Event type"),
    labelled(QUIB_EVENT_PARAM("Param1", 1), "Event parameter 1"),
    labelled(QUIB_EVENT_PARAM("Param2", 2), "Event parameter 2"),
};

// Works like the event macro, with k as the position among the trigger's actions.
#define QUIB_ACTION_PARAM(NAME, N)                                                                               \
    QUIB_FIELD_AT(std::int32_t, NAME, FieldList::None, trigger_getActionParam(map_getTriggers(m), i, k, N),      \
                  trigger_setActionParam(map_getTriggers(m), i, k, N, x))

// Parameters 1 to 6 are rows 1 to 6, and the waypoint is row 7; the kept texts go by these numbers
// too. The waypoint list offers 0 to 99, yet other numbers that fit 32 bits are accepted, so a
// value missing from the list can still be set.
const FieldOps kTriggerAction[] = {
    labelled(QUIB_FIELD_AT(std::int32_t, "Type", FieldList::TriggerActionKind,
                           trigger_getActionType(map_getTriggers(m), i, k),
                           trigger_setActionType(map_getTriggers(m), i, k, x)),
             "Action type"),
    labelled(QUIB_ACTION_PARAM("Param1", 1), "Action parameter 1"),
    labelled(QUIB_ACTION_PARAM("Param2", 2), "Action parameter 2"),
    labelled(QUIB_ACTION_PARAM("Param3", 3), "Action parameter 3"),
    labelled(QUIB_ACTION_PARAM("Param4", 4), "Action parameter 4"),
    labelled(QUIB_ACTION_PARAM("Param5", 5), "Action parameter 5"),
    labelled(QUIB_ACTION_PARAM("Param6", 6), "Action parameter 6"),
    labelled(QUIB_FIELD_AT(std::int32_t, "Waypoint", FieldList::Waypoint,
                           trigger_getActionWaypoint(map_getTriggers(m), i, k),
                           trigger_setActionWaypoint(map_getTriggers(m), i, k, x)),
             "Action waypoint"),
};

// ---- Team types, script types, task forces -------------------------------------

#define QUIB_TEAM_INT(NAME, LIST, X) QUIB_TABLE_INT(std::int16_t, teamtype, map_getTeamtypes, NAME, LIST, X)
// The name and the accessor are separate arguments because their spelling differs in places:
// "GuardSlower" goes through teamtype_getGuardslower and "IsBaseDefense" through
// teamtype_getIsbasedefence.
#define QUIB_TEAM_FLAG(NAME, X) QUIB_TABLE_FLAG(std::int16_t, teamtype, map_getTeamtypes, NAME, X)

// In TeamtypeField order; the labels are the team types window's.
const FieldOps kTeamtype[] = {
    labelled(QUIB_TABLE_TEXT(teamtype, map_getTeamtypes, "Name"), "Name"),
    labelled(QUIB_TEAM_INT("VeteranLevel", FieldList::Experience, VeteranLevel), "Experience"),
    labelled(QUIB_TEAM_FLAG("Loadable", Loadable), "Loadable"),
    labelled(QUIB_TEAM_FLAG("Full", Full), "Full"),
    labelled(QUIB_TEAM_FLAG("Annoyance", Annoyance), "Annoyance"),
    labelled(QUIB_TEAM_FLAG("GuardSlower", Guardslower), "Guard slower"),
    labelled(QUIB_TEAM_INT("House", FieldList::House, House), "House"),
    labelled(QUIB_TEAM_FLAG("Recruiter", Recruiter), "Recruiter"),
    labelled(QUIB_TEAM_FLAG("Autocreate", Autocreate), "Autocreate"),
    labelled(QUIB_TEAM_FLAG("Prebuild", Prebuild), "Prebuild this team"),
    labelled(QUIB_TEAM_FLAG("Reinforce", Reinforce), "Reinforce"),
    labelled(QUIB_TEAM_FLAG("Droppod", Droppod), "Droppod"),
    labelled(QUIB_TEAM_FLAG("Whiner", Whiner), "Whiner"),
    labelled(QUIB_TEAM_FLAG("LooseRecruit", Looserecruit), "Can be recruited"),
    labelled(QUIB_TEAM_FLAG("Aggressive", Aggressive), "Agressive"),
    labelled(QUIB_TEAM_FLAG("Suicide", Suicide), "Suicide"),
    labelled(QUIB_TEAM_INT("Priority", FieldList::None, Priority), "Priority"),
    labelled(QUIB_TEAM_INT("Max", FieldList::None, Max), "Max"),
    labelled(QUIB_TEAM_INT("TechLevel", FieldList::TechLevel, Techlevel), "Techlevel"),
    // A number, shown as a check box that stores 0 or 1.
    labelled(QUIB_TEAM_INT("Group", FieldList::None, Group), "Group"),
    labelled(QUIB_TEAM_FLAG("OnTransOnly", Ontransonly), "OnTransOnly"),
    labelled(QUIB_TEAM_FLAG("AvoidThreats", Avoidthreats), "Avoid threats"),
    labelled(QUIB_TEAM_FLAG("IonImmune", Ionimmune), "Ion immune"),
    labelled(QUIB_TEAM_FLAG("TransportsReturnOnUnload", Transportsreturnonunload), "Transports return on unload"),
    labelled(QUIB_TEAM_FLAG("AreTeamMembersRecruitable", Areteammembersrecruitable), "Team members recruitable"),
    labelled(QUIB_TEAM_FLAG("IsBaseDefense", Isbasedefence), "Will defend base"),
    labelled(QUIB_TEAM_FLAG("OnlyTargetHouseEnemy", Onlytargethouseenemy), "Only targets enemies"),
    labelled(QUIB_TEAM_INT("Waypoint", FieldList::Waypoint, Waypoint), "Waypoint"),
    labelled(QUIB_TABLE_INT(std::int32_t, teamtype, map_getTeamtypes, "Script", FieldList::Scripttype, Script),
             "Script"),
    labelled(QUIB_TABLE_INT(std::int32_t, teamtype, map_getTeamtypes, "TaskForce", FieldList::Taskforce, Taskforce),
             "Taskforce"),
};
// Ties the 30 rows to Taskforce being field number 29. It measures by that enumerator, so a field
// added behind Taskforce in the enum goes unnoticed until this line names the new last one.
static_assert(std::size(kTeamtype) == static_cast<std::size_t>(TeamtypeField::Taskforce) + 1);

// Holds only what belongs to the script as a whole. Its lines are records of the kind ScriptLine,
// reached with the script's slot and the line's position.
const FieldOps kScripttype[] = {
    labelled(QUIB_TABLE_TEXT(scripttype, map_getScripttypes, "Name"), "Name of script:"),
};

// The command is the script action's ID, as the game numbers it.
const FieldOps kScriptLine[] = {
    labelled(QUIB_FIELD_AT(std::int32_t, "Command", FieldList::ScriptAction,
                           scripttype_getCommand(map_getScripttypes(m), i, k),
                           scripttype_setCommand(map_getScripttypes(m), i, k, x)),
             "Command type:"),
    labelled(QUIB_FIELD_AT(std::int32_t, "Parameter", FieldList::None,
                           scripttype_getParameter(map_getScripttypes(m), i, k),
                           scripttype_setParameter(map_getScripttypes(m), i, k, x)),
             "Parameter:"),
};

// The name and group of the task force itself; the members are in the table of lines that follows.
const FieldOps kTaskforce[] = {
    labelled(QUIB_TABLE_TEXT(taskforce, map_getTaskforces, "Name"), "Name of taskforce:"),
    labelled(QUIB_TABLE_INT(std::int16_t, taskforce, map_getTaskforces, "Group", FieldList::None, Group), "Group:"),
};

// The two rows differ in their bounds. Count takes any 16-bit number, while Kind starts at 0, so
// the -1 its getter may give is refused when someone tries to set it. Code that copies fields from
// one line to another has to expect that refusal.
const FieldOps kTaskforceLine[] = {
    labelled(QUIB_FIELD_AT(std::int16_t, "Count", FieldList::None, taskforce_getCount(map_getTaskforces(m), i, k),
                           taskforce_setCount(map_getTaskforces(m), i, k, x)),
             "Number of units:"),
    // -1 for a line whose short name no type table knows (kept as read):
    // it holds none of the kinds, so that setting any kind is a change.
    labelled(QUIB_FIELD_INTEGER(std::int16_t, FieldType::Integer, FieldList::TaskforceKind, "Kind", 0,
                                hi<std::int16_t>(), -1,
                                taskforce_getKeptTypeName(map_getTaskforces(m), i, k)
                                    ? -1
                                    : taskforce_getKind(map_getTaskforces(m), i, k),
                                taskforce_setKind(map_getTaskforces(m), i, k, x)),
             "Unit type:"),
};
static_assert(std::size(kTaskforceLine) == static_cast<std::size_t>(TaskforceLineField::Kind) + 1);

// ---- AI triggers and variables -------------------------------------------------

const FieldOps kAITrigger[] = {
    labelled(QUIB_TABLE_FLAG(std::int16_t, aiTrigger, map_getAITriggers, "Enabled", Enabled), "Enabled"),
};

// Variables are changed by slot here, but fields_target reports such a change for the whole part.
const FieldOps kVariableName[] = {
    labelled(QUIB_TABLE_TEXT(variablename, map_getVariableNames, "Name"), "Name:"),
    // The variables window shows it as a check box that stores 0 or 1.
    labelled(QUIB_TABLE_INT(std::int32_t, variablename, map_getVariableNames, "ID", FieldList::None, ID),
             "Initially set"),
};

// Gives a view of the kind's table without copying it. The switch has no default, and a value
// outside the enum gets an empty view, for which fields_count answers 0 and fieldOps finds no row.
// A new record kind needs a case here and in fields_exists.
std::span<const FieldOps> opsOf(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Basic: return kBasic;
    case RecordKind::SpecialFlags: return kSpecialFlags;
    case RecordKind::Lighting: return kLighting;
    case RecordKind::House: return kHouse;
    case RecordKind::Unit: return kUnit;
    case RecordKind::Infantry: return kInfantry;
    case RecordKind::Structure: return kStructure;
    case RecordKind::Aircraft: return kAircraft;
    case RecordKind::Terrain: return kTerrain;
    case RecordKind::Waypoint: return kWaypoint;
    case RecordKind::Celltag: return kCelltag;
    case RecordKind::Tube: return kTube;
    case RecordKind::Trigger: return kTrigger;
    case RecordKind::TriggerEvent: return kTriggerEvent;
    case RecordKind::TriggerAction: return kTriggerAction;
    case RecordKind::Teamtype: return kTeamtype;
    case RecordKind::Scripttype: return kScripttype;
    case RecordKind::ScriptLine: return kScriptLine;
    case RecordKind::Taskforce: return kTaskforce;
    case RecordKind::TaskforceLine: return kTaskforceLine;
    case RecordKind::AITrigger: return kAITrigger;
    case RecordKind::VariableName: return kVariableName;
    }
    return {};
}

// The one place where a field number becomes a row. It gives null for a number outside the table,
// so each caller has to test the result or know that the number was tested before.
const FieldOps* fieldOps(RecordKind kind, int field)
{
    const std::span<const FieldOps> ops = opsOf(kind);
    if (field < 0 || static_cast<std::size_t>(field) >= ops.size())
        return nullptr;
    return &ops[static_cast<std::size_t>(field)];
}

// The alternative of FieldValue a field type takes.
std::size_t alternativeOf(FieldType type)
{
    // The numbers are the places of the alternatives in FieldValue: 64-bit integer, double,
    // string, Coordinate. They must change along with that order. Flags share the integer's
    // alternative and differ from it only in their bounds.
    switch (type) {
    case FieldType::Integer:
    case FieldType::Flag: return 0;
    case FieldType::Number: return 1;
    case FieldType::Text: return 2;
    case FieldType::Cell: return 3;
    }
    return 0;
}

// With a count of 0 nothing is in range, so a record without lines or events has no valid
// position.
bool inRange(int i, int count) { return i >= 0 && i < count; }

} // namespace

// Valid field numbers run from 0 to one below this count.
int fields_count(RecordKind kind) { return static_cast<int>(opsOf(kind).size()); }

// The result points into a constant table: the caller does not own it, and it stays valid while
// the program runs. Null means that the kind has no such field.
const FieldInfo* fields_info(RecordKind kind, int field)
{
    const FieldOps* ops = fieldOps(kind, field);
    return ops ? &ops->info : nullptr;
}

// Tells whether a slot, and for events, actions and lines also a position inside it, can be
// addressed. The sub position is ignored for all other kinds, so that of Allies or Direction is
// checked in fields_accepts instead. A house counts as existing by its slot number alone, even
// when it has no name.
bool fields_exists(const Map& map, RecordKind kind, int slot, int sub)
{
    switch (kind) {
    case RecordKind::Basic:
    case RecordKind::SpecialFlags:
    case RecordKind::Lighting: return true;
    case RecordKind::House: return inRange(slot, kHouseSlots);
    case RecordKind::Unit: return unit_isActive(map_getUnits(map), slot) != 0;
    case RecordKind::Infantry: return infantry_isActive(map_getInfantry(map), slot) != 0;
    case RecordKind::Structure: return structure_isActive(map_getStructures(map), slot) != 0;
    case RecordKind::Aircraft: return aircraft_isActive(map_getAircrafts(map), slot) != 0;
    case RecordKind::Terrain: return terrain_isActive(map_getTerrain(map), slot) != 0;
    case RecordKind::Waypoint: return waypoint_isActive(map_getWaypoints(map), slot) != 0;
    case RecordKind::Celltag: return celltag_isActive(map_getCelltags(map), slot) != 0;
    case RecordKind::Tube: return tube_isActive(map_getTubes(map), slot) != 0;
    case RecordKind::Trigger: return trigger_isActive(map_getTriggers(map), slot);
    case RecordKind::TriggerEvent: {
        const Triggers& t = map_getTriggers(map);
        // The count is asked for only once the trigger is known to be active. Position 2 exists if
        // the trigger has at least 3 events.
        return trigger_isActive(t, slot) && inRange(sub, trigger_getEventCount(t, slot));
    }
    case RecordKind::TriggerAction: {
        const Triggers& t = map_getTriggers(map);
        return trigger_isActive(t, slot) && inRange(sub, trigger_getActionCount(t, slot));
    }
    case RecordKind::Teamtype: return teamtype_isActive(map_getTeamtypes(map), slot) != 0;
    case RecordKind::Scripttype: return scripttype_isActive(map_getScripttypes(map), slot) != 0;
    case RecordKind::ScriptLine: {
        const Scripttypes& s = map_getScripttypes(map);
        // The same order as for triggers: first the script, then its number of lines.
        return scripttype_isActive(s, slot) != 0 && inRange(sub, scripttype_getNumLines(s, slot));
    }
    case RecordKind::Taskforce: return taskforce_isActive(map_getTaskforces(map), slot) != 0;
    case RecordKind::TaskforceLine: {
        const Taskforces& f = map_getTaskforces(map);
        return taskforce_isActive(f, slot) != 0 && inRange(sub, taskforce_getNumLines(f, slot));
    }
    case RecordKind::AITrigger: return aiTrigger_isActive(map_getAITriggers(map), slot) != 0;
    case RecordKind::VariableName: return variablename_isActive(map_getVariableNames(map), slot) != 0;
    }
    return false;
}

// An unknown field number gives the integer 0, whatever type the caller expected, so a std::get
// for text would throw on it. The slot and sub position are handed on as they come; where the
// record may be gone, ask fields_exists first.
FieldValue fields_get(const Map& map, RecordKind kind, int slot, int field, int sub)
{
    const FieldOps* ops = fieldOps(kind, field);
    if (!ops)
        return std::int64_t{0};
    return ops->get(map, slot, sub);
}

// Decides whether fields_set would store the value, without changing anything. The checks go from
// the field to the type, the sub position, the bounds and last the record itself. A value that is
// accepted need not differ from the one already stored.
bool fields_accepts(const Map& map, RecordKind kind, int slot, int field, const FieldValue& value, int sub)
{
    const FieldOps* ops = fieldOps(kind, field);
    // The type test keeps the setter's std::get from throwing. It is strict: an integer is not
    // accepted for a field of type Number, nor a double for an Integer.
    if (!ops || value.index() != alternativeOf(ops->info.type))
        return false;
    // Only a positive subCount is a fixed number of positions. A count of 0 means there are none,
    // and the -1 of events, actions and lines means the number depends on the record, which
    // fields_exists tests at the end.
    if (ops->info.subCount > 0 && !inRange(sub, ops->info.subCount))
        return false;
    // get_if gives null for a double, text or cell, which therefore pass without bounds. For
    // integers both ends are included: a 16-bit field takes 32767 and refuses 32768, a flag takes
    // 1 and refuses 2.
    if (const auto* n = std::get_if<std::int64_t>(&value); n && (*n < ops->info.min || *n > ops->info.max))
        return false;
    return fields_exists(map, kind, slot, sub);
}

// Stores the value and reports whether it did; on false the map is untouched. No undo step is
// recorded and no observer told, so a caller that edits a document has to do both, with
// fields_target supplying the notice.
bool fields_set(Map& map, RecordKind kind, int slot, int field, const FieldValue& value, int sub)
{
    if (!fields_accepts(map, kind, slot, field, value, sub))
        return false;
    // The row needs no null test here, because fields_accepts has already refused unknown field
    // numbers.
    fieldOps(kind, field)->set(map, slot, sub, value);
    return true;
}

Change fields_target(RecordKind kind, int slot, int field)
{
    const DocPart part = recordKind_part(kind);
    switch (kind) {
    // For these kinds the slot is dropped, so observers learn that the houses changed, for
    // example, but not which one.
    case RecordKind::Basic:
    case RecordKind::SpecialFlags:
    case RecordKind::Lighting:
    case RecordKind::House:
    case RecordKind::VariableName: return {part, -1};
    case RecordKind::Structure:
        // Base is the exception among the building fields: a change to it is reported for all
        // buildings, while a change to the health of building 12 names slot 12.
        if (field == static_cast<int>(StructureField::Base))
            return {part, -1};
        return {part, slot};
    default: return {part, slot};
    }
}

} // namespace quib
