#pragma once
// Task forces: which unit, infantry and aircraft types a team consists of,
// and how many of each. The [TaskForces] list section enumerates their IDs;
// each task force has its own section named by its ID, holding its name, one
// "position=count,short name" line per type and its group.
//
// A line's kind is one combined type number: a unit type index k is k, an
// infantry type index k is (number of unit types) + k, an aircraft type index
// k is (number of unit types) + (number of infantry types) + k.
#include "core/KeptLines.h"
#include "document/IdSections.h"
#include "document/TeamTypes.h"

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

inline constexpr int kTaskforceCapacity = 5000;
// The no-record index: getFree on a full table, getIDd when nothing matches,
// a team type's reference that names no task force.
inline constexpr int kTaskforceNone = kTaskforceCapacity + 1;
inline constexpr int kTaskforceLineCapacity = 50;
// Answer of getNewLine / getNumLines when no line can be had.
inline constexpr int kTaskforceLineNone = kTaskforceLineCapacity + 1;

struct TaskforceLine {
    std::int16_t count = 0;
    std::int16_t kind = 0;
    // A short name that no type table knows, kept as read and written back
    // until the kind is set.
    std::optional<std::string> typeName;
    // The count's text as read when its number would not write it back so
    // (a word, an empty count, "+2"); written until the count is changed.
    std::optional<std::string> countText;
    // The whole value of a line without a unit type ("3", "None"), kept as
    // read until the count or the kind is set: no type is made up for it.
    std::optional<std::string> valueText;
    // The line's key as read ("8" where line 7 was left out); empty when
    // the lines are numbered by position, as after any change of the list.
    std::string key;
    friend bool operator==(const TaskforceLine&, const TaskforceLine&) = default;
};

struct Taskforce {
    std::int16_t active = 0;
    std::int16_t group = -1;
    // A Group value the writer would not give back as read, written instead
    // until the group is set.
    std::optional<std::string> groupText;
    std::string name;
    std::uint32_t id = 0;
    std::int16_t numLines = 0;
    // Grown on demand up to kTaskforceLineCapacity; positions beyond its
    // size hold the cleared line.
    std::vector<TaskforceLine> lines;
    // Lines of the section that the reader does not take (keys it does not
    // know, a second Name or Group, lines beyond the line capacity). Each
    // kept line, Name and Group remember how many task force lines were read
    // before them, and how many kept lines before Name and Group, so that
    // everything is written back where it stood.
    KeptLines kept;
    std::vector<int> keptAt;
    int nameAt = 0;
    int groupAt = kTaskforceLineCapacity;
    std::size_t keptBeforeName = 0;
    std::size_t keptBeforeGroup = 0;
    bool groupBeforeName = false;
    // The section's Name / Group were read (or set); a record declared by a
    // file (fromFile) is written without a key its section lacked, and not
    // at all when the file gave it no section.
    bool nameSeen = false;
    bool groupSeen = false;
    bool fromFile = false;
    // The file had a section of the record's ID for it (even an empty one).
    bool sectionRead = false;
    friend bool operator==(const Taskforce&, const Taskforce&) = default;
};

struct Taskforces : IdRecords<Taskforce, kTaskforceCapacity> {};

// taskforce_create, _getFree, _delete, _readListLine for [TaskForces] and the rest
// (document/IdSections.h).
QUIB_ID_TABLE_DECLARE(taskforce, Taskforces);

// Appends a line: returns its position, or kTaskforceLineNone when the
// record is full or the index invalid. Changing the line list numbers the
// lines by position from then on.
int taskforce_getNewLine(Taskforces& t, int index);
// numLines, or kTaskforceLineNone for a free record.
int taskforce_getNumLines(const Taskforces& t, int index);
void taskforce_deleteLine(Taskforces& t, int index, int position);
// Moves the line at `from` to `to` (both below numLines), the lines between
// shifting by one; each line keeps its texts as read. False when nothing
// moves.
bool taskforce_moveLine(Taskforces& t, int index, int from, int to);
void taskforce_setCount(Taskforces& t, int index, int position, std::int16_t v);
// -1 for a free record or an invalid position.
std::int16_t taskforce_getCount(const Taskforces& t, int index, int position);
// Setting the kind drops a short name kept as read: such a line names no
// type of the database, so any kind set replaces it.
void taskforce_setKind(Taskforces& t, int index, int position, std::int16_t v);
// 0 for a free record or an invalid position.
std::int16_t taskforce_getKind(const Taskforces& t, int index, int position);
// The short name as read when no type table knew it, else nullopt.
std::optional<std::string> taskforce_getKeptTypeName(const Taskforces& t, int index, int position);
// A Group text kept as read stays while the group is set to the value it holds.
void taskforce_setGroup(Taskforces& t, int index, std::int16_t v);
// -1 for a free record.
std::int16_t taskforce_getGroup(const Taskforces& t, int index);

// The short name that a combined kind denotes; "" beyond the three tables.
std::string taskforce_kindShortName(const TypeDatabase& db, int kind);
// The full name ("Medium tank") that a combined kind denotes; "" beyond.
std::string taskforce_kindName(const TypeDatabase& db, int kind);
// The number of combined kinds: unit, infantry and aircraft types.
int taskforce_kindCount(const TypeDatabase& db);
// The combined kind of a short name (unit, then infantry, then aircraft
// types); -1 when no table knows it.
int taskforce_kindOfShortName(const TypeDatabase& db, std::string_view shortName);

// Every record in use, in index order: "\r\n[%.8X]\r\n", Name, one
// "%d=%d,%s" per line, Group, the kept lines; a record the file declared is
// written the way its section stood (see Taskforce), and not at all when
// the file gave it no section.
void taskforce_writeSections(const Map& map, std::string& out);

} // namespace quib
