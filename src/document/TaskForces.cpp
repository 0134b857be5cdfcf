/*
 * Holds the editing, reading and writing of taskforce records, each with a name, a group and a
 * list of counted types. When a section is read, text that the parsed values cannot reproduce is
 * stored beside them; the writer prefers that text, and the setters drop it once it no longer
 * applies. A record's numLines is its real line count, while its vector of lines may be shorter,
 * and a position without an entry reads as count 0 and kind 0. Name, Group and kept lines remember
 * how many lines preceded them, which lets the writer put them back in place.
 */
#include "document/TaskForces.h"

#include "core/Text.h"
#include "document/IdSections.h"
#include "document/Map.h"
#include "document/TeamTypes.h"
#include "typedb/ObjectInfo.h"

#include <algorithm>

namespace quib {

namespace {

bool validPosition(int position) { return position >= 0 && position < kTaskforceLineCapacity; }

// The line at a position, grown into existence.
TaskforceLine& lineAt(Taskforce& r, int position)
{
    // Growing the vector leaves numLines alone, and it can move the entries, so a reference from
    // an earlier call must not be used after this one.
    if (r.lines.size() <= static_cast<std::size_t>(position))
        r.lines.resize(static_cast<std::size_t>(position) + 1);
    return r.lines[static_cast<std::size_t>(position)];
}

const TaskforceLine* lineAt(const Taskforce& r, int position)
{
    return static_cast<std::size_t>(position) < r.lines.size() ? &r.lines[static_cast<std::size_t>(position)] : nullptr;
}

} // namespace

QUIB_ID_TABLE_DEFINE(taskforce, Taskforces, kTaskforceNone, "taskforces", map_getTaskforces, teamtype_onTaskforceDeleted)

namespace {
// Appends a line without touching the numbering as read.
int appendLine(Taskforces& t, Taskforce& r)
{
    return idTable_appendLine(t, r, kTaskforceLineCapacity, kTaskforceLineNone);
}

// The lines are numbered by position from now on.
void renumber(Taskforce& r)
{
    // With an empty key the writer prints the position instead: after keys 0, 3 and 7 lose their
    // middle line, the other two are written as 0 and 1.
    for (auto& l : r.lines)
        l.key.clear();
}
} // namespace

int taskforce_getNewLine(Taskforces& t, int index)
{
    // Unlike appendLine, this passes renumber along, so only lines added by editing give up the
    // numbers that were read.
    return idTable_getNewLine(t, index, kTaskforceLineCapacity, kTaskforceLineNone, renumber);
}

int taskforce_getNumLines(const Taskforces& t, int index) { return idTable_getNumLines(t, index, kTaskforceLineNone); }

void taskforce_deleteLine(Taskforces& t, int index, int position)
{
    Taskforce* r = idTable_record(t, index);
    if (!r || position < 0 || position >= r->numLines)
        return;
    // A counted position may have no entry in the vector; then there is nothing to erase and only
    // the count drops.
    if (static_cast<std::size_t>(position) < r->lines.size())
        r->lines.erase(r->lines.begin() + position);
    --r->numLines;
    renumber(*r);
}

bool taskforce_moveLine(Taskforces& t, int index, int from, int to)
{
    Taskforce* r = idTable_activeRecord(t, index);
    if (!r || from == to || from < 0 || to < 0 || from >= r->numLines || to >= r->numLines)
        return false;
    // Both positions are below numLines but perhaps not below the vector's size, so it is filled
    // up before the move indexes it.
    if (r->lines.size() < static_cast<std::size_t>(r->numLines))
        r->lines.resize(static_cast<std::size_t>(r->numLines));
    idTable_moveItem(r->lines, from, to);
    renumber(*r);
    return true;
}

void taskforce_setCount(Taskforces& t, int index, int position, std::int16_t v)
{
    Taskforce* r = idTable_record(t, index);
    if (r && validPosition(position)) {
        TaskforceLine& l = lineAt(*r, position);
        // The text of the count as read survives only while the number stays the same.
        if (l.count != v)
            l.countText.reset();
        // A line read without a unit type stays without one.
        if (l.valueText && l.count != v) {
            // The value had no comma and was kept whole. An empty but present type name replaces
            // it, so a line read as "3" and set to 5 is written as "5,", not with the name of kind
            // 0.
            l.valueText.reset();
            l.typeName = std::string();
        }
        // Assigned last, because both tests above compare with the old count.
        l.count = v;
        idTable_markActive(t, *r);
    }
}

std::int16_t taskforce_getCount(const Taskforces& t, int index, int position)
{
    const Taskforce* r = idTable_activeRecord(t, index);
    // -1 means no active record or a position out of range; a valid position without an entry
    // answers 0.
    if (!r || !validPosition(position))
        return -1;
    const TaskforceLine* l = lineAt(*r, position);
    return l ? l->count : 0;
}

void taskforce_setKind(Taskforces& t, int index, int position, std::int16_t v)
{
    Taskforce* r = idTable_record(t, index);
    if (r && validPosition(position)) {
        TaskforceLine& l = lineAt(*r, position);
        l.kind = v;
        // Dropped even if the kind is unchanged: a line with an unresolved name already has kind
        // 0, and choosing kind 0 must still replace that name.
        l.typeName.reset();
        l.valueText.reset();
        idTable_markActive(t, *r);
    }
}

std::int16_t taskforce_getKind(const Taskforces& t, int index, int position)
{
    const Taskforce* r = idTable_activeRecord(t, index);
    const TaskforceLine* l = r && validPosition(position) ? lineAt(*r, position) : nullptr;
    // 0 is also a real kind, so the answer alone does not tell a missing line or an unresolved
    // name from the first type.
    return l ? l->kind : 0;
}

std::optional<std::string> taskforce_getKeptTypeName(const Taskforces& t, int index, int position)
{
    const Taskforce* r = idTable_activeRecord(t, index);
    const TaskforceLine* l = r && validPosition(position) ? lineAt(*r, position) : nullptr;
    return l ? l->typeName : std::nullopt;
}

void taskforce_setGroup(Taskforces& t, int index, std::int16_t v)
{
    if (Taskforce* r = idTable_record(t, index)) {
        // An inactive slot drops its text in any case, so nothing left in it reaches the newly
        // activated record.
        if (!r->active || r->group != v)
            r->groupText.reset();
        r->group = v;
        // Makes the writer emit Group even for a record whose section in the file had none.
        r->groupSeen = true;
        idTable_markActive(t, *r);
    }
}

std::int16_t taskforce_getGroup(const Taskforces& t, int index)
{
    const Taskforce* r = idTable_activeRecord(t, index);
    return r ? r->group : -1;
}

namespace {
using TypeText = std::string (*)(const TypeDatabase&, int);

// A text of the type that a combined kind denotes, from the unit, infantry
// or aircraft table; "" beyond the three.
std::string kindText(const TypeDatabase& db, int kind, TypeText unit, TypeText infantry, TypeText aircraft)
{
    // Combined kinds run through units, then infantry, then aircraft. With 10, 5 and 3 of them,
    // kind 12 is infantry 2, kind 16 is aircraft 1 and kind 18 gives "".
    const int units = objectInfo_numUnits(db);
    const int soldiers = objectInfo_numInfantry(db);
    const int planes = objectInfo_numAircraft(db);
    if (kind < 0)
        return std::string();
    if (kind < units)
        return unit(db, kind);
    kind -= units;
    if (kind < soldiers)
        return infantry(db, kind);
    kind -= soldiers;
    if (kind < planes)
        return aircraft(db, kind);
    return std::string();
}
} // namespace

std::string taskforce_kindShortName(const TypeDatabase& db, int kind)
{
    return kindText(db, kind, objectInfo_getUnitShortName, objectInfo_getInfantryShortName,
                    objectInfo_getAircraftShortName);
}

std::string taskforce_kindName(const TypeDatabase& db, int kind)
{
    return kindText(db, kind, objectInfo_getUnitName, objectInfo_getInfantryName, objectInfo_getAircraftName);
}

int taskforce_kindCount(const TypeDatabase& db)
{
    return objectInfo_numUnits(db) + objectInfo_numInfantry(db) + objectInfo_numAircraft(db);
}

int taskforce_kindOfShortName(const TypeDatabase& db, std::string_view shortName)
{
    // The inverse of kindText, so the table order and offsets must match it. A name found in
    // several tables resolves to the first, and an index outside its table's count is passed over.
    const int units = objectInfo_numUnits(db);
    const int infantry = objectInfo_numInfantry(db);
    const int aircraft = objectInfo_numAircraft(db);
    const int u = objectInfo_getShortNamedUnit(db, shortName);
    if (u >= 0 && u < units)
        return u;
    const int i = objectInfo_getShortNamedInfantry(db, shortName);
    if (i >= 0 && i < infantry)
        return units + i;
    const int a = objectInfo_getShortNamedAircraft(db, shortName);
    if (a >= 0 && a < aircraft)
        return units + infantry + a;
    return -1;
}

void taskforce_applySectionLine(Map& map, int index, std::string_view line)
{
    Taskforces& t = map_getTaskforces(map);
    Taskforce* r = idTable_record(t, index);
    std::string_view key, value;
    if (!r || !idTable_splitSectionLine(*r, line, key, value))
        return;
    if (key == "Name" || key == "Group") {
        // A repeated Name or Group does not replace the first; it joins the kept lines and is
        // written back as it stood.
        if (key == "Name" ? r->nameSeen : r->groupSeen) {
            idTable_keepSectionLine(*r, line);
            return;
        }
        if (key == "Name") {
            r->nameAt = r->numLines;
            r->keptBeforeName = r->kept.lines.size();
            taskforce_setName(t, index, value);
        } else {
            r->groupAt = r->numLines;
            r->keptBeforeGroup = r->kept.lines.size();
            // Settles the order when Name and Group share the same line and kept counts, as when
            // both stand at the top of the section.
            r->groupBeforeName = !r->nameSeen;
            const auto g = text_toLong(value);
            taskforce_setGroup(t, index, g ? text_to16(*g) : -1);
            // Must follow taskforce_setGroup, which may clear groupText. A value that is no number
            // is stored as -1, and its text is what gets written.
            if (!text_spellsInt(value, r->group))
                r->groupText = std::string(value);
        }
        return;
    }
    // Any other key is a line "count,short name", placed in file order. A
    // short name that no type table knows is kept as read; a missing count
    // or name leaves the cleared value.
    const int pos = appendLine(t, *r);
    if (pos == kTaskforceLineNone) {
        idTable_keepSectionLine(*r, line);
        return;
    }
    TaskforceLine& l = lineAt(*r, pos);
    l.key = std::string(key);
    // Without a comma, npos makes substr take the whole value, so the count is still parsed from
    // it.
    const auto comma = value.find(',');
    const auto count = text_toLong(value.substr(0, comma));
    l.count = count ? text_to16(*count) : 0;
    if (const std::string_view countText = value.substr(0, comma); !text_spellsInt(countText, l.count))
        l.countText = std::string(countText);
    if (comma == std::string_view::npos) {
        l.valueText = std::string(value);
        return;
    }
    const std::string_view name = value.substr(comma + 1);
    const int kind = taskforce_kindOfShortName(map_getTypes(map), name);
    // Kind 0 is only a filler for an unknown name; typeName marks the line as unresolved and takes
    // precedence in the writer.
    l.kind = kind < 0 ? 0 : text_to16(kind);
    if (kind < 0)
        l.typeName = std::string(name);
}

void taskforce_writeSections(const Map& map, std::string& out)
{
    const Taskforces& t = map_getTaskforces(map);
    for (const auto& r : t.records) {
        if (!r.active)
            continue;
        // A record the file declared but gave no section has none to write.
        if (r.fromFile && !r.sectionRead && !r.nameSeen && !r.groupSeen && r.numLines == 0 && r.kept.lines.empty())
            continue;
        out += text_format("\r\n[%.8X]\r\n", r.id);
        // Name and Group stand where they were read; in a record made in the
        // editor Name comes first and Group last.
        const int nameAt = std::min<int>(r.nameAt, r.numLines);
        // Lines may have been deleted since reading. A position of 4 in a record with 2 lines
        // becomes 2; otherwise the loop would never reach it and the entry would be lost.
        const int groupAt = std::min<int>(r.groupAt, r.numLines);
        bool namePending = !r.fromFile || r.nameSeen;
        bool groupPending = !r.fromFile || r.groupSeen;
        auto writeName = [&] {
            out += "Name=";
            text_appendLine(out, r.name);
            namePending = false;
        };
        auto writeGroup = [&] {
            text_appendLine(out, r.groupText ? "Group=" + *r.groupText : text_format("Group=%d", r.group));
            groupPending = false;
        };
        // Writes Name and Group when they are due at line count i after
        // keptSoFar kept lines.
        auto writeNamed = [&](int i, std::size_t keptSoFar) {
            // The pending flags matter because this runs several times for the same i, and each
            // entry must appear once.
            const bool nameDue = namePending && i == nameAt && keptSoFar >= r.keptBeforeName;
            const bool groupDue = groupPending && i == groupAt && keptSoFar >= r.keptBeforeGroup;
            if (groupDue && (r.groupBeforeName || !nameDue))
                writeGroup();
            if (nameDue)
                writeName();
            // Reached when both were due and Name goes first; groupDue is from before the writes,
            // so groupPending is tested again.
            if (groupDue && groupPending)
                writeGroup();
        };
        // Runs one step past the last line, so that whatever stood after it is written too.
        for (int i = 0; i <= r.numLines; ++i) {
            for (std::size_t k = 0; k < r.kept.lines.size(); ++k) {
                // keptAt runs parallel to the kept lines. Those recorded beyond the present line
                // count all come out in the last pass.
                if (r.keptAt[k] != i && !(i == r.numLines && r.keptAt[k] > i))
                    continue;
                // k kept lines are already written here, so a Name read after two of them comes
                // out just before the third.
                writeNamed(i, k);
                text_appendLine(out, r.kept.lines[k]);
            }
            writeNamed(i, r.kept.lines.size());
            if (i == r.numLines)
                break;
            const TaskforceLine* l = lineAt(r, i);
            if (l && l->valueText) {
                out += (l->key.empty() ? std::to_string(i) : l->key) + "=";
                text_appendLine(out, *l->valueText);
                continue;
            }
            // Tests that a name is present, not that it has text, so an empty kept name still
            // produces its line.
            const bool kept = l && l->typeName;
            const std::string name = kept ? *l->typeName : taskforce_kindShortName(map_getTypes(map), l ? l->kind : 0);
            // A kind beyond every type table names nothing: no line.
            if (!kept && name.empty())
                continue;
            if (l && !l->key.empty())
                out += l->key + "=";
            else {
                text_appendInt(out, i);
                out += '=';
            }
            if (l && l->countText)
                out += *l->countText + ",";
            else
                out += text_format("%d,", l ? l->count : 0);
            text_appendLine(out, name);
        }
    }
}

} // namespace quib
