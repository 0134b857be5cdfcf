#pragma once
// Team types: the AI teams of the scenario. Each names a house, a task force,
// a script type, a starting waypoint and a set of behaviour flags and
// numbers. The [TeamTypes] list section enumerates their IDs; each team type
// has its own section named by its ID in eight base-16 digits.
//
// In memory a team type refers to its script type and task force by table
// index; the file names them by ID. While a file is read the IDs are kept and
// teamtype_resolveRefs turns them into indices after the last line.
#include "core/KeptLines.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quib {

struct Map;

inline constexpr int kTeamtypeCapacity = 5000;
// The no-record index: getFree on a full table, getIDd when nothing matches,
// a reference that names no team type.
inline constexpr int kTeamtypeNone = kTeamtypeCapacity + 1;
// `waypoint` value of a team type without a starting waypoint ("Waypoint=").
inline constexpr std::int16_t kTeamtypeNoWaypoint = -1;

struct Teamtype {
    std::int16_t active = 0;
    std::string name;
    std::uint32_t id = 0;
    // Indices into the script type and task force tables (kScripttypeNone /
    // kTaskforceNone when the reference names nothing).
    std::int32_t script = 0;
    std::int32_t taskforce = 0;
    // The IDs as read from the file. After teamtype_resolveRefs they stay set
    // only when they named no record, so that they are written back as read
    // until the user changes the reference.
    std::uint32_t scriptID = 0;
    std::uint32_t taskforceID = 0;
    // A Script / TaskForce value that is not an ID in eight upper-case
    // base-16 digits, kept as read (the reference then names nothing).
    std::optional<std::string> scriptText;
    std::optional<std::string> taskforceText;
    std::int16_t veteranLevel = 1;
    std::int16_t loadable = 0;
    std::int16_t full = 0;
    std::int16_t annoyance = 0;
    std::int16_t guardSlower = 0;
    std::int16_t house = 0;
    // The house name as read when the house table cannot give it back from
    // the index (no slot for it); written instead until setHouse is called.
    std::optional<std::string> houseText;
    std::int16_t recruiter = 0;
    std::int16_t autocreate = 0;
    std::int16_t prebuild = 0;
    std::int16_t reinforce = 0;
    std::int16_t droppod = 0;
    std::int16_t whiner = 0;
    std::int16_t looseRecruit = 0;
    std::int16_t aggressive = 0;
    // The section spelled the key "Agressive"; it is written back so.
    bool olderAggressiveSpelling = false;
    std::int16_t suicide = 0;
    std::int16_t priority = 0;
    std::int16_t max = 0;
    std::int16_t techlevel = 0;
    std::int16_t group = 0;
    std::int16_t onTransOnly = 0;
    std::int16_t avoidThreats = 0;
    std::int16_t ionImmune = 0;
    std::int16_t transportsReturnOnUnload = 0;
    std::int16_t areTeamMembersRecruitable = 0;
    std::int16_t isBaseDefence = 0;
    std::int16_t onlyTargetHouseEnemy = 0;
    std::int16_t waypoint = 0;
    // A waypoint code that is not a valid letter code, kept as read.
    std::string waypointText;
    // Number and flag values that the writer would not give back as read
    // ("Priority=05", "Loadable=Yes"), by writing position of their key;
    // written instead of the field until the field is set.
    std::vector<std::pair<std::uint8_t, std::string>> valueText;
    // Lines of the record's section that no key of the reader takes (a real
    // team type carries "Tag=..."). keptAfter[i] is the number of known keys
    // read before kept line i, so that each is written back where it stood.
    KeptLines kept;
    std::vector<std::uint8_t> keptAfter;
    // Known keys read for this record or set since (bit per key, writing
    // order). A key read a second time is kept as a line instead of
    // overwriting the first. A record declared by a file is written with
    // these keys only, in the order it read them (keyOrder; keys set later
    // follow), so that a key its section lacked is not added with a value
    // the file never gave; a record made in the editor has every key in
    // the writer's order.
    std::uint32_t keysSeen = 0;
    std::vector<std::uint8_t> keyOrder;
    bool fromFile = false;
    // The file had a section of the record's ID for it (even an empty one).
    bool sectionRead = false;
    friend bool operator==(const Teamtype&, const Teamtype&) = default;
};

// Lines of a list section ([TeamTypes], [ScriptTypes], [TaskForces]) that
// declare no record: lines that do not parse and lines beyond the table.
// Each is written back where it stood among the records declared, and
// takes up its number in the list.
struct KeptListLines {
    KeptLines lines;
    std::vector<int> before; // records declared before each line
    friend bool operator==(const KeptListLines&, const KeptListLines&) = default;
};

// One ID section's lines held back while a file is read because a team
// type, a script type or a task force share its ID; teamtype_resolveRefs
// hands each to the table whose section it is.
struct TeamtypeSharedSection {
    std::uint32_t id = 0;
    std::vector<std::string> lines;
    friend bool operator==(const TeamtypeSharedSection&, const TeamtypeSharedSection&) = default;
};

// The tables of team types, script types and task forces
// (document/IdTable.h): R the record type, Capacity the record count.
template <class R, int Capacity>
struct IdRecords {
    static constexpr int kCapacity = Capacity;
    // Grows as slots are used; slots beyond it are at their reset values.
    std::vector<R> records;
    // List lines that declare no record.
    KeptListLines listKept;
    // ID -> lowest index in use; rebuilt on demand after an ID or in-use
    // change, so that lookups while reading stay cheap.
    mutable std::unordered_map<std::uint32_t, int> byID;
    mutable bool byIDValid = false;
    // Every index below this one is in use.
    mutable int freeHint = 0;
    friend bool operator==(const IdRecords&, const IdRecords&) = default;
};

struct Teamtypes : IdRecords<Teamtype, kTeamtypeCapacity> {
    // Sections of IDs held by more than one of the three tables.
    std::vector<TeamtypeSharedSection> shared;
    // The next held-back line continues the last shared section (false
    // once a new section header is read).
    bool sharedOpen = false;
    friend bool operator==(const Teamtypes&, const Teamtypes&) = default;
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for teamtypes" through crash when that fails.
std::unique_ptr<Teamtypes> teamtype_create();
void teamtype_reset(Teamtypes& r);
void teamtype_destroy(std::unique_ptr<Teamtypes>& r);

// Lowest free index, or kTeamtypeNone.
int teamtype_getFree(const Teamtypes& t);
// Lowest index of a record in use with this ID, or kTeamtypeNone.
int teamtype_getIDd(const Teamtypes& t, std::uint32_t id);
// A fresh 28-bit ID that no team type, script type or task force in use
// carries (their sections share one name space).
std::uint32_t teamtype_getNewID(Map& map);
void teamtype_setID(Teamtypes& t, int index, std::uint32_t id);
void teamtype_setName(Teamtypes& t, int index, std::string_view name);
std::int16_t teamtype_isActive(const Teamtypes& t, int index);
// ID of any record (in use or not); 0 outside the table.
std::uint32_t teamtype_getID(const Teamtypes& t, int index);
// The name; "No team" outside the table.
std::string teamtype_getName(const Teamtypes& t, int index);
// Removes the record: later records move down one index, the last one is
// reset; false for an index outside the table. The references that trigger
// actions hold follow through trigger_deleteTeamtype, which the editor
// calls.
bool teamtype_delete(Teamtypes& t, int index);

// Field access. Setters store the value and mark the record in use; a set
// of the value a record in use holds changes nothing (what the field keeps
// as read stays). Getters answer 0 outside the table.
std::int16_t teamtype_getVeteranLevel(const Teamtypes& t, int index);
void teamtype_setVeteranLevel(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getLoadable(const Teamtypes& t, int index);
void teamtype_setLoadable(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getFull(const Teamtypes& t, int index);
void teamtype_setFull(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getAnnoyance(const Teamtypes& t, int index);
void teamtype_setAnnoyance(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getGuardslower(const Teamtypes& t, int index);
void teamtype_setGuardslower(Teamtypes& t, int index, std::int16_t v);
// House index. A name that gets no house slot reads as the no-house index
// and is written back as read until setHouse is called.
std::int16_t teamtype_getHouse(const Teamtypes& t, int index);
void teamtype_setHouse(Teamtypes& t, int index, std::int16_t v);
// The house name kept as read for such a name, else nullopt.
std::optional<std::string> teamtype_getHouseText(const Teamtypes& t, int index);
std::int16_t teamtype_getRecruiter(const Teamtypes& t, int index);
void teamtype_setRecruiter(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getAutocreate(const Teamtypes& t, int index);
void teamtype_setAutocreate(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getPrebuild(const Teamtypes& t, int index);
void teamtype_setPrebuild(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getReinforce(const Teamtypes& t, int index);
void teamtype_setReinforce(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getDroppod(const Teamtypes& t, int index);
void teamtype_setDroppod(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getWhiner(const Teamtypes& t, int index);
void teamtype_setWhiner(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getLooserecruit(const Teamtypes& t, int index);
void teamtype_setLooserecruit(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getAggressive(const Teamtypes& t, int index);
void teamtype_setAggressive(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getSuicide(const Teamtypes& t, int index);
void teamtype_setSuicide(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getPriority(const Teamtypes& t, int index);
void teamtype_setPriority(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getMax(const Teamtypes& t, int index);
void teamtype_setMax(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getTechlevel(const Teamtypes& t, int index);
void teamtype_setTechlevel(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getGroup(const Teamtypes& t, int index);
void teamtype_setGroup(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getOntransonly(const Teamtypes& t, int index);
void teamtype_setOntransonly(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getAvoidthreats(const Teamtypes& t, int index);
void teamtype_setAvoidthreats(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getIonimmune(const Teamtypes& t, int index);
void teamtype_setIonimmune(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getTransportsreturnonunload(const Teamtypes& t, int index);
void teamtype_setTransportsreturnonunload(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getAreteammembersrecruitable(const Teamtypes& t, int index);
void teamtype_setAreteammembersrecruitable(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getIsbasedefence(const Teamtypes& t, int index);
void teamtype_setIsbasedefence(Teamtypes& t, int index, std::int16_t v);
std::int16_t teamtype_getOnlytargethouseenemy(const Teamtypes& t, int index);
void teamtype_setOnlytargethouseenemy(Teamtypes& t, int index, std::int16_t v);
// Starting waypoint number, kTeamtypeNoWaypoint for none. A code that is no
// valid letter code reads as none and is written back as read until
// setWaypoint is called.
std::int16_t teamtype_getWaypoint(const Teamtypes& t, int index);
void teamtype_setWaypoint(Teamtypes& t, int index, std::int16_t v);
// The waypoint code as read when it was not a valid code, else "".
std::string teamtype_getWaypointText(const Teamtypes& t, int index);
// Script type / task force index (kScripttypeNone / kTaskforceNone: none).
std::int32_t teamtype_getScript(const Teamtypes& t, int index);
void teamtype_setScript(Teamtypes& t, int index, std::int32_t v);
std::int32_t teamtype_getTaskforce(const Teamtypes& t, int index);
void teamtype_setTaskforce(Teamtypes& t, int index, std::int32_t v);
// Called when script type / task force `index` was deleted and the later
// ones moved down: a team type naming it names none, one naming a later one
// follows it down.
void teamtype_onScripttypeDeleted(Teamtypes& t, int index);
void teamtype_onTaskforceDeleted(Teamtypes& t, int index);

// [TeamTypes] list: "%d=%X" per line; each takes the lowest free record and
// gives it the ID. Lines beyond the table are kept and written back.
void teamtype_readListLine(Map& map, std::string_view line);
// "%d=%.8X" per record in use, numbered from 0, then the kept lines.
void teamtype_writeList(const Map& map, std::string& out);

// For the three list sections: keeps a line that declares no record, after
// `declared` records; writes "%d=%.8X" for each ID with the kept lines at
// their places, numbering both from 0.
// An ID as the writer prints it ("%.8X"): exactly eight digits 0-9, A-F.
// Anything else (fewer digits, lower case, "0786DA60-G") is no ID the
// editor can write back unchanged, so callers keep such text as read.
std::optional<std::uint32_t> teamtype_parseID(std::string_view text);
// "%d=%.8X": the ID after '='; nullopt when the line declares none.
std::optional<std::uint32_t> teamtype_listLineID(std::string_view line);
void teamtype_keepListLine(KeptListLines& k, int declared, std::string_view line);
void teamtype_writeListLines(const KeptListLines& k, const std::vector<std::uint32_t>& ids, std::string& out);

// One body line of the section of the team type at `index`.
void teamtype_readSectionLine(Map& map, int index, std::string_view line);
// Every record in use, in index order: "\r\n[%.8X]\r\n" and its keys in
// the writer's order ("Aggressive" spelled so); a record the file declared
// gets the keys its section had, in its order, with the kept lines where
// they stood, and no section when the file gave it none.
void teamtype_writeSections(const Map& map, std::string& out);

// Called by the three section readers for every ID section line: when the
// ID is held by more than one of the team type, script type and task force
// tables, the line is held back (true) until teamtype_resolveRefs can tell
// whose section it belongs to; false when the caller reads it itself.
bool teamtype_holdSharedSectionLine(Map& map, std::uint32_t id, std::string_view line);

// Called by the file reader at the header of every ID section `id`: the
// held-back lines of two sections of one shared ID stay two sections (an
// empty one too), and a record whose file gave it an empty section writes
// that section back.
void teamtype_beginIdSection(Map& map, std::uint32_t id);

// After the whole file is read: hands the held-back sections of shared IDs
// to their tables, then turns every team type's script and task force ID
// into an index (none when no record has the ID).
void teamtype_resolveRefs(Map& map);

// Read access for a check tool.
struct TeamtypeUnresolvedRef {
    int team = 0;              // index of the team type
    bool script = false;       // its script reference names no script type
    bool taskforce = false;    // its task force reference names no task force
    std::uint32_t scriptID = 0;    // the ID read for it (0 when none was read)
    std::uint32_t taskforceID = 0;
};
// Team types in use whose script or task force reference names nothing.
std::vector<TeamtypeUnresolvedRef> teamtype_getUnresolvedRefs(const Map& map);
// Waypoint numbers that team types in use start from, ascending, each once.
std::vector<int> teamtype_getUsedWaypoints(const Teamtypes& t);

} // namespace quib
