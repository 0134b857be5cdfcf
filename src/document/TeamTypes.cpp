/*
 * Holds the team type records of a map: reads their sections, lets callers get and set fields, and
 * writes the records back in the shape they were read. One table of keys drives both directions; a
 * key's position in it is its bit in keysSeen and its entry in keyOrder and valueText. A section
 * line is either applied to its record at once or, when more than one table holds the ID, parked
 * in the shared list. teamtype_resolveRefs then hands out the parked sections and turns script and
 * task force IDs into indices, so it has to run after the sections are read. Setters drop the text
 * kept from the file, because the writer prefers that text to the field.
 */
#include "document/TeamTypes.h"

#include "core/Random.h"
#include "core/Text.h"
#include "document/IdSections.h"
#include "document/Map.h"
#include "document/Waypoint.h"
#include "document/House.h"
#include "document/ScriptTypes.h"
#include "document/TaskForces.h"
#include "document/ModuleAlloc.h"

#include <algorithm>

namespace quib {

namespace {

// ---- the table ---------------------------------------------------------

Teamtype* record(Teamtypes& t, int index) { return idTable_record(t, index); }

const Teamtype* record(const Teamtypes& t, int index) { return idTable_record(t, index); }

void markActive(Teamtypes& t, Teamtype& r) { idTable_markActive(t, r); }

// ---- the keys of a team type section, in writing order ------------------

enum class KeyKind { Name, Number, Flag, House, Waypoint, Script, Taskforce };

// One row of the key table. The member pointer is null for Name, Script and TaskForce, whose
// values are not 16-bit fields; code handling those kinds has to go to the record directly and
// must not dereference it.
struct Key {
    std::string_view name;
    KeyKind kind;
    std::int16_t Teamtype::*field;
};

// The order here is the order in which a new record's keys are written, while a record read from a
// file keeps its own order. Key names are matched exactly, case included, so "IsBaseDefense" has
// to stay as the file spells it although the field is spelled differently.
constexpr Key kKeys[] = {
    {"Name", KeyKind::Name, nullptr},
    {"VeteranLevel", KeyKind::Number, &Teamtype::veteranLevel},
    {"Loadable", KeyKind::Flag, &Teamtype::loadable},
    {"Full", KeyKind::Flag, &Teamtype::full},
    {"Annoyance", KeyKind::Flag, &Teamtype::annoyance},
    {"GuardSlower", KeyKind::Flag, &Teamtype::guardSlower},
    {"House", KeyKind::House, &Teamtype::house},
    {"Recruiter", KeyKind::Flag, &Teamtype::recruiter},
    {"Autocreate", KeyKind::Flag, &Teamtype::autocreate},
    {"Prebuild", KeyKind::Flag, &Teamtype::prebuild},
    {"Reinforce", KeyKind::Flag, &Teamtype::reinforce},
    {"Droppod", KeyKind::Flag, &Teamtype::droppod},
    {"Whiner", KeyKind::Flag, &Teamtype::whiner},
    {"LooseRecruit", KeyKind::Flag, &Teamtype::looseRecruit},
    {"Aggressive", KeyKind::Flag, &Teamtype::aggressive},
    {"Suicide", KeyKind::Flag, &Teamtype::suicide},
    {"Priority", KeyKind::Number, &Teamtype::priority},
    {"Max", KeyKind::Number, &Teamtype::max},
    {"TechLevel", KeyKind::Number, &Teamtype::techlevel},
    {"Group", KeyKind::Number, &Teamtype::group},
    {"OnTransOnly", KeyKind::Flag, &Teamtype::onTransOnly},
    {"AvoidThreats", KeyKind::Flag, &Teamtype::avoidThreats},
    {"IonImmune", KeyKind::Flag, &Teamtype::ionImmune},
    {"TransportsReturnOnUnload", KeyKind::Flag, &Teamtype::transportsReturnOnUnload},
    {"AreTeamMembersRecruitable", KeyKind::Flag, &Teamtype::areTeamMembersRecruitable},
    {"IsBaseDefense", KeyKind::Flag, &Teamtype::isBaseDefence},
    {"OnlyTargetHouseEnemy", KeyKind::Flag, &Teamtype::onlyTargetHouseEnemy},
    {"Waypoint", KeyKind::Waypoint, &Teamtype::waypoint},
    {"Script", KeyKind::Script, nullptr},
    {"TaskForce", KeyKind::Taskforce, nullptr},
};
constexpr int kKeyCount = static_cast<int>(std::size(kKeys));
// The masks are built with 1u << position in edit, applyLine and teamtype_writeSections. The table
// has 30 rows, positions 0 to 29, so two more keys fit before the masks need a wider type.
static_assert(kKeyCount <= 32, "keysSeen holds one bit per key");

// Writing position of a key, -1 for a key the reader does not take. The
// older spelling "Agressive" is read as "Aggressive".
constexpr int keyPosition(std::string_view key)
{
    // Both spellings give the same position, so a section that has both takes the first as the
    // value and keeps the second as an extra line.
    if (key == "Agressive")
        key = "Aggressive";
    for (int i = 0; i < kKeyCount; ++i)
        if (key == kKeys[i].name)
            return i;
    // Callers must test for -1 before shifting by the result; the setters skip that test because
    // they pass names that stand in the table.
    return -1;
}

// A setter's change: the record is in use and the key is written even when
// the record's section as read lacked it.
void edit(Teamtypes& t, Teamtype& r, int pos)
{
    markActive(t, r);
    r.keysSeen |= 1u << pos;
    // The kept text has to go, or writeKey would still write it in place of the new value: after
    // "Priority=05" is set to 7, dropping "05" is what lets "Priority=7" come out.
    std::erase_if(r.valueText, [pos](const auto& v) { return v.first == pos; });
}

// A set of the value a record in use holds changes nothing: what the field
// keeps as read (an unresolved script's ID, "Priority=05", a house name
// without a slot) stays, and no key the section lacked is added.
template <class F, class V>
bool unchanged(const Teamtype& r, const F& field, const V& v)
{
    // The test for an active record matters: setting a free record to the value it already holds
    // still counts as a change and brings the record into use.
    return r.active && field == v;
}

// The text as read for a key whose field would not reproduce it, or null. The pointer leads into
// the record's own vector, so it must not be held across a change of valueText.
const std::string* valueTextOf(const Teamtype& r, int pos)
{
    for (const auto& v : r.valueText)
        if (v.first == pos)
            return &v.second;
    return nullptr;
}

// Source of the default that a number key falls back to when its text cannot be read as a number.
const Teamtype kResetTeamtype{};

bool isLetters(std::string_view s)
{
    // The empty check is needed because all_of is true for an empty range. Plain ASCII ranges keep
    // the answer independent of the locale.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// Text that is no number gives the reset value, and a number is brought to 16 bits. Either way the
// caller compares the result with the text and keeps the text if they differ.
std::int16_t readNumber(std::string_view value, std::int16_t resetValue)
{
    const auto v = text_toLong(value);
    return v ? text_to16(*v) : resetValue;
}

void keep(Teamtype& r, std::string_view line)
{
    keptLines_add(r.kept, line);
    // Stores how many known keys came before this line, parallel to the kept lines. A comment line
    // after Name and House gets 2 and is written again after the second key. A byte is enough,
    // since keyOrder holds a key at most once.
    r.keptAfter.push_back(static_cast<std::uint8_t>(r.keyOrder.size()));
}

// The key as the record's section spelled it: a file that wrote the older
// "Agressive" gets it back so.
std::string_view keyName(const Teamtype& r, int pos)
{
    if (r.olderAggressiveSpelling && kKeys[pos].name == "Aggressive")
        return "Agressive";
    return kKeys[pos].name;
}

void writeKey(const Map& map, const Teamtype& r, int pos, std::string& out)
{
    const Key& k = kKeys[pos];
    const std::string_view name = keyName(r, pos);
    // Kept text outranks the field for number and flag keys. The remaining kinds have text members
    // of their own, looked at in their cases below.
    if (const std::string* text = valueTextOf(r, pos)) {
        out.append(name);
        out += '=';
        text_appendLine(out, *text);
        return;
    }
    switch (k.kind) {
    case KeyKind::Name:
        out += "Name=";
        text_appendLine(out, r.name);
        break;
    case KeyKind::Number:
        out.append(name);
        out += '=';
        text_appendInt(out, r.*k.field);
        out += "\r\n";
        break;
    case KeyKind::Flag:
        out.append(name);
        // Any nonzero field is written as yes; a flag word other than yes or no was already
        // written from the kept text above.
        text_appendLine(out, r.*k.field ? "=yes" : "=no");
        break;
    case KeyKind::House:
        out += "House=";
        text_appendLine(out, house_writeName(map_getHouses(map), r.house, r.houseText));
        break;
    case KeyKind::Waypoint:
        out += "Waypoint=";
        // A non-empty text is a value that was no valid letter code, so it is written instead of
        // the number.
        text_appendLine(out, r.waypointText.empty() ? waypoint_toLetterCode(r.waypoint) : r.waypointText);
        break;
    case KeyKind::Script: {
        const Scripttypes& s = map_getScripttypes(map);
        // A resolved reference takes the script's present ID from its table, so a changed ID is
        // followed. Otherwise the ID as read is written, which is 0 after a setter chose no script
        // and gives "Script=00000000". Text that was no ID at all wins over both.
        const std::uint32_t id = scripttype_isActive(s, r.script) ? scripttype_getID(s, r.script) : r.scriptID;
        text_appendLine(out, r.scriptText ? "Script=" + *r.scriptText : text_format("Script=%.8X", id));
        break;
    }
    case KeyKind::Taskforce: {
        const Taskforces& f = map_getTaskforces(map);
        // Same rule as for scripts: the live record's ID first, then the ID as read, with unparsed
        // text overriding both on the next line.
        const std::uint32_t id = taskforce_isActive(f, r.taskforce) ? taskforce_getID(f, r.taskforce) : r.taskforceID;
        text_appendLine(out, r.taskforceText ? "TaskForce=" + *r.taskforceText : text_format("TaskForce=%.8X", id));
        break;
    }
    }
}

// ---- list lines shared by the three modules' formats ---------------------

} // namespace

std::optional<std::uint32_t> teamtype_parseID(std::string_view text) { return text_parseID(text); }

std::optional<std::uint32_t> teamtype_listLineID(std::string_view line)
{
    std::string_view key, value;
    // The key must read as a number although its value is not used: "3=01000005" yields
    // 0x01000005, while a line with a word as its key yields nothing and can be kept as text by
    // the caller.
    if (!text_splitKeyValue(line, key, value) || !text_toLong(key))
        return std::nullopt;
    return teamtype_parseID(value);
}

namespace {

// ---- sections whose ID more than one table holds ---------------------------

void applyLine(Map& map, Teamtype* r, std::string_view line);

// The sections of one ID go to its holders in the order the writer puts
// them (script type, task force, team type): the n-th section to the n-th
// holder, any further section to the last holder, whose own lines come
// first. A save writes one section per holder that received one, in that
// same order, so the next load hands every section back to the same record.
// Guessing the owner from the content would not survive that: lines given
// to a holder are written back in its own form, which may look like another's.
void distributeSharedSections(Map& map)
{
    Teamtypes& t = map_getTeamtypes(map);
    // Per ID, how many sections its holders received so far.
    std::unordered_map<std::uint32_t, int> fed;
    for (const auto& s : t.shared) {
        const int team = teamtype_getIDd(t, s.id);
        const int script = scripttype_getIDd(map_getScripttypes(map), s.id);
        const int force = taskforce_getIDd(map_getTaskforces(map), s.id);
        // Holders in write order: 1 script type, 2 task force, 0 team type.
        int holders[3];
        int count = 0;
        if (script != kScripttypeNone)
            holders[count++] = 1;
        if (force != kTaskforceNone)
            holders[count++] = 2;
        if (team != kTeamtypeNone)
            holders[count++] = 0;
        // Holders are looked up afresh here, so the count can differ from the one at reading time.
        // With none left the section is dropped; going on would index holders with -1.
        if (count == 0)
            continue;
        int& done = fed[s.id];
        // With a script type and a team type on one ID, holders is {1, 0}: the first section goes
        // to the script, the second to the team, and a third, min(2, 1) = 1, to the team again.
        const int owner = holders[std::min(done, count - 1)];
        ++done;
        // Set before the lines are applied and even when there are none, so that an empty section
        // still counts as present for the writer.
        if (owner == 0)
            record(t, team)->sectionRead = true;
        else if (owner == 1)
            map_getScripttypes(map).records[static_cast<std::size_t>(script)].sectionRead = true;
        else
            map_getTaskforces(map).records[static_cast<std::size_t>(force)].sectionRead = true;
        // Team lines go straight to applyLine. Going through teamtype_readSectionLine would find
        // the ID shared once more and push the line back into the list this loop is walking.
        for (const auto& line : s.lines) {
            if (owner == 0)
                applyLine(map, record(t, team), line);
            else if (owner == 1)
                scripttype_applySectionLine(map, script, line);
            else
                taskforce_applySectionLine(map, force, line);
        }
    }
    // Emptied so that a later call does not apply the same lines a second time.
    t.shared.clear();
    t.sharedOpen = false;
}

} // namespace

// ---- create, reset, destroy --------------------------------------------------

std::unique_ptr<Teamtypes> teamtype_create() { return module_allocate<Teamtypes>("teamtypes"); }

void teamtype_reset(Teamtypes& r) { r = Teamtypes{}; }

void teamtype_destroy(std::unique_ptr<Teamtypes>& r) { r.reset(); }

// ---- records --------------------------------------------------------------

int teamtype_getFree(const Teamtypes& t) { return idTable_getFree(t, kTeamtypeNone); }

int teamtype_getIDd(const Teamtypes& t, std::uint32_t id) { return idTable_getIDd(t, id, kTeamtypeNone); }

namespace {
// Checks all three tables, because their records share one space of section names: two records
// with the same ID would write two sections under one heading.
bool idInUse(const Map& map, std::uint32_t id)
{
    return teamtype_getIDd(map_getTeamtypes(map), id) != kTeamtypeNone ||
           scripttype_getIDd(map_getScripttypes(map), id) != kScripttypeNone ||
           taskforce_getIDd(map_getTaskforces(map), id) != kTaskforceNone;
}
} // namespace

std::uint32_t teamtype_getNewID(Map& map)
{
    for (;;) {
        // The two draws are separate statements so that their order is fixed; inside one
        // expression the compiler could choose either first, and the same random state could give
        // different IDs.
        const auto r1 = static_cast<std::uint32_t>(random_next(map.random));
        const auto r2 = static_cast<std::uint32_t>(random_next(map.random));
        // The sum wraps as unsigned and the mask clears the top four bits: draws 0x1234 and 0x5678
        // give 0x12345678, then 0x02345678. The loop repeats until no table holds the result.
        const std::uint32_t id = ((r1 << 16) + r2) & 0x0FFFFFFFu;
        if (!idInUse(map, id))
            return id;
    }
}


void teamtype_setID(Teamtypes& t, int index, std::uint32_t id) { idTable_setID(t, index, id); }

void teamtype_setName(Teamtypes& t, int index, std::string_view name)
{
    // An index without a record is ignored, as in the other setters. The comparison comes before
    // the assignment, since afterwards the old value would be gone and each set would look
    // unchanged.
    if (Teamtype* r = record(t, index); r && !unchanged(*r, r->name, name)) {
        r->name = std::string(name);
        edit(t, *r, keyPosition("Name"));
    }
}

std::int16_t teamtype_isActive(const Teamtypes& t, int index) { return idTable_isActive(t, index); }

std::uint32_t teamtype_getID(const Teamtypes& t, int index)
{
    const Teamtype* r = record(t, index);
    return r ? r->id : 0;
}

std::string teamtype_getName(const Teamtypes& t, int index)
{
    const Teamtype* r = record(t, index);
    return r ? r->name : std::string("No team");
}

bool teamtype_delete(Teamtypes& t, int index) { return idTable_remove(t, index); }

// ---- fields -----------------------------------------------------------------

#define QUIB_TEAMTYPE_FIELD(Name, field, key)                                     \
    std::int16_t teamtype_get##Name(const Teamtypes& t, int index)               \
    {                                                                            \
        const Teamtype* r = record(t, index);                                    \
        return r ? r->field : 0;                                                 \
    }                                                                            \
    void teamtype_set##Name(Teamtypes& t, int index, std::int16_t v)             \
    {                                                                            \
        if (Teamtype* r = record(t, index); r && !unchanged(*r, r->field, v)) {  \
            r->field = v;                                                        \
            edit(t, *r, keyPosition(key));                                       \
        }                                                                        \
    }

// Each line makes a getter, which answers 0 without a record, and a setter that goes through
// unchanged and edit. The last argument must match a name in kKeys letter for letter, because a
// failed lookup would hand edit a negative shift.
QUIB_TEAMTYPE_FIELD(VeteranLevel, veteranLevel, "VeteranLevel")
QUIB_TEAMTYPE_FIELD(Loadable, loadable, "Loadable")
QUIB_TEAMTYPE_FIELD(Full, full, "Full")
QUIB_TEAMTYPE_FIELD(Annoyance, annoyance, "Annoyance")
QUIB_TEAMTYPE_FIELD(Guardslower, guardSlower, "GuardSlower")
QUIB_TEAMTYPE_FIELD(Recruiter, recruiter, "Recruiter")
QUIB_TEAMTYPE_FIELD(Autocreate, autocreate, "Autocreate")
QUIB_TEAMTYPE_FIELD(Prebuild, prebuild, "Prebuild")
QUIB_TEAMTYPE_FIELD(Reinforce, reinforce, "Reinforce")
QUIB_TEAMTYPE_FIELD(Droppod, droppod, "Droppod")
QUIB_TEAMTYPE_FIELD(Whiner, whiner, "Whiner")
QUIB_TEAMTYPE_FIELD(Looserecruit, looseRecruit, "LooseRecruit")
QUIB_TEAMTYPE_FIELD(Aggressive, aggressive, "Aggressive")
QUIB_TEAMTYPE_FIELD(Suicide, suicide, "Suicide")
QUIB_TEAMTYPE_FIELD(Priority, priority, "Priority")
QUIB_TEAMTYPE_FIELD(Max, max, "Max")
QUIB_TEAMTYPE_FIELD(Techlevel, techlevel, "TechLevel")
QUIB_TEAMTYPE_FIELD(Group, group, "Group")
QUIB_TEAMTYPE_FIELD(Ontransonly, onTransOnly, "OnTransOnly")
QUIB_TEAMTYPE_FIELD(Avoidthreats, avoidThreats, "AvoidThreats")
QUIB_TEAMTYPE_FIELD(Ionimmune, ionImmune, "IonImmune")
QUIB_TEAMTYPE_FIELD(Transportsreturnonunload, transportsReturnOnUnload, "TransportsReturnOnUnload")
QUIB_TEAMTYPE_FIELD(Areteammembersrecruitable, areTeamMembersRecruitable, "AreTeamMembersRecruitable")
QUIB_TEAMTYPE_FIELD(Isbasedefence, isBaseDefence, "IsBaseDefense")
QUIB_TEAMTYPE_FIELD(Onlytargethouseenemy, onlyTargetHouseEnemy, "OnlyTargetHouseEnemy")

#undef QUIB_TEAMTYPE_FIELD

std::int16_t teamtype_getHouse(const Teamtypes& t, int index)
{
    const Teamtype* r = record(t, index);
    return r ? r->house : 0;
}

void teamtype_setHouse(Teamtypes& t, int index, std::int16_t v)
{
    // House is not made by the macro because it carries a second member, the name as read, which
    // must be dropped together with the old index.
    if (Teamtype* r = record(t, index); r && !unchanged(*r, r->house, v)) {
        r->house = v;
        r->houseText.reset();
        edit(t, *r, keyPosition("House"));
    }
}

std::optional<std::string> teamtype_getHouseText(const Teamtypes& t, int index)
{
    const Teamtype* r = record(t, index);
    return r ? r->houseText : std::nullopt;
}

std::int16_t teamtype_getWaypoint(const Teamtypes& t, int index)
{
    const Teamtype* r = record(t, index);
    return r ? r->waypoint : 0;
}

void teamtype_setWaypoint(Teamtypes& t, int index, std::int16_t v)
{
    if (Teamtype* r = record(t, index); r && !unchanged(*r, r->waypoint, v)) {
        r->waypoint = v;
        // Without this the writer would go on preferring the old unreadable text to the new
        // waypoint.
        r->waypointText.clear();
        edit(t, *r, keyPosition("Waypoint"));
    }
}

std::string teamtype_getWaypointText(const Teamtypes& t, int index)
{
    const Teamtype* r = record(t, index);
    return r ? r->waypointText : std::string();
}

namespace {
// A reference to a record of another table, by index; setting it forgets
// the ID and the text it was read from.
struct RefFields {
    // Member pointers let one getter and one setter serve both scripts and task forces. The three
    // members belong together: an index that names a live record, or else the ID or the text that
    // could not be resolved.
    std::int32_t Teamtype::*index;
    std::uint32_t Teamtype::*id;
    std::optional<std::string> Teamtype::*text;
    const char* key;
};

constexpr RefFields kScriptRef{&Teamtype::script, &Teamtype::scriptID, &Teamtype::scriptText, "Script"};
constexpr RefFields kTaskforceRef{&Teamtype::taskforce, &Teamtype::taskforceID, &Teamtype::taskforceText, "TaskForce"};

std::int32_t getRef(const Teamtypes& t, int index, const RefFields& f)
{
    const Teamtype* r = record(t, index);
    return r ? r->*f.index : 0;
}

void setRef(Teamtypes& t, int index, const RefFields& f, std::int32_t v)
{
    if (Teamtype* r = record(t, index); r && !unchanged(*r, r->*f.index, v)) {
        r->*f.index = v;
        // With the ID and the text gone, a reference set to none is written as eight zeros instead
        // of the ID the file once had.
        r->*f.id = 0;
        (r->*f.text).reset();
        edit(t, *r, keyPosition(f.key));
    }
}
} // namespace

std::int32_t teamtype_getScript(const Teamtypes& t, int index) { return getRef(t, index, kScriptRef); }

void teamtype_setScript(Teamtypes& t, int index, std::int32_t v) { setRef(t, index, kScriptRef, v); }

std::int32_t teamtype_getTaskforce(const Teamtypes& t, int index) { return getRef(t, index, kTaskforceRef); }

void teamtype_setTaskforce(Teamtypes& t, int index, std::int32_t v) { setRef(t, index, kTaskforceRef, v); }

namespace {
// Team types follow the records of another table down when one is deleted;
// one that named the deleted record names none.
void followDown(Teamtypes& t, int index, int capacity, int none, std::int32_t (*get)(const Teamtypes&, int),
                void (*set)(Teamtypes&, int, std::int32_t))
{
    // The index is the one the record had before its deletion. Deleting 3 turns a reference to 3
    // into none and 5 into 4, and leaves 2 alone. The capacity check keeps the no-record index,
    // which lies beyond the capacity, from being counted down; for task forces that is 5001.
    for (int i = 0; i < kTeamtypeCapacity; ++i) {
        if (!teamtype_isActive(t, i))
            continue;
        const std::int32_t v = get(t, i);
        if (v == index)
            set(t, i, none);
        else if (v > index && v < capacity)
            set(t, i, v - 1);
    }
}
} // namespace

void teamtype_onScripttypeDeleted(Teamtypes& t, int index)
{
    followDown(t, index, kScripttypeCapacity, kScripttypeNone, teamtype_getScript, teamtype_setScript);
}

void teamtype_onTaskforceDeleted(Teamtypes& t, int index)
{
    followDown(t, index, kTaskforceCapacity, kTaskforceNone, teamtype_getTaskforce, teamtype_setTaskforce);
}

// ---- the list section -----------------------------------------------------------

void teamtype_readListLine(Map& map, std::string_view line)
{
    idTable_readListLine(map_getTeamtypes(map), line, kTeamtypeNone);
}

void teamtype_writeList(const Map& map, std::string& out) { idTable_writeList(map_getTeamtypes(map), out); }

void teamtype_keepListLine(KeptListLines& k, int declared, std::string_view line)
{
    // The two vectors grow together: before[i] tells how many IDs had been declared when line i
    // was met, which is how teamtype_writeListLines finds its place.
    keptLines_add(k.lines, line);
    k.before.push_back(declared);
}

void teamtype_writeListLines(const KeptListLines& k, const std::vector<std::uint32_t>& ids, std::string& out)
{
    int n = 0;
    std::size_t kept = 0;
    // Runs one round past the last ID, so that kept lines from the end of the section are written,
    // as are those whose place is gone because the list has become shorter.
    for (std::size_t i = 0; i <= ids.size(); ++i) {
        // The number n counts kept lines too, so an ID after one skips a number: two IDs with one
        // kept line between them come out as 0=, the kept line, 2=.
        for (; kept < k.lines.lines.size() && (static_cast<std::size_t>(k.before[kept]) <= i || i == ids.size());
             ++kept, ++n)
            text_appendLine(out, k.lines.lines[kept]);
        if (i < ids.size())
            text_appendLine(out, text_format("%d=%.8X", n++, ids[i]));
    }
}

// ---- the per-ID sections ------------------------------------------------------------

bool teamtype_holdSharedSectionLine(Map& map, std::uint32_t id, std::string_view line)
{
    Teamtypes& t = map_getTeamtypes(map);
    const int holders = (teamtype_getIDd(t, id) != kTeamtypeNone) +
                        (scripttype_getIDd(map_getScripttypes(map), id) != kScripttypeNone) +
                        (taskforce_getIDd(map_getTaskforces(map), id) != kTaskforceNone);
    // With fewer than two holders the answer is false and the caller applies the line itself; true
    // means the line is parked and must not be applied now.
    if (holders < 2) {
        t.sharedOpen = false;
        return false;
    }
    // Normally teamtype_beginIdSection has already opened the entry. This opens one when it has
    // not, or when the line belongs to another ID than the last entry.
    if (!t.sharedOpen || t.shared.empty() || t.shared.back().id != id) {
        t.shared.push_back(TeamtypeSharedSection{id, {}});
        t.sharedOpen = true;
    }
    t.shared.back().lines.emplace_back(line);
    return true;
}

void teamtype_beginIdSection(Map& map, std::uint32_t id)
{
    Teamtypes& t = map_getTeamtypes(map);
    // Closes the previous section, so that two sections of one ID in a row stay separate entries;
    // distributeSharedSections assigns owners by counting them. The holders are looked up now, so
    // an ID must be in its table before its section begins.
    t.sharedOpen = false;
    const int team = teamtype_getIDd(t, id);
    const int script = scripttype_getIDd(map_getScripttypes(map), id);
    const int force = taskforce_getIDd(map_getTaskforces(map), id);
    if ((team != kTeamtypeNone) + (script != kScripttypeNone) + (force != kTaskforceNone) >= 2) {
        // Every section of a shared ID is held, an empty one too, so that it
        // goes to a holder and is written back.
        t.shared.push_back(TeamtypeSharedSection{id, {}});
        t.sharedOpen = true;
        return;
    }
    // At most one table holds the ID here, so the order of these tests does not matter.
    if (team != kTeamtypeNone)
        t.records[static_cast<std::size_t>(team)].sectionRead = true;
    else if (script != kScripttypeNone)
        map_getScripttypes(map).records[static_cast<std::size_t>(script)].sectionRead = true;
    else if (force != kTaskforceNone)
        map_getTaskforces(map).records[static_cast<std::size_t>(force)].sectionRead = true;
}

namespace {
void applyLine(Map& map, Teamtype* r, std::string_view line)
{
    Teamtypes& t = map_getTeamtypes(map);
    std::string_view key, value;
    // The position is -1 for a line without a key and value, for a key with other characters than
    // letters and for a name outside the table.
    const int pos = text_splitKeyValue(line, key, value) && isLetters(key) ? keyPosition(key) : -1;
    // The first occurrence of a key wins. A repeated one is kept as a line, as unknown ones are,
    // and leaves the field alone.
    if (pos < 0 || (r->keysSeen & (1u << pos))) {
        keep(*r, line);
        return;
    }
    r->keysSeen |= 1u << pos;
    r->keyOrder.push_back(static_cast<std::uint8_t>(pos));
    // Tests the key as read, since the position no longer tells the two spellings apart.
    if (key == "Agressive")
        r->olderAggressiveSpelling = true;
    markActive(t, *r);
    const Key& k = kKeys[pos];
    switch (k.kind) {
    case KeyKind::Name:
        r->name = std::string(value);
        break;
    case KeyKind::Number:
        // "Priority=05" stores 5, but 5 would be written as "5", so the text "05" is kept beside
        // it.
        r->*k.field = readNumber(value, kResetTeamtype.*k.field);
        if (!text_spellsInt(value, r->*k.field))
            r->valueText.emplace_back(static_cast<std::uint8_t>(pos), std::string(value));
        break;
    case KeyKind::Flag:
        // The comparison is exact: "Yes" or "true" counts as 0, and the word itself is kept for
        // writing.
        r->*k.field = value == "yes" ? 1 : 0;
        if (value != "yes" && value != "no")
            r->valueText.emplace_back(static_cast<std::uint8_t>(pos), std::string(value));
        break;
    case KeyKind::House: {
        // Takes the map as changeable, since an unknown name may be declared. The index comes
        // first because the next line needs it to decide whether the name must be kept.
        r->house = house_getNamedOrDeclare(map, value);
        r->houseText = house_keepName(map_getHouses(map), r->house, value);
        break;
    }
    case KeyKind::Waypoint:
        if (waypoint_isValidLetterCode(value)) {
            // An empty value means no waypoint and is not passed to the letter conversion.
            r->waypoint = value.empty() ? kTeamtypeNoWaypoint : text_to16(waypoint_fromLetterCode(value));
            r->waypointText.clear();
        } else {
            r->waypoint = kTeamtypeNoWaypoint;
            r->waypointText = std::string(value);
        }
        break;
    case KeyKind::Script:
    case KeyKind::Taskforce: {
        // An ID not written as eight upper-case digits names no section the
        // editor can tell; it is kept as read.
        const auto id = teamtype_parseID(value);
        // Just the ID or the text is stored here; the index waits for teamtype_resolveRefs, as the
        // record referred to may not have been read yet. Text that is no ID leaves the ID at 0.
        const bool script = k.kind == KeyKind::Script;
        (script ? r->scriptID : r->taskforceID) = id.value_or(0);
        (script ? r->scriptText : r->taskforceText) =
            id ? std::nullopt : std::optional<std::string>(std::string(value));
        break;
    }
    }
}
} // namespace

void teamtype_readSectionLine(Map& map, int index, std::string_view line)
{
    Teamtype* r = record(map_getTeamtypes(map), index);
    // The null test comes first because the ID is taken from the record. A line then takes one of
    // two ways: parked for a shared ID, or applied directly.
    if (r && !teamtype_holdSharedSectionLine(map, r->id, line))
        applyLine(map, r, line);
}

void teamtype_writeSections(const Map& map, std::string& out)
{
    const Teamtypes& t = map_getTeamtypes(map);
    for (const auto& r : t.records) {
        if (!r.active)
            continue;
        // A record the file declared but gave no section has none to write.
        if (r.fromFile && !r.sectionRead && r.keysSeen == 0 && r.kept.lines.empty())
            continue;
        out += text_format("\r\n[%.8X]\r\n", r.id);
        std::uint32_t written = 0;
        // Round j writes the kept lines that stood after j known keys, then key j itself. The
        // extra last round catches kept lines after the final key.
        for (std::size_t j = 0; j <= r.keyOrder.size(); ++j) {
            for (std::size_t i = 0; i < r.kept.lines.size(); ++i)
                if (r.keptAfter[i] == j)
                    text_appendLine(out, r.kept.lines[i]);
            if (j < r.keyOrder.size()) {
                writeKey(map, r, r.keyOrder[j], out);
                written |= 1u << r.keyOrder[j];
            }
        }
        // Adds keys that were not in the section. A new record gets all of them; one from a file
        // gets those a setter marked in keysSeen, so a file section with Name and House, given a
        // new priority, gains just a Priority line after them.
        for (int pos = 0; pos < kKeyCount; ++pos)
            if (!(written & (1u << pos)) && (!r.fromFile || (r.keysSeen & (1u << pos))))
                writeKey(map, r, pos, out);
    }
}

void teamtype_resolveRefs(Map& map)
{
    // Must come first: the parked lines may hold the Script and TaskForce values that the loop
    // below looks up.
    distributeSharedSections(map);
    Teamtypes& t = map_getTeamtypes(map);
    const Scripttypes& s = map_getScripttypes(map);
    const Taskforces& f = map_getTaskforces(map);
    for (auto& r : t.records) {
        if (!r.active)
            continue;
        r.script = r.scriptText ? kScripttypeNone : scripttype_getIDd(s, r.scriptID);
        if (r.script != kScripttypeNone)
            r.scriptID = 0;
        r.taskforce = r.taskforceText ? kTaskforceNone : taskforce_getIDd(f, r.taskforceID);
        if (r.taskforce != kTaskforceNone)
            r.taskforceID = 0;
    }
}

// ---- check tool access ---------------------------------------------------------------

std::vector<TeamtypeUnresolvedRef> teamtype_getUnresolvedRefs(const Map& map)
{
    const Teamtypes& t = map_getTeamtypes(map);
    const Scripttypes& s = map_getScripttypes(map);
    const Taskforces& f = map_getTaskforces(map);
    std::vector<TeamtypeUnresolvedRef> out;
    for (int i = 0; i < static_cast<int>(t.records.size()); ++i) {
        const Teamtype& r = t.records[static_cast<std::size_t>(i)];
        if (!r.active)
            continue;
        TeamtypeUnresolvedRef u;
        u.team = i;
        // Tests the index against the live table, so a reference that a user set to none is
        // reported too, with ID 0, just like one whose text was no ID.
        u.script = !scripttype_isActive(s, r.script);
        u.taskforce = !taskforce_isActive(f, r.taskforce);
        u.scriptID = u.script ? r.scriptID : 0;
        u.taskforceID = u.taskforce ? r.taskforceID : 0;
        if (u.script || u.taskforce)
            out.push_back(u);
    }
    return out;
}

std::vector<int> teamtype_getUsedWaypoints(const Teamtypes& t)
{
    std::vector<int> out;
    for (const auto& r : t.records)
        if (r.active && r.waypoint >= 0)
            out.push_back(r.waypoint);
    // unique removes just neighbouring duplicates, so the sort has to come first: 7, 3, 7 becomes
    // 3, 7, 7 and then 3, 7.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace quib
