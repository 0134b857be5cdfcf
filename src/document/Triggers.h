#pragma once
// Triggers: the scenario's scripted triggers with their events, actions and
// tags. One record holds what the file spreads over [Triggers], [Events],
// [Actions] and [Tags]; the index is the record's identity in memory, the
// 32-bit IDs are its identity in the file.
//
// In memory a trigger names its linked trigger, and an action names the
// trigger or team type of its second parameter, by table index; the file
// names them by ID. While a file is read the texts are kept and
// trigger_resolveLinks turns them into indices after the last line.
//
// Whatever the editor cannot represent is written back as read: a field
// whose number would not print the same (leading zeros, a sign, an ID that
// names no record, a waypoint code that is not one, a house no house slot
// holds) keeps its text until the field is set to a different value; groups
// of events or actions beyond the list's size and text after the last field
// a line's pattern knows are kept and appended; lines that name no record
// the table can hold are kept whole and written at the end of the section.
#include "core/KeptLines.h"
#include "core/Random.h"
#include "document/House.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quib {

struct Map;
class TypeDatabase;

// Size of the table, and the index that means "no trigger" (not linked, not
// found, table full).
inline constexpr std::int32_t kTriggerCapacity = 5000;
inline constexpr std::int32_t kTriggerNone = kTriggerCapacity + 1;
// Events and actions one record holds.
inline constexpr std::int32_t kTriggerMaxEvents = 32;
inline constexpr std::int32_t kTriggerMaxActions = 32;
// trigger_addEvent / trigger_addAction on a full list.
inline constexpr std::int32_t kTriggerListFull = 33;
// trigger_getReqEvents of a free record.
inline constexpr std::int16_t kTriggerFreeReqEvents = 33;
// trigger_getHouse of a free record: the no-house index.
inline constexpr std::int16_t kTriggerNoHouse = kNoHouse;

// What the second parameter of an action holds. Actions of types 4, 7 and 80
// name a team type, of types 12 and 22 a trigger; for these the file gives
// the record's ID in eight base-16 digits and memory holds its index
// (kTeamtypeNone / kTriggerNone for none). Every other type holds a number.
enum class TriggerRef : std::uint8_t { Number, Teamtype, Trigger };
TriggerRef trigger_actionParam2Ref(std::int32_t actionType);

// A field's text as the file gave it, kept because the stored value would
// not write it back the same.
struct TriggerText {
    std::uint8_t field = 0;
    std::string text;
    friend bool operator==(const TriggerText&, const TriggerText&) = default;
};

// Kept-text fields of a trigger record.
enum TriggerField : std::uint8_t {
    kTriggerFieldHouse,
    kTriggerFieldLink,
    kTriggerFieldUnknown1, // .. kTriggerFieldUnknown1 + 4
    kTriggerFieldReqEvents = kTriggerFieldUnknown1 + 5,
    kTriggerFieldActionCount,
    kTriggerFieldTagRepeating,
    kTriggerFieldTagName,
    // Text after the last field a line's pattern knows, from its comma on.
    kTriggerFieldTriggersTail,
    kTriggerFieldEventsTail,
    kTriggerFieldActionsTail,
    kTriggerFieldTagsTail,
};

struct TriggerEvent {
    std::int32_t type = 0;
    std::int32_t param1 = 0;
    std::int32_t param2 = 0;
    std::vector<TriggerText> kept; // fields 0 type, 1 param1, 2 param2
    friend bool operator==(const TriggerEvent&, const TriggerEvent&) = default;
};

struct TriggerAction {
    std::int32_t type = 0;
    std::array<std::int32_t, 6> params{}; // param1 .. param6
    // Waypoint number; -1 for none (the empty code).
    std::int32_t waypoint = 0;
    std::vector<TriggerText> kept; // fields 0 type, 1..6 params, 7 waypoint
    friend bool operator==(const TriggerAction&, const TriggerAction&) = default;
};

// Lines of the file a record is written to (bits of Trigger::lines).
inline constexpr std::uint8_t kTriggerLineTriggers = 1;
inline constexpr std::uint8_t kTriggerLineEvents = 2;
inline constexpr std::uint8_t kTriggerLineActions = 4;
inline constexpr std::uint8_t kTriggerLineTags = 8;

// The fields of a [Triggers] line: house, link, name and five numbers.
inline constexpr std::uint8_t kTriggerLineFields = 8;

struct Trigger {
    std::string name;
    std::int16_t active = 0;
    std::int16_t house = 0;
    std::array<std::int16_t, 5> unknown = {0, 1, 1, 1, 0};
    std::int32_t seq = kTriggerNone;
    std::int16_t tagRepeating = 0;
    // The number that leads the [Events] line ("events required").
    std::int16_t reqEvents = 0;
    // The number that leads the [Actions] line. Kept apart from the actions
    // present, as reqEvents is; adding or deleting an action moves it by one.
    std::int16_t actionCountInLine = 0;
    std::uint32_t id = 0;
    std::uint32_t tagID = 0; // 0: no tag
    std::vector<TriggerEvent> events;   // at most kTriggerMaxEvents
    std::vector<TriggerAction> actions; // at most kTriggerMaxActions
    std::vector<TriggerText> kept;      // TriggerField texts
    // Which of [Triggers], [Events] and [Actions] carry a line for the
    // record: those the file had (a record known only from [Tags] has none),
    // all three once the record is edited. Also tells a repeated line of the
    // same ID, which is kept whole instead of overwriting the first.
    std::uint8_t lines = 0;
    // Place of the record's line among the lines read of each section
    // (kTriggerSection...), -1 for none: records are written in the order
    // the file had them, those without a place after them in index order.
    std::array<std::int32_t, 4> readOrder = {-1, -1, -1, -1};
    // Fields of the [Triggers] line as read, when it had fewer than the
    // eight the writer writes: the line keeps that length while the fields
    // it lacked hold their reset values.
    std::uint8_t triggersFields = kTriggerLineFields;
    friend bool operator==(const Trigger&, const Trigger&) = default;
};

// Sections, as indices of Trigger::readOrder.
inline constexpr int kTriggerSectionTriggers = 0;
inline constexpr int kTriggerSectionEvents = 1;
inline constexpr int kTriggerSectionActions = 2;
inline constexpr int kTriggerSectionTags = 3;

// An [Events] or [Actions] line waiting for its trigger.
struct TriggerPendingLine {
    std::string line;
    std::int32_t order = 0; // its place among the section's lines
    friend bool operator==(const TriggerPendingLine&, const TriggerPendingLine&) = default;
};

struct Triggers {
    // Grows as slots are used; slots beyond it are at their reset values.
    std::vector<Trigger> records;
    // Whole lines no record takes, per section, in the order of the file.
    KeptLines keptTriggers;
    KeptLines keptEvents;
    KeptLines keptActions;
    KeptLines keptTags;
    // The place among the section's lines of each kept [Events] / [Actions]
    // line (parallel to its lines): a waiting line that no record takes
    // joins the kept lines at its place in the file, so that their order
    // does not depend on the order of the sections.
    std::vector<std::int32_t> keptEventsOrder;
    std::vector<std::int32_t> keptActionsOrder;
    // [Events] / [Actions] lines read before any line declared their
    // trigger; trigger_resolveLinks applies them.
    std::vector<TriggerPendingLine> pendingEvents;
    std::vector<TriggerPendingLine> pendingActions;
    // Lines read so far per section (the next readOrder).
    std::array<std::int32_t, 4> linesRead = {0, 0, 0, 0};
    // ID and tag ID to lowest index in use; rebuilt on the first lookup
    // after a change.
    mutable std::unordered_map<std::uint32_t, std::int32_t> byID;
    mutable std::unordered_map<std::uint32_t, std::int32_t> byTagID;
    mutable bool lookupValid = false;
    // Every index below it is in use (a cache of trigger_getFree).
    mutable std::int32_t freeHint = 0;
    friend bool operator==(const Triggers&, const Triggers&) = default;
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for triggers" through crash when that fails.
std::unique_ptr<Triggers> trigger_create();
void trigger_reset(Triggers& r);
void trigger_destroy(std::unique_ptr<Triggers>& r);
// One record back to its reset values (free).
void trigger_resetSpecific(Triggers& t, std::int32_t index);

// ---- The table ------------------------------------------------------------

// Number of records in use; lowest free index or kTriggerNone.
std::int32_t trigger_getNumTriggers(const Triggers& t);
std::int32_t trigger_getFree(const Triggers& t);
// Lowest index in use whose ID (tag ID) equals the argument, or
// kTriggerNone. A tag ID of 0 means "no tag" and finds nothing.
std::int32_t trigger_getIDd(const Triggers& t, std::uint32_t id);
std::int32_t trigger_getTagIDd(const Triggers& t, std::uint32_t tagID);
// A fresh 28-bit ID (never 0), drawn from `random` (the map's), that no
// record in use carries as ID or tag ID and no kept line names.
std::uint32_t trigger_getNewID(const Triggers& t, Random& random);
// "New trigger": the lowest free record gets a new ID and a new tag ID.
// Returns its index, or kTriggerNone when the table is full.
std::int32_t trigger_newTrigger(Triggers& t, Random& random);
// Removes the record: later records move down one index, the last one is
// reset. References follow: links, action parameters naming triggers, and
// the triggers of units, infantry, structures, aircraft and cell tags; a
// reference to the deleted record becomes none.
void trigger_delete(Map& map, std::int32_t index);
// Team type `index` was deleted and the later ones moved down by one:
// action parameters naming team types follow; those naming the deleted one
// become kTeamtypeNone.
void trigger_onTeamtypeDeleted(Map& map, std::int32_t index);
// Deletes team type `index` (teamtype_delete) and re-aims the actions that
// name team types (trigger_onTeamtypeDeleted). The team type module knows
// nothing of triggers; the triggers follow it from here.
void trigger_deleteTeamtype(Map& map, std::int32_t index);
// Deletes variable `index` (variablename_delete) and re-aims the event and
// action parameters that name variables: those naming a later one move
// down by one, those naming the deleted one become kVariableNameNone. A
// changed parameter drops its kept text.
void trigger_deleteVariable(Map& map, std::int32_t index);

// ---- Fields ---------------------------------------------------------------
// Getters answer the default given for a free record or an index outside
// the table. Setters ignore an index outside the table; those of trigger
// fields mark the record in use. Setting a field to the value it has
// changes nothing (a kept text stays); a different value drops the field's
// kept text.

bool trigger_isActive(const Triggers& t, std::int32_t index);
std::uint32_t trigger_getID(const Triggers& t, std::int32_t index);     // 0
std::uint32_t trigger_getTagID(const Triggers& t, std::int32_t index);  // 0
std::string trigger_getName(const Triggers& t, std::int32_t index);     // "No name"
std::int16_t trigger_getHouse(const Triggers& t, std::int32_t index);   // kNoHouse
// The house name written for the record: the house's name, or the name as
// read when no house slot holds it.
std::string trigger_getHouseName(const Map& map, std::int32_t index);
std::int32_t trigger_getSeq(const Triggers& t, std::int32_t index);     // kTriggerNone
std::int16_t trigger_getTagRepeating(const Triggers& t, std::int32_t index); // 0
// n = 1 .. 5; 0 for any other n.
std::int16_t trigger_getUnknown(const Triggers& t, std::int32_t index, int n); // 0
std::int16_t trigger_getReqEvents(const Triggers& t, std::int32_t index); // 33
std::int16_t trigger_getActionCountInLine(const Triggers& t, std::int32_t index); // 0
std::int32_t trigger_getEventCount(const Triggers& t, std::int32_t index);  // 0
std::int32_t trigger_getActionCount(const Triggers& t, std::int32_t index); // 0
// The tag's name as written: as read from [Tags] until the trigger is
// renamed, else the trigger's name. "" for a free record.
std::string trigger_getTagName(const Triggers& t, std::int32_t index);

void trigger_setName(Triggers& t, std::int32_t index, std::string_view name);
void trigger_setHouse(Triggers& t, std::int32_t index, std::int16_t house);
void trigger_setID(Triggers& t, std::int32_t index, std::uint32_t id);
void trigger_setTagID(Triggers& t, std::int32_t index, std::uint32_t tagID);
void trigger_setSeq(Triggers& t, std::int32_t index, std::int32_t seq);
void trigger_setTagRepeating(Triggers& t, std::int32_t index, std::int16_t mode);
void trigger_setUnknown(Triggers& t, std::int32_t index, int n, std::int16_t value);
// Stores on a record in use only.
void trigger_setReqEvents(Triggers& t, std::int32_t index, std::int16_t value);

// Events and actions at `position` 0 .. count - 1; getters answer 0 for a
// position not in use, setters ignore it.
std::int32_t trigger_getEventType(const Triggers& t, std::int32_t index, std::int32_t position);
// n = 1 or 2.
std::int32_t trigger_getEventParam(const Triggers& t, std::int32_t index, std::int32_t position, int n);
void trigger_setEventType(Triggers& t, std::int32_t index, std::int32_t position, std::int32_t type);
void trigger_setEventParam(Triggers& t, std::int32_t index, std::int32_t position, int n, std::int32_t value);

std::int32_t trigger_getActionType(const Triggers& t, std::int32_t index, std::int32_t position);
// n = 1 .. 6. For n = 2 of a reference type (trigger_actionParam2Ref) the
// value is a trigger or team type index.
std::int32_t trigger_getActionParam(const Triggers& t, std::int32_t index, std::int32_t position, int n);
std::int32_t trigger_getActionWaypoint(const Triggers& t, std::int32_t index, std::int32_t position);
// Changing the type between a number and a reference kind of the second
// parameter sets that parameter to 0 / none.
void trigger_setActionType(Triggers& t, std::int32_t index, std::int32_t position, std::int32_t type);
void trigger_setActionParam(Triggers& t, std::int32_t index, std::int32_t position, int n, std::int32_t value);
void trigger_setActionWaypoint(Triggers& t, std::int32_t index, std::int32_t position, std::int32_t waypoint);

// Appends an event (type: the type database's first trigger event kind,
// parameters 0) to a record in use; reqEvents grows by one. Returns the new
// position, or kTriggerListFull when the list is full or the record is free
// or outside the table.
std::int32_t trigger_addEvent(const TypeDatabase& db, Triggers& t, std::int32_t index);
// Appends an action (type: the first trigger action kind, the rest 0);
// actionCountInLine grows by one. Returns the new position, or
// kTriggerListFull when the list is full or the record is free or outside
// the table.
std::int32_t trigger_addAction(const TypeDatabase& db, Triggers& t, std::int32_t index);
// Removes one entry; later ones move down, the count in the line (reqEvents
// / actionCountInLine) drops by one.
void trigger_deleteEvent(Triggers& t, std::int32_t index, std::int32_t position);
void trigger_deleteAction(Triggers& t, std::int32_t index, std::int32_t position);

// ---- The four sections ----------------------------------------------------
// Each reads one body line without its line end. Lines may come in any
// section order: [Events] and [Actions] lines of a trigger that no line has
// declared yet wait for trigger_resolveLinks.

// "%X=%[^,],%[^,],%[^,],%d,%d,%d,%d,%d": ID, house, linked ID or "<none>",
// name, five numbers.
void trigger_readTriggersLine(Map& map, std::string_view line);
// "%X=%d" then groups ",%d,%d,%d": ID, events required, events.
void trigger_readEventsLine(Map& map, std::string_view line);
// "%X=%d" then groups ",%d,%d,%d,%d,%d,%d,%d,%[A-Z]" (the third field in
// base 16 for reference types): ID, count, actions.
void trigger_readActionsLine(Map& map, std::string_view line);
// "%X=%d,%[^,],%X": tag ID, repeat mode, tag name, trigger ID.
void trigger_readTagsLine(Map& map, std::string_view line);

// After the whole file is read (and the team types with it): applies the
// [Events] and [Actions] lines that waited, turns linked IDs and the IDs of
// action parameters into indices (none when no record has the ID; the text
// is then kept and written back as read).
void trigger_resolveLinks(Map& map);

// Section bodies: the records in the order the file had their lines (the
// others after them in index order), then the kept lines in file order,
// each line ended by CR LF. [Tags] has a line for every record with a tag.
void trigger_writeTriggers(const Map& map, std::string& out);
void trigger_writeEvents(const Map& map, std::string& out);
void trigger_writeActions(const Map& map, std::string& out);
void trigger_writeTags(const Map& map, std::string& out);

// ---- Read access for a check tool -----------------------------------------

struct TriggerUnresolvedLink {
    std::int32_t trigger = 0; // index of the linking record
    std::string text;         // the link as read, naming no trigger
};
// Records in use whose link names no trigger.
std::vector<TriggerUnresolvedLink> trigger_getUnresolvedLinks(const Triggers& t);

struct TriggerActionRef {
    std::int32_t trigger = 0;  // index of the record
    std::int32_t position = 0; // position of the action
    TriggerRef kind = TriggerRef::Number;
    // The ID written for the parameter; nullopt when its text is no ID.
    std::optional<std::uint32_t> id;
    bool resolved = false; // names a record in use
    std::string text;      // the parameter as it is written
};
// Every action of a record in use whose second parameter names a trigger or
// a team type, in index and position order.
std::vector<TriggerActionRef> trigger_getActionRefs(const Map& map);

} // namespace quib
