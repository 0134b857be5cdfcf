#pragma once
// One keyed access to every field that a settings or property window edits,
// for every kind of record: a window names a field by (kind, slot, field,
// sub) and reads and stores it through fields_get / fields_set, which call
// the module's own getter and setter (so kept texts behave as each setter
// defines: a set that changes the value drops the field's kept text, a set
// of the value the field holds keeps it).
//
// Addressing:
//  - Basic, SpecialFlags, Lighting: one record; the slot is not used. Their
//    fields are the modules' own keys (BasicField, SpecialFlag,
//    LightingValue) as numbers.
//  - House: slot 0 to 63; HouseField::Allies takes the other house as sub.
//  - Objects, terrain, waypoints, cell tags, tunnels: the slot (a waypoint's
//    slot is its number); TubeField::Direction takes the entry 0 to 99 as
//    sub.
//  - TriggerEvent, TriggerAction: slot is the trigger, sub the position of
//    the event or action in it.
//  - ScriptLine, TaskforceLine: slot is the script type or task force, sub
//    the line.
//  - Trigger, Teamtype, Scripttype, Taskforce, AITrigger, VariableName: the
//    table index.
#include "document/Change.h"
#include "document/Coordinate.h"
#include "document/RecordKind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quib {

struct Map;
class TypeDatabase;


enum class HouseField {
    Name,
    Credits,
    Edge,
    ActsLike,
    TechLevel,
    IQ,
    PlayerControl,
    Color,
    Side,
    PercentBuild,
    Allies, // sub: the other house
};

enum class UnitField {
    Owner,
    Type,
    Health,
    Rotation,
    Action,
    Trigger,
    Unknown1,
    Unknown2,
    Unknown3,
    Unknown4,
    Unknown5,
    Unknown6,
    Pos,
};

enum class InfantryField {
    Owner,
    Type,
    Health,
    Rotation,
    Action,
    Trigger,
    Subtile,
    Unknown2,
    Unknown3,
    Unknown4,
    Unknown5,
    Unknown6,
    Pos,
};

enum class AircraftField {
    Owner,
    Type,
    Health,
    Rotation,
    Action,
    Trigger,
    Unknown1,
    Unknown2,
    Unknown3,
    Unknown4,
    Pos,
};

enum class StructureField {
    Owner,
    Type,
    Health,
    Rotation,
    Trigger,
    Unknown1,
    Repair,
    Powered,
    Spotlight,
    Unknown6,
    Unknown7,
    Upgrade1,
    Upgrade2,
    Upgrade3,
    Base,
    Pos,
};

enum class TerrainField { Type, Pos };
enum class WaypointField { Pos };
enum class CelltagField { Tag, Pos };
enum class TubeField {
    Start,
    ExitDirection,
    Direction, // sub: the entry
};

// (The trigger module's TriggerField names its kept texts.)
enum class TriggerRecordField {
    Name,
    House,
    Seq,
    TagRepeating,
    ReqEvents,
    Unknown1,
    Unknown2,
    Unknown3,
    Unknown4,
    Unknown5,
};
enum class TriggerEventField { Type, Param1, Param2 };
enum class TriggerActionField { Type, Param1, Param2, Param3, Param4, Param5, Param6, Waypoint };

enum class TeamtypeField {
    Name,
    VeteranLevel,
    Loadable,
    Full,
    Annoyance,
    GuardSlower,
    House,
    Recruiter,
    Autocreate,
    Prebuild,
    Reinforce,
    Droppod,
    Whiner,
    LooseRecruit,
    Aggressive,
    Suicide,
    Priority,
    Max,
    TechLevel,
    Group,
    OnTransOnly,
    AvoidThreats,
    IonImmune,
    TransportsReturnOnUnload,
    AreTeamMembersRecruitable,
    IsBaseDefence,
    OnlyTargetHouseEnemy,
    Waypoint,
    Script,
    Taskforce,
};

enum class ScripttypeField { Name };
enum class ScriptLineField { Command, Parameter };
enum class TaskforceField { Name, Group };
enum class TaskforceLineField { Count, Kind };
enum class AITriggerField { Enabled };
enum class VariableNameField { Name, ID };

// A field's value: whole numbers (flags and indices too), double-precision
// numbers, texts and cells.
using FieldValue = std::variant<std::int64_t, double, std::string, Coordinate>;

// What a field holds, and so which alternative of FieldValue it takes.
enum class FieldType : std::uint8_t {
    Integer, // std::int64_t
    Flag,    // std::int64_t, 0 or 1
    Number,  // double
    Text,    // std::string
    Cell,    // Coordinate
};

// What an integer field indexes, for a control that offers a list.
enum class FieldList : std::uint8_t {
    None,
    House,
    Theme,
    Movie,
    Colour,
    Edge,
    Side,
    UnitType,
    InfantryType,
    BuildingType,
    AircraftType,
    TerrainType,
    Action,
    Trigger,
    Upgrade,
    Teamtype,
    Scripttype,
    Taskforce,
    Waypoint,
    TriggerEventKind,
    TriggerActionKind,
    ScriptAction,
    TaskforceKind,
    // A team type's tech level: "1" to "10" for the values 0 to 9.
    TechLevel,
    // A team type's veteran level 1 to 3, by its description.
    Experience,
};

struct FieldInfo {
    const char* name = "";
    FieldType type = FieldType::Integer;
    FieldList list = FieldList::None;
    // Values the field can hold (integer fields); a set outside is refused.
    std::int64_t min = 0;
    std::int64_t max = 0;
    // Sub positions the field takes: 0 none (sub is not used), n > 0 the
    // positions 0 .. n - 1 (tunnel entries, the other house), -1 the
    // positions in use of the record (events, actions, lines).
    int subCount = 0;
    // The field's label in the window that shows it ("" when none does).
    const char* label = "";
    // A list field's first choice, standing for "none" ("No trigger" with
    // the trigger table's none value, "None" with -1), or nullptr.
    const char* noneLabel = nullptr;
    std::int64_t noneValue = 0;
};

// One entry of a list field: the value stored and the text shown.
struct Choice {
    std::int64_t value = 0;
    std::string label;
    friend bool operator==(const Choice&, const Choice&) = default;
};

// Number of fields of a kind (fields are 0 .. count - 1).
int fields_count(RecordKind kind);
// The field's name and type; nullptr for a field the kind does not have.
const FieldInfo* fields_info(RecordKind kind, int field);

// True when the record (and, for the kinds with positions, the position
// `sub`) is in use, so that its fields can be set. The single records are
// always there; a house slot always is (naming a free slot creates the
// house).
bool fields_exists(const Map& map, RecordKind kind, int slot, int sub = 0);

// The field's value as its getter answers it (the getters' defaults for a
// record not in use); std::int64_t{0} for a field the kind does not have.
FieldValue fields_get(const Map& map, RecordKind kind, int slot, int field, int sub = 0);
// Stores the value through the field's setter. Refused (false, nothing
// changed) for a field the kind does not have, a record or position not in
// use, a value of another type than the field's, or an integer outside the
// field's range.
bool fields_set(Map& map, RecordKind kind, int slot, int field, const FieldValue& value, int sub = 0);
// fields_set would take the value.
bool fields_accepts(const Map& map, RecordKind kind, int slot, int field, const FieldValue& value, int sub = 0);

// The text the file keeps for the field instead of its value (a name the
// type database or the map lacks, a number the field cannot hold), or
// nothing when the value is written.
std::optional<std::string> fields_keptText(const Map& map, RecordKind kind, int slot, int field, int sub = 0);

// The entries of a list: every value the list offers with its label, in
// the order a window shows them. `context` is what the list depends on (the
// building type for upgrades). Houses are the slots in use, triggers, team
// types, script types and task forces the records in use, types, movies,
// themes and missions every entry of their type table.
std::vector<Choice> fields_listChoices(const Map& map, const TypeDatabase& db, FieldList list,
                                       std::int64_t context = 0);
// The choices of a list field: its "none" entry (when it has one), then its
// list's entries.
std::vector<Choice> fields_choices(const Map& map, const TypeDatabase& db, RecordKind kind, int field,
                                   std::int64_t context = 0);

// A record in use and the name a window lists it by.
struct RecordName {
    int slot = 0;
    std::string name;
    friend bool operator==(const RecordName&, const RecordName&) = default;
};
// The records of a kind in use, in slot order, each with its display name:
// its Name field where the kind has one ("No name" as the module answers
// for an empty one), else "Kind N" ("Unit 12 (QUTANK)" for objects, with
// the type's name as the file writes it); a variable "%d: %s" with its
// index and name, an AI trigger type of the type database its name and
// " (Global)". The single records answer one
// entry, slot 0; sub-record kinds answer nothing (see fields_exists).
std::vector<RecordName> fields_recordsInUse(const Map& map, const TypeDatabase& db, RecordKind kind);

// The positions in use of a record of a sub-record kind (the lines of
// script type or task force `slot`), in order, each with the text a line
// selector shows: a script line its command's script action name, a task
// force line "%s (%d)" with its type's full name (a short name kept as
// read where no type table knows it) and its count. Nothing for a record
// not in use or a kind without positions.
std::vector<RecordName> fields_subRecordsInUse(const Map& map, const TypeDatabase& db, RecordKind kind, int slot);

// What an edit of the field must hold for undo: the record's slot, or the
// whole module where the setter reaches beyond one slot (houses, whose
// alliances are mutual; a building's base listing, which numbers the house's
// node list; the single records).
Change fields_target(RecordKind kind, int slot, int field);

} // namespace quib
