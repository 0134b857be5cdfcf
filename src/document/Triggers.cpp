/*
 * Keeps a map's triggers in a table of numbered slots and carries them to and from four kinds of
 * text line: triggers, events, actions and tags. The line readers join lines by ID in whatever
 * order they come; trigger_resolveLinks, run after them and after the team types are read, turns
 * ID texts into slot indices. Setters change records and mark the lines they need, and the writers
 * turn indices back into IDs. Text a record could not reproduce, from one odd field to a whole
 * line, is kept and written as read.
 */
#include "document/Triggers.h"

#include "core/Random.h"
#include "core/Text.h"
#include "document/Map.h"
#include "document/Waypoint.h"
#include "document/House.h"
#include "document/Unit.h"
#include "document/Structure.h"
#include "document/Infantry.h"
#include "document/Aircraft.h"
#include "document/Celltags.h"
#include "document/TeamTypes.h"
#include "document/TriggerParams.h"
#include "document/VariableNames.h"
#include "document/ModuleAlloc.h"
#include "typedb/ObjectInfo.h"
#include "document/RecordTable.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace quib {

namespace {

// ---- Records and the lookup cache ------------------------------------------

bool inTable(std::int32_t index) { return index >= 0 && index < kTriggerCapacity; }

// The record vector grows as slots are used: a slot it does not hold reads
// as a reset record, and is added when it is changed. `index` lies in the
// table.
Trigger& slot(Triggers& t, std::int32_t index)
{
    // Growing fills the gap with reset records: index 5 on a vector of 2 gives 6 slots, of which 2
    // to 4 are free. Growth may move the records in memory, so a reference taken earlier must not
    // be used after a call with a higher index.
    if (static_cast<std::size_t>(index) >= t.records.size())
        t.records.resize(static_cast<std::size_t>(index) + 1);
    return t.records[static_cast<std::size_t>(index)];
}
const Trigger& slot(const Triggers& t, std::int32_t index) { return recordTable_slot(t, index); }

// The slots the vector holds: every slot beyond is free, so a walk over the
// records in use ends here.
std::int32_t heldSlots(const Triggers& t)
{
    return static_cast<std::int32_t>(std::min<std::size_t>(t.records.size(), kTriggerCapacity));
}

const Trigger* inUse(const Triggers& t, std::int32_t index)
{
    // The range test has to come first: links and parameters can hold whatever number an edit
    // stored, and an index outside the table has no slot to read.
    if (!inTable(index) || !slot(t, index).active)
        return nullptr;
    return &slot(t, index);
}

// A record in use is always held by the vector, so this never grows it.
Trigger* inUse(Triggers& t, std::int32_t index)
{
    return const_cast<Trigger*>(inUse(std::as_const(t), index));
}

// Fills both ID maps from the records in use. The table is const here because the maps are caches,
// which means that a lookup through a const reference may still write to them.
void rebuildLookup(const Triggers& t)
{
    t.byID.clear();
    t.byTagID.clear();
    for (std::int32_t i = 0; i < heldSlots(t); ++i) {
        const Trigger& r = slot(t, i);
        if (!r.active)
            continue;
        t.byID.emplace(r.id, i);
        // Tag ID 0 means no tag and several records may have it, so it gets no entry;
        // trigger_getTagIDd answers kTriggerNone for it without looking.
        if (r.tagID != 0)
            t.byTagID.emplace(r.tagID, i);
    }
    t.lookupValid = true;
}

// Lowest free index from the hint on; kTriggerNone when full.
std::int32_t findFree(const Triggers& t)
{
    // The slots below the hint are in use, so a long read finds its next slot without walking the
    // table from the start. Whatever frees a slot must set the hint back, as forgetCaches does.
    std::int32_t i = std::max<std::int32_t>(t.freeHint, 0);
    while (i < kTriggerCapacity && slot(t, i).active)
        ++i;
    // The hint stops on the slot found, not behind it: a caller that does not take the slot gets
    // it again next time. On a full table the hint equals the capacity and later calls answer at
    // once.
    t.freeHint = i;
    return i < kTriggerCapacity ? i : kTriggerNone;
}

// A record leaving use, or indices moving: every cache starts over.
void forgetCaches(Triggers& t)
{
    // Both go together: the maps hold indices that may have moved, and the hint may now lie above
    // a free slot.
    t.lookupValid = false;
    t.freeHint = 0;
}

// Marks a record in use as a trigger of its own: it gets every trigger line.
void touch(Triggers& t, Trigger& r)
{
    // A slot coming into use is not in the maps yet. A changed ID on a record already in use is
    // not noticed here, so trigger_setID and trigger_setTagID clear the flag themselves.
    if (!r.active)
        t.lookupValid = false;
    r.active = 1;
    // A record known only from a tags line has none of these bits. The first edit that lands here
    // gives it all three lines, written with reset values where nothing was set.
    r.lines |= kTriggerLineTriggers | kTriggerLineEvents | kTriggerLineActions;
}

// While reading: record `index` (free) comes into use with these IDs. The
// lookup cache is kept up to date instead of being rebuilt line by line.
void takeForReading(Triggers& t, std::int32_t index, std::uint32_t id, std::uint32_t tagID)
{
    Trigger& r = slot(t, index);
    r.active = 1;
    r.id = id;
    r.tagID = tagID;
    // With stale maps there is nothing to add to: the next lookup rebuilds them and picks this
    // record up from the table.
    if (t.lookupValid) {
        t.byID.emplace(id, index);
        if (tagID != 0)
            t.byTagID.emplace(tagID, index);
    }
}

// ---- Kept texts ------------------------------------------------------------

const std::string* findKept(const std::vector<TriggerText>& kept, std::uint8_t field)
{
    // The pointer returned points into the list, so it ends with the next setKept or eraseKept on
    // that list. Callers finish comparing or copying the text before they erase it.
    for (const TriggerText& k : kept)
        if (k.field == field)
            return &k.text;
    return nullptr;
}

void eraseKept(std::vector<TriggerText>& kept, std::uint8_t field)
{
    std::erase_if(kept, [field](const TriggerText& k) { return k.field == field; });
}

void setKept(std::vector<TriggerText>& kept, std::uint8_t field, std::string_view text)
{
    // Replacing in place keeps at most one text per field, which is what lets findKept stop at its
    // first match.
    for (TriggerText& k : kept)
        if (k.field == field) {
            k.text = std::string(text);
            return;
        }
    kept.push_back(TriggerText{field, std::string(text)});
}

// ---- Field texts -----------------------------------------------------------

std::string idText(std::uint32_t id)
{
    std::string out;
    text_appendHex8(out, id);
    return out;
}

// Keeps the low 32 bits, so 4294967295 becomes -1. The text then no longer spells the value, and
// readNumber keeps it.
std::int32_t to32(long long v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// A decimal field: the value "%d" reads (the reset value when there is no
// number), its text kept when the value would not print the same.
template <class T>
T readNumber(std::string_view text, T reset, std::vector<TriggerText>& kept, std::uint8_t field)
{
    // Nearly every field is a number spelled as it is written back.
    if (const auto c = text_canonicalInt(text); c && *c == static_cast<T>(*c))
        return static_cast<T>(*c);
    // Reached by spellings such as "007", and by numbers too wide for T, such as 70000 in a 16-bit
    // field, where the cast above changes the value.
    const auto v = text_toLong(text);
    T value = reset;
    if (v) {
        if constexpr (sizeof(T) == 2)
            value = text_to16(*v);
        else
            value = to32(*v);
    }
    // "007" reads as 7, which would print as "7", so the text stays beside the value. A field with
    // no number in it is kept too, while the value is the reset one.
    if (!v || !text_spellsInt(text, value))
        setKept(kept, field, text);
    return value;
}

// The kept text wins over the value. Code that changes a number must therefore erase the kept text
// of that field, or the old spelling is written.
template <class T>
void appendNumber(std::string& out, T value, const std::vector<TriggerText>& kept, std::uint8_t field)
{
    if (const std::string* k = findKept(kept, field))
        out += *k;
    else
        out += std::to_string(value);
}

// The ID a line's key names (nullopt for a line without "="). Only a key spelled as the writer spells IDs
// (eight upper-case base-16 digits) names one: any other would come back
// changed, so such a line is kept as read.
std::optional<std::uint32_t> lineID(std::string_view line, std::string_view& value)
{
    std::string_view key;
    if (!text_splitKeyValue(line, key, value))
        return std::nullopt;
    // By now `value` is set even if the key turns out to be no ID; trigger_getNewID relies on that
    // to look inside such lines.
    return text_parseID(key);
}

// ---- Actions' references ---------------------------------------------------

std::int32_t noneOf(TriggerRef kind)
{
    // What params[1] holds when it points at nothing. Each table has its own marker; a plain
    // number starts at 0.
    switch (kind) {
    case TriggerRef::Teamtype: return kTeamtypeNone;
    case TriggerRef::Trigger: return kTriggerNone;
    case TriggerRef::Number: break;
    }
    return 0;
}

// Kept-text fields of an entry follow the places in its group: for an action 0 is the type, 1 to 6
// are the parameters and 7 is the waypoint; for an event 0 is the type, 1 and 2 the parameters.
constexpr std::uint8_t kActionParam2 = 2; // kept-text field of param2
constexpr std::uint8_t kActionWaypoint = 7;

// The ID the reference names, when it names a record in use.
std::optional<std::uint32_t> refTargetID(const Map& map, TriggerRef kind, std::int32_t value)
{
    if (kind == TriggerRef::Trigger) {
        if (const Trigger* r = inUse(map_getTriggers(map), value))
            return r->id;
    } else if (kind == TriggerRef::Teamtype) {
        const Teamtypes& teams = map_getTeamtypes(map);
        // The range is tested before the team type table is asked, as the parameter may be any
        // number an edit stored. For triggers inUse does the same test.
        if (value >= 0 && value < kTeamtypeCapacity && teamtype_isActive(teams, value))
            return teamtype_getID(teams, value);
    }
    return std::nullopt;
}

// The text of a reference: the target's ID (as read when the kept text names
// that ID), else the kept text of an ID that named nothing, else ID 0.
std::string refText(const Map& map, TriggerRef kind, std::int32_t value, const std::string* kept)
{
    if (const auto id = refTargetID(map, kind, value)) {
        // Compared by value, not by spelling: a kept "abc" for the target 00000ABC is written as
        // "abc" again. If the target's ID has changed since, the kept text no longer matches and
        // the current ID is written.
        if (kept && text_parseHex32(*kept) == *id)
            return *kept;
        return idText(*id);
    }
    return kept ? *kept : idText(0);
}

// ---- Events and actions lines ----------------------------------------------

TriggerEvent readEvent(const std::string_view* f)
{
    TriggerEvent e;
    e.type = readNumber<std::int32_t>(f[0], 0, e.kept, 0);
    e.param1 = readNumber<std::int32_t>(f[1], 0, e.kept, 1);
    e.param2 = readNumber<std::int32_t>(f[2], 0, e.kept, 2);
    return e;
}

TriggerAction readAction(const std::string_view* f)
{
    TriggerAction a;
    a.type = readNumber<std::int32_t>(f[0], 0, a.kept, 0);
    // The type has to be read first, since it decides whether the second parameter is a number or
    // an ID. For type 4, f[2] is kept as text and params[1] starts as kTeamtypeNone.
    const TriggerRef kind = trigger_actionParam2Ref(a.type);
    for (int n = 0; n < 6; ++n) {
        if (n == 1 && kind != TriggerRef::Number) {
            // An ID: kept as text until trigger_resolveLinks finds its record.
            a.params[1] = noneOf(kind);
            setKept(a.kept, kActionParam2, f[2]);
        } else {
            a.params[static_cast<std::size_t>(n)] =
                readNumber<std::int32_t>(f[1 + n], 0, a.kept, static_cast<std::uint8_t>(1 + n));
        }
    }
    const std::string_view code = f[7];
    // A valid code gives its waypoint, and its text is kept only if the writer would spell it
    // differently. An invalid code gives -1 with the text kept, an empty one -1 with nothing kept.
    if (!code.empty() && waypoint_isValidLetterCode(code)) {
        a.waypoint = waypoint_fromLetterCode(code);
        if (waypoint_toLetterCode(a.waypoint) != code)
            setKept(a.kept, kActionWaypoint, code);
    } else {
        a.waypoint = -1;
        if (!code.empty())
            setKept(a.kept, kActionWaypoint, code);
    }
    return a;
}

// Fills the events or actions of a record from the value of its line:
// the count, then complete groups up to the list's size; the rest of the
// line (more groups, an incomplete one) is kept as the line's tail.
template <std::size_t GroupFields, class Entry, class ReadEntry>
void applyGroups(Trigger& r, std::string_view value, std::int16_t& count, std::uint8_t countField,
                 std::vector<Entry>& entries, std::size_t most, std::uint8_t tailField, ReadEntry readEntry)
{
    std::string_view first[1];
    std::string_view rest;
    text_splitLeadingFields(value, first, rest);
    // The count is stored as read and does not steer the loop below: a line that claims 3 but
    // carries 2 groups gives 2 entries and is written with 3 again.
    count = readNumber<std::int16_t>(first[0], 0, r.kept, countField);
    // `rest` still starts with its comma, so a complete group accounts for GroupFields commas. For
    // events, ",1,0,0,5" has 4 commas, which gives 4 / 3 = 1 group and leaves ",5" as the tail.
    const auto commas = static_cast<std::size_t>(std::count(rest.begin(), rest.end(), ','));
    const std::size_t groups = std::min(commas / GroupFields, most);
    entries.clear();
    entries.reserve(groups);
    std::array<std::string_view, GroupFields> f;
    for (std::size_t g = 0; g < groups; ++g) {
        // substr(1) drops the comma in front of the group, and `rest` moves on to what follows it.
        // `rest` cannot be empty here, as the commas of this group were counted in it.
        text_splitLeadingFields(rest.substr(1), f, rest);
        entries.push_back(readEntry(f.data()));
    }
    // The tail keeps its leading comma, so appendTail adds it without a separator.
    if (!rest.empty())
        setKept(r.kept, tailField, rest);
}

void applyEventsValue(Trigger& r, std::string_view value, std::int32_t order)
{
    r.readOrder[kTriggerSectionEvents] = order;
    applyGroups<3>(r, value, r.reqEvents, kTriggerFieldReqEvents, r.events, kTriggerMaxEvents,
                   kTriggerFieldEventsTail, readEvent);
    r.lines |= kTriggerLineEvents;
}

void applyActionsValue(Trigger& r, std::string_view value, std::int32_t order)
{
    r.readOrder[kTriggerSectionActions] = order;
    // Eight fields make one action: the type, six parameters and the waypoint code.
    applyGroups<8>(r, value, r.actionCountInLine, kTriggerFieldActionCount, r.actions, kTriggerMaxActions,
                   kTriggerFieldActionsTail, readAction);
    r.lines |= kTriggerLineActions;
}

// How a list line fared. Done means a record took it, Pending that its ID belongs to no record so
// far, Kept that no record can take it. The readers store the last two in different lists, because
// only pending lines get a second try.
enum class Applied { Done, Pending, Kept };

// An [Events] or [Actions] line: applied to its trigger when one is known
// and has no such line yet; kept whole when it has one or the key is no ID.
Applied applyListLine(Triggers& t, std::string_view line, std::uint8_t lineBit, std::int32_t order)
{
    std::string_view value;
    const auto id = lineID(line, value);
    if (!id)
        return Applied::Kept;
    // A list line may come before the line that creates its trigger, so an unknown ID only
    // postpones it; trigger_resolveLinks tries again at the end.
    const std::int32_t i = trigger_getIDd(t, *id);
    if (i == kTriggerNone)
        return Applied::Pending;
    Trigger& r = slot(t, i);
    // One line per section and record. This also means applyGroups does not meet kept texts left
    // by an earlier line of the same section.
    if (r.lines & lineBit)
        return Applied::Kept;
    if (lineBit == kTriggerLineEvents)
        applyEventsValue(r, value, order);
    else
        applyActionsValue(r, value, order);
    return Applied::Done;
}

// Keeps a whole [Events] / [Actions] line read as the section's line number
// `order`; lines are read in increasing order.
void keepListLine(KeptLines& kept, std::vector<std::int32_t>& keptOrder, std::string_view line, std::int32_t order)
{
    // The two lists run in parallel, one place per line; mergeKeptLines pairs them by position.
    keptLines_add(kept, line);
    keptOrder.push_back(order);
}

// Merges `more` (in increasing order) into the kept lines so that all of
// them stand in the order of their places in the file.
void mergeKeptLines(KeptLines& kept, std::vector<std::int32_t>& keptOrder, std::vector<TriggerPendingLine>& more)
{
    if (more.empty())
        return;
    // Lines kept without a place (none while only the readers keep lines)
    // stay first.
    keptOrder.resize(kept.lines.size(), -1);
    std::vector<std::string> lines;
    std::vector<std::int32_t> orders;
    lines.reserve(kept.lines.size() + more.size());
    orders.reserve(lines.capacity());
    std::size_t a = 0, b = 0;
    // Merges two sorted lists: kept lines at places 0 and 4 and a waiting line at 2 come out as 0,
    // 2, 4. The strings are moved, so `more` holds only emptied lines afterwards.
    while (a < kept.lines.size() || b < more.size()) {
        if (b == more.size() || (a < kept.lines.size() && keptOrder[a] <= more[b].order)) {
            lines.push_back(std::move(kept.lines[a]));
            orders.push_back(keptOrder[a++]);
        } else {
            lines.push_back(std::move(more[b].line));
            orders.push_back(more[b++].order);
        }
    }
    kept.lines = std::move(lines);
    keptOrder = std::move(orders);
}

// ---- Writing ---------------------------------------------------------------

void writeKept(const KeptLines& kept, std::string& out) { keptLines_write(kept, out); }

void writePending(const std::vector<TriggerPendingLine>& pending, std::string& out)
{
    // Has work only when the table is written before trigger_resolveLinks has emptied the waiting
    // lists.
    for (const TriggerPendingLine& p : pending)
        text_appendLine(out, p.line);
}

// Indices of the records in use that have a line in `section` (`hasLine`),
// in the order the file had their lines, then the others in index order.
template <class HasLine>
std::vector<std::int32_t> writingOrder(const Triggers& t, int section, HasLine hasLine)
{
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < heldSlots(t); ++i)
        if (slot(t, i).active && hasLine(slot(t, i)))
            out.push_back(i);
    auto key = [&](std::int32_t i) {
        const std::int32_t o = slot(t, i).readOrder[static_cast<std::size_t>(section)];
        // A record without a place gets 2^40 plus its index, which is above any 32-bit place.
        // Slots with places 7 and 2 and an unread slot 0 are written as 2, 7, then slot 0.
        return o < 0 ? std::int64_t{1} << 40 | i : std::int64_t{o};
    };
    std::stable_sort(out.begin(), out.end(), [&](std::int32_t a, std::int32_t b) { return key(a) < key(b); });
    return out;
}

void appendTail(std::string& out, const Trigger& r, std::uint8_t field)
{
    if (const std::string* k = findKept(r.kept, field))
        out += *k;
}

std::string linkText(const Triggers& t, const Trigger& r)
{
    const std::string* kept = findKept(r.kept, kTriggerFieldLink);
    if (const Trigger* target = inUse(t, r.seq)) {
        if (kept && text_parseHex32(*kept) == target->id)
            return *kept;
        return idText(target->id);
    }
    return kept ? *kept : std::string("<none>");
}

void appendAction(std::string& out, const Map& map, const TriggerAction& a)
{
    out += ',';
    appendNumber(out, a.type, a.kept, 0);
    // Has to make the same choice as readAction, or a slot index would be printed where the file
    // expects an ID.
    const TriggerRef kind = trigger_actionParam2Ref(a.type);
    for (int n = 0; n < 6; ++n) {
        out += ',';
        if (n == 1 && kind != TriggerRef::Number)
            out += refText(map, kind, a.params[1], findKept(a.kept, kActionParam2));
        else
            appendNumber(out, a.params[static_cast<std::size_t>(n)], a.kept, static_cast<std::uint8_t>(1 + n));
    }
    out += ',';
    if (const std::string* k = findKept(a.kept, kActionWaypoint))
        out += *k;
    else
        out += waypoint_toLetterCode(a.waypoint);
}

// Reference re-aiming after a record at `index` left a table of `capacity`:
// later indices move down, the deleted one becomes `none`. True when the
// reference was to the deleted record.
bool followDelete(std::int32_t& ref, std::int32_t index, std::int32_t capacity, std::int32_t none)
{
    // With index 3 deleted, 5 becomes 4, 3 becomes `none` and 2 stays. Values outside the table
    // refer to no record and are left alone.
    if (ref < 0 || ref >= capacity || ref < index)
        return false;
    if (ref == index) {
        ref = none;
        return true;
    }
    --ref;
    return false;
}

// Null stands for a free slot as well as for a bad position, so the accessors need one test only.
// The pointer ends when an event is added to or deleted from the record.
TriggerEvent* eventAt(Triggers& t, std::int32_t index, std::int32_t position)
{
    Trigger* r = inUse(t, index);
    if (!r || position < 0 || position >= static_cast<std::int32_t>(r->events.size()))
        return nullptr;
    return &r->events[static_cast<std::size_t>(position)];
}

const TriggerEvent* eventAt(const Triggers& t, std::int32_t index, std::int32_t position)
{
    const Trigger* r = inUse(t, index);
    if (!r || position < 0 || position >= static_cast<std::int32_t>(r->events.size()))
        return nullptr;
    return &r->events[static_cast<std::size_t>(position)];
}

TriggerAction* actionAt(Triggers& t, std::int32_t index, std::int32_t position)
{
    Trigger* r = inUse(t, index);
    if (!r || position < 0 || position >= static_cast<std::int32_t>(r->actions.size()))
        return nullptr;
    return &r->actions[static_cast<std::size_t>(position)];
}

const TriggerAction* actionAt(const Triggers& t, std::int32_t index, std::int32_t position)
{
    const Trigger* r = inUse(t, index);
    if (!r || position < 0 || position >= static_cast<std::int32_t>(r->actions.size()))
        return nullptr;
    return &r->actions[static_cast<std::size_t>(position)];
}

// Stores a field of an entry when it differs; drops the field's kept text.
void storeEntryField(std::int32_t& field, std::int32_t value, std::vector<TriggerText>& kept, std::uint8_t id)
{
    // Storing an equal value changes nothing, not even the spelling: 7 over a kept "007" leaves
    // the text in place.
    if (field == value)
        return;
    field = value;
    eraseKept(kept, id);
}

} // namespace

// Names the action types whose second parameter is an ID in the file and a slot index in memory.
// Reading, writing, re-aiming after deletes and type changes all ask here, so adding a type to a
// case changes all of them at once.
TriggerRef trigger_actionParam2Ref(std::int32_t actionType)
{
    switch (actionType) {
    case 4:
    case 7:
    case 80: return TriggerRef::Teamtype;
    case 12:
    case 22: return TriggerRef::Trigger;
    default: return TriggerRef::Number;
    }
}

// ---- Lifecycle -------------------------------------------------------------

std::unique_ptr<Triggers> trigger_create() { return module_allocate<Triggers>("triggers"); }

// Besides the records this drops the kept lines, the waiting lines and the caches.
void trigger_reset(Triggers& r) { r = Triggers{}; }

void trigger_destroy(std::unique_ptr<Triggers>& r) { r.reset(); }

void trigger_resetSpecific(Triggers& t, std::int32_t index)
{
    if (!inTable(index))
        return;
    // Frees the slot without moving the others. Links and action parameters that name this index
    // are not touched, in contrast to trigger_delete.
    slot(t, index) = Trigger{};
    forgetCaches(t);
}

// ---- The table -------------------------------------------------------------

std::int32_t trigger_getNumTriggers(const Triggers& t)
{
    // Counted, not taken from the vector's size, because free slots can lie between the records in
    // use.
    std::int32_t n = 0;
    for (const Trigger& r : t.records)
        n += r.active ? 1 : 0;
    return n;
}

std::int32_t trigger_getFree(const Triggers& t) { return findFree(t); }

std::int32_t trigger_getIDd(const Triggers& t, std::uint32_t id)
{
    // Editing marks the maps stale and the next lookup pays for one rebuild. The index returned
    // holds only until a delete moves the slots.
    if (!t.lookupValid)
        rebuildLookup(t);
    const auto it = t.byID.find(id);
    return it == t.byID.end() ? kTriggerNone : it->second;
}

std::int32_t trigger_getTagIDd(const Triggers& t, std::uint32_t tagID)
{
    if (tagID == 0)
        return kTriggerNone;
    if (!t.lookupValid)
        rebuildLookup(t);
    const auto it = t.byTagID.find(tagID);
    return it == t.byTagID.end() ? kTriggerNone : it->second;
}

std::uint32_t trigger_getNewID(const Triggers& t, Random& random)
{
    // Trigger IDs and tag IDs go into one set, so a new ID differs from both kinds and can serve
    // as either.
    std::unordered_set<std::uint32_t> used;
    for (const Trigger& r : t.records)
        if (r.active) {
            used.insert(r.id);
            used.insert(r.tagID);
        }
    // Lines kept whole still name their IDs in the file.
    auto keyOf = [&](std::string_view line) {
        std::string_view value;
        if (const auto id = lineID(line, value))
            used.insert(*id);
        return value;
    };
    // Covers the three sections whose lines have an ID only in the key; kept tags lines follow
    // separately.
    for (const KeptLines* k : {&t.keptTriggers, &t.keptEvents, &t.keptActions})
        for (const std::string& line : k->lines)
            keyOf(line);
    for (const auto* pending : {&t.pendingEvents, &t.pendingActions})
        for (const TriggerPendingLine& p : *pending)
            keyOf(p.line);
    // A kept tags line can name two IDs: the tag's in its key and a trigger's in its third field.
    // The third field counts even when the key is no ID.
    for (const std::string& line : t.keptTags.lines) {
        const auto f = text_splitCommas(keyOf(line));
        if (f.size() >= 3)
            if (const auto id = text_parseHex32(f[2]))
                used.insert(*id);
    }
    for (;;) {
        const auto r1 = static_cast<std::uint32_t>(random_next(random));
        const auto r2 = static_cast<std::uint32_t>(random_next(random));
        // Joins two draws and keeps the low 28 bits: 0x1234 and 0x5678 make 0x12345678, which
        // becomes 0x02345678. 0 is refused because it stands for no tag, and a taken ID leads to
        // another draw.
        const std::uint32_t candidate = ((r1 << 16) + r2) & 0x0FFFFFFFu;
        if (candidate != 0 && !used.contains(candidate))
            return candidate;
    }
}

std::int32_t trigger_newTrigger(Triggers& t, Random& random)
{
    const std::int32_t i = trigger_getFree(t);
    if (i == kTriggerNone)
        return i;
    // The ID has to be stored before the tag ID is drawn: storing it brings the slot into use, and
    // only then does the second draw count it as taken.
    trigger_setID(t, i, trigger_getNewID(t, random));
    trigger_setTagID(t, i, trigger_getNewID(t, random));
    return i;
}

void trigger_delete(Map& map, std::int32_t index)
{
    if (!inTable(index))
        return;
    Triggers& t = map_getTriggers(map);
    // Later records move down one slot; the vector ends one slot sooner, the
    // last slot reading as reset.
    if (static_cast<std::size_t>(index) < t.records.size())
        t.records.erase(t.records.begin() + index);
    forgetCaches(t);
    for (Trigger& r : t.records) {
        if (!r.active)
            continue;
        if (followDelete(r.seq, index, kTriggerCapacity, kTriggerNone))
            eraseKept(r.kept, kTriggerFieldLink);
        // The type is tested first, because in other actions the same parameter is a plain number
        // that must not shift.
        for (TriggerAction& a : r.actions)
            if (trigger_actionParam2Ref(a.type) == TriggerRef::Trigger &&
                followDelete(a.params[1], index, kTriggerCapacity, kTriggerNone))
                eraseKept(a.kept, kActionParam2);
    }
    // The other tables are told the old index after this table has closed up, so they can re-aim
    // their own references in the same way.
    unit_onTriggerDeleted(map, index);
    infantry_onTriggerDeleted(map, index);
    structure_onTriggerDeleted(map, index);
    aircraft_onTriggerDeleted(map, index);
    celltag_onTriggerDeleted(map, index);
}

void trigger_deleteTeamtype(Map& map, std::int32_t index)
{
    // References are re-aimed only when the record was really deleted. Otherwise indices would
    // shift against a team type table that did not move.
    if (teamtype_delete(map_getTeamtypes(map), index))
        trigger_onTeamtypeDeleted(map, index);
}

void trigger_deleteVariable(Map& map, std::int32_t index)
{
    if (!variablename_delete(map_getVariableNames(map), index))
        return;
    // Whether a parameter is a variable index depends on the kind the database gives its event or
    // action type, so the types are needed to tell it from an ordinary number.
    const TypeDatabase& db = map_getTypes(map);
    for (Trigger& r : map_getTriggers(map).records) {
        if (!r.active)
            continue;
        // Here a moved index must lose its text too, unlike ID references: after variable 3 is
        // deleted, a 5 kept as "05" becomes 4, and the old text would still be written as "05".
        // Field 2 is the second parameter in events and actions alike.
        triggerParams_forEachVariable(db, r, [&](std::int32_t& value, std::vector<TriggerText>& kept) {
            const std::int32_t was = value;
            followDelete(value, index, kVariableNameCapacity, kVariableNameNone);
            // The kept text spelled the old number.
            if (value != was)
                eraseKept(kept, kActionParam2);
        });
    }
}

void trigger_onTeamtypeDeleted(Map& map, std::int32_t index)
{
    // Checked again here because this function can also be called without trigger_deleteTeamtype.
    if (index < 0 || index >= kTeamtypeCapacity)
        return;
    for (Trigger& r : map_getTriggers(map).records) {
        if (!r.active)
            continue;
        // An action whose reference was to the deleted team type ends with no target and no kept
        // text, and refText then writes ID 0.
        for (TriggerAction& a : r.actions)
            if (trigger_actionParam2Ref(a.type) == TriggerRef::Teamtype &&
                followDelete(a.params[1], index, kTeamtypeCapacity, kTeamtypeNone))
                eraseKept(a.kept, kActionParam2);
    }
}

// ---- Fields ----------------------------------------------------------------

bool trigger_isActive(const Triggers& t, std::int32_t index) { return inUse(t, index) != nullptr; }

// 0 is the answer for a free or invalid index. The other getters likewise return a fallback
// instead of failing, so use trigger_isActive where the difference matters.
std::uint32_t trigger_getID(const Triggers& t, std::int32_t index)
{
    const Trigger* r = inUse(t, index);
    return r ? r->id : 0;
}

std::uint32_t trigger_getTagID(const Triggers& t, std::int32_t index)
{
    const Trigger* r = inUse(t, index);
    return r ? r->tagID : 0;
}

std::string trigger_getName(const Triggers& t, std::int32_t index)
{
    const Trigger* r = inUse(t, index);
    return r ? r->name : std::string("No name");
}

std::int16_t trigger_getHouse(const Triggers& t, std::int32_t index)
{
    const Trigger* r = inUse(t, index);
    return r ? r->house : kTriggerNoHouse;
}

std::string trigger_getHouseName(const Map& map, std::int32_t index)
{
    const Trigger* r = inUse(map_getTriggers(map), index);
    if (!r)
        return house_getName(map_getHouses(map), kTriggerNoHouse);
    // The name kept at reading is handed along with the house index, so that house_writeName can
    // settle which text to give.
    std::optional<std::string> kept;
    if (const std::string* k = findKept(r->kept, kTriggerFieldHouse))
        kept = *k;
    return house_writeName(map_getHouses(map), r->house, kept);
}

std::int32_t trigger_getSeq(const Triggers& t, std::int32_t index)
{
    const Trigger* r = inUse(t, index);
    return r ? r->seq : kTriggerNone;
}

std::int16_t trigger_getTagRepeating(const Triggers& t, std::int32_t index)
{
    const Trigger* r = inUse(t, index);
    return r ? r->tagRepeating : 0;
}

std::int16_t trigger_getUnknown(const Triggers& t, std::int32_t index, int n)
{
    const Trigger* r = inUse(t, index);
    // n counts from 1 while the array counts from 0; any n outside 1 to 5 answers 0.
    return r && n >= 1 && n <= 5 ? r->unknown[static_cast<std::size_t>(n - 1)] : 0;
}

std::int16_t trigger_getReqEvents(const Triggers& t, std::int32_t index)
{
    const Trigger* r = inUse(t, index);
    return r ? r->reqEvents : kTriggerFreeReqEvents;
}

// This is the number the line carries, which can differ from the entries held;
// trigger_getActionCount gives those.
std::int16_t trigger_getActionCountInLine(const Triggers& t, std::int32_t index)
{
    const Trigger* r = inUse(t, index);
    return r ? r->actionCountInLine : 0;
}

std::int32_t trigger_getEventCount(const Triggers& t, std::int32_t index)
{
    const Trigger* r = inUse(t, index);
    return r ? static_cast<std::int32_t>(r->events.size()) : 0;
}

std::int32_t trigger_getActionCount(const Triggers& t, std::int32_t index)
{
    const Trigger* r = inUse(t, index);
    return r ? static_cast<std::int32_t>(r->actions.size()) : 0;
}

std::string trigger_getTagName(const Triggers& t, std::int32_t index)
{
    const Trigger* r = inUse(t, index);
    if (!r)
        return {};
    // trigger_readTagsLine keeps the tag's name even when it equals the trigger's. Without a kept
    // name the tag goes by the trigger's current name.
    const std::string* k = findKept(r->kept, kTriggerFieldTagName);
    return k ? *k : r->name;
}

void trigger_setName(Triggers& t, std::int32_t index, std::string_view name)
{
    if (!inTable(index))
        return;
    Trigger& r = slot(t, index);
    // A free slot is not skipped as unchanged: storing a value equal to its reset one still has to
    // bring it into use. The other setters that take a free slot test `active` for the same
    // reason.
    if (r.active && r.name == name)
        return;
    r.name = std::string(name);
    eraseKept(r.kept, kTriggerFieldTagName); // the tag follows the rename
    touch(t, r);
}

void trigger_setHouse(Triggers& t, std::int32_t index, std::int16_t house)
{
    if (!inTable(index))
        return;
    Trigger& r = slot(t, index);
    if (r.active && r.house == house)
        return;
    r.house = house;
    // Otherwise the name read for the old house would still be handed to house_writeName.
    eraseKept(r.kept, kTriggerFieldHouse);
    touch(t, r);
}

void trigger_setID(Triggers& t, std::int32_t index, std::uint32_t id)
{
    if (!inTable(index))
        return;
    Trigger& r = slot(t, index);
    if (r.active && r.id == id)
        return;
    r.id = id;
    touch(t, r);
    // touch clears the flag only for a slot that was free. Here the ID of a record in use changed,
    // so the map still has it under the old ID.
    t.lookupValid = false;
}

void trigger_setTagID(Triggers& t, std::int32_t index, std::uint32_t tagID)
{
    if (!inTable(index))
        return;
    Trigger& r = slot(t, index);
    if (r.active && r.tagID == tagID)
        return;
    r.tagID = tagID;
    // A record already in use gets no further lines from a tag change: one known only from a tags
    // line stays that way. trigger_writeTags goes by the tag ID and needs no line bit.
    if (!r.active)
        touch(t, r);
    t.lookupValid = false;
}

void trigger_setSeq(Triggers& t, std::int32_t index, std::int32_t seq)
{
    if (!inTable(index))
        return;
    Trigger& r = slot(t, index);
    if (r.active && r.seq == seq)
        return;
    r.seq = seq;
    eraseKept(r.kept, kTriggerFieldLink);
    touch(t, r);
}

void trigger_setTagRepeating(Triggers& t, std::int32_t index, std::int16_t mode)
{
    if (!inTable(index))
        return;
    Trigger& r = slot(t, index);
    if (r.active && r.tagRepeating == mode)
        return;
    r.tagRepeating = mode;
    eraseKept(r.kept, kTriggerFieldTagRepeating);
    // As in trigger_setTagID, the repeating mode belongs to the tags line, so it must not bring
    // the other three lines into being.
    if (!r.active)
        touch(t, r);
}

void trigger_setUnknown(Triggers& t, std::int32_t index, int n, std::int16_t value)
{
    if (!inTable(index) || n < 1 || n > 5)
        return;
    Trigger& r = slot(t, index);
    std::int16_t& field = r.unknown[static_cast<std::size_t>(n - 1)];
    if (r.active && field == value)
        return;
    field = value;
    // The five fields have consecutive kept-text numbers: n = 3 erases kTriggerFieldUnknown1 + 2.
    eraseKept(r.kept, static_cast<std::uint8_t>(kTriggerFieldUnknown1 + n - 1));
    touch(t, r);
}

void trigger_setReqEvents(Triggers& t, std::int32_t index, std::int16_t value)
{
    // Goes through inUse, not slot, so in contrast to the setters above it does not bring a free
    // slot into use.
    Trigger* r = inUse(t, index);
    if (!r || r->reqEvents == value)
        return;
    r->reqEvents = value;
    eraseKept(r->kept, kTriggerFieldReqEvents);
    r->lines |= kTriggerLineEvents;
}

std::int32_t trigger_getEventType(const Triggers& t, std::int32_t index, std::int32_t position)
{
    const TriggerEvent* e = eventAt(t, index, position);
    return e ? e->type : 0;
}

std::int32_t trigger_getEventParam(const Triggers& t, std::int32_t index, std::int32_t position, int n)
{
    const TriggerEvent* e = eventAt(t, index, position);
    if (!e)
        return 0;
    return n == 1 ? e->param1 : n == 2 ? e->param2 : 0;
}

void trigger_setEventType(Triggers& t, std::int32_t index, std::int32_t position, std::int32_t type)
{
    if (TriggerEvent* e = eventAt(t, index, position)) {
        storeEntryField(e->type, type, e->kept, 0);
        slot(t, index).lines |= kTriggerLineEvents;
    }
}

void trigger_setEventParam(Triggers& t, std::int32_t index, std::int32_t position, int n, std::int32_t value)
{
    TriggerEvent* e = eventAt(t, index, position);
    if (!e || n < 1 || n > 2)
        return;
    // n serves both to pick the parameter and as its kept-text field, since field 0 is the type.
    storeEntryField(n == 1 ? e->param1 : e->param2, value, e->kept, static_cast<std::uint8_t>(n));
    slot(t, index).lines |= kTriggerLineEvents;
}

std::int32_t trigger_getActionType(const Triggers& t, std::int32_t index, std::int32_t position)
{
    const TriggerAction* a = actionAt(t, index, position);
    return a ? a->type : 0;
}

std::int32_t trigger_getActionParam(const Triggers& t, std::int32_t index, std::int32_t position, int n)
{
    const TriggerAction* a = actionAt(t, index, position);
    return a && n >= 1 && n <= 6 ? a->params[static_cast<std::size_t>(n - 1)] : 0;
}

std::int32_t trigger_getActionWaypoint(const Triggers& t, std::int32_t index, std::int32_t position)
{
    const TriggerAction* a = actionAt(t, index, position);
    // A missing action answers 0, not the -1 that an action read without a waypoint holds.
    return a ? a->waypoint : 0;
}

void trigger_setActionType(Triggers& t, std::int32_t index, std::int32_t position, std::int32_t type)
{
    TriggerAction* a = actionAt(t, index, position);
    if (!a || a->type == type)
        return;
    const TriggerRef before = trigger_actionParam2Ref(a->type);
    const TriggerRef after = trigger_actionParam2Ref(type);
    storeEntryField(a->type, type, a->kept, 0);
    // A change from type 4 to 7 keeps the parameter, as both name a team type. From 4 to 12 the
    // old team type index would point at an unrelated trigger, so it becomes kTriggerNone; a
    // change to a plain type gives 0.
    if (before != after) {
        a->params[1] = noneOf(after);
        eraseKept(a->kept, kActionParam2);
    }
    slot(t, index).lines |= kTriggerLineActions;
}

void trigger_setActionParam(Triggers& t, std::int32_t index, std::int32_t position, int n, std::int32_t value)
{
    TriggerAction* a = actionAt(t, index, position);
    if (!a || n < 1 || n > 6)
        return;
    // For the types in trigger_actionParam2Ref, parameter 2 takes a slot index and not an ID.
    // Erasing the kept text matters there too, as refText could otherwise fall back on the old ID.
    storeEntryField(a->params[static_cast<std::size_t>(n - 1)], value, a->kept, static_cast<std::uint8_t>(n));
    slot(t, index).lines |= kTriggerLineActions;
}

void trigger_setActionWaypoint(Triggers& t, std::int32_t index, std::int32_t position, std::int32_t waypoint)
{
    if (TriggerAction* a = actionAt(t, index, position)) {
        storeEntryField(a->waypoint, waypoint, a->kept, kActionWaypoint);
        slot(t, index).lines |= kTriggerLineActions;
    }
}

std::int32_t trigger_addEvent(const TypeDatabase& db, Triggers& t, std::int32_t index)
{
    Trigger* r = inUse(t, index);
    // The limit matches the one applyGroups reads up to, so an event added here is not pushed into
    // the tail at the next read.
    if (!r || r->events.size() >= static_cast<std::size_t>(kTriggerMaxEvents))
        return kTriggerListFull;
    TriggerEvent e;
    e.type = objectInfo_getTriggerEventID(db, 0);
    r->events.push_back(std::move(e));
    // The count moves by one step and is not set to the list's size, so a difference the file
    // already had survives: 3 claimed with 2 held becomes 4 with 3.
    r->reqEvents = text_to16(r->reqEvents + 1);
    eraseKept(r->kept, kTriggerFieldReqEvents);
    r->lines |= kTriggerLineEvents;
    return static_cast<std::int32_t>(r->events.size()) - 1;
}

std::int32_t trigger_addAction(const TypeDatabase& db, Triggers& t, std::int32_t index)
{
    Trigger* r = inUse(t, index);
    if (!r || r->actions.size() >= static_cast<std::size_t>(kTriggerMaxActions))
        return kTriggerListFull;
    TriggerAction a;
    a.type = objectInfo_getTriggerActionID(db, 0);
    // If the database's first action type names a record, the plain reset value could point at a
    // real slot, so the parameter starts as that table's marker.
    a.params[1] = noneOf(trigger_actionParam2Ref(a.type));
    r->actions.push_back(std::move(a));
    r->actionCountInLine = text_to16(r->actionCountInLine + 1);
    // The number has changed, and a kept spelling of the old one would be written in its place.
    eraseKept(r->kept, kTriggerFieldActionCount);
    r->lines |= kTriggerLineActions;
    return static_cast<std::int32_t>(r->actions.size()) - 1;
}

void trigger_deleteEvent(Triggers& t, std::int32_t index, std::int32_t position)
{
    Trigger* r = inUse(t, index);
    if (!r || position < 0 || position >= static_cast<std::int32_t>(r->events.size()))
        return;
    // Later events move down by one, so positions a caller holds beyond this one have to be
    // lowered too.
    r->events.erase(r->events.begin() + position);
    r->reqEvents = text_to16(r->reqEvents - 1);
    eraseKept(r->kept, kTriggerFieldReqEvents);
    r->lines |= kTriggerLineEvents;
}

void trigger_deleteAction(Triggers& t, std::int32_t index, std::int32_t position)
{
    Trigger* r = inUse(t, index);
    if (!r || position < 0 || position >= static_cast<std::int32_t>(r->actions.size()))
        return;
    r->actions.erase(r->actions.begin() + position);
    // Steps down in the same way as it steps up in trigger_addAction, which leaves a count that
    // never matched the list off by the same amount.
    r->actionCountInLine = text_to16(r->actionCountInLine - 1);
    eraseKept(r->kept, kTriggerFieldActionCount);
    r->lines |= kTriggerLineActions;
}

// ---- Reading ---------------------------------------------------------------

void trigger_readTriggersLine(Map& map, std::string_view line)
{
    Triggers& t = map_getTriggers(map);
    std::string_view value;
    const auto id = lineID(line, value);
    if (!id) {
        keptLines_add(t.keptTriggers, line);
        return;
    }
    // A tags line read earlier may have created the record already. Then it has no triggers bit,
    // and this line fills in the rest.
    std::int32_t i = trigger_getIDd(t, *id);
    if (i != kTriggerNone && (slot(t, i).lines & kTriggerLineTriggers)) {
        keptLines_add(t.keptTriggers, line); // a second line of the same ID
        return;
    }
    if (i == kTriggerNone) {
        i = findFree(t);
        if (i == kTriggerNone) {
            keptLines_add(t.keptTriggers, line);
            return;
        }
        // Tag ID 0 leaves the record open for a tags line that comes later.
        takeForReading(t, i, *id, 0);
    }
    Trigger& r = slot(t, i);
    // Counted only for lines a record takes. Kept triggers lines use up no place, as they are
    // written after the records.
    r.readOrder[kTriggerSectionTriggers] = t.linesRead[kTriggerSectionTriggers]++;
    std::array<std::string_view, kTriggerLineFields> f;
    std::string_view tail;
    const std::size_t fields = text_splitLeadingFields(value, f, tail);
    auto field = [&](std::size_t n) -> std::optional<std::string_view> {
        if (n < fields)
            return f[n];
        return std::nullopt;
    };

    // Fields the line lacks keep their reset values.
    if (const auto house = field(0)) {
        Houses& houses = map_getHouses(map);
        // The house index goes into the record, and house_keepName decides whether the name as
        // read has to stay beside it.
        r.house = house_getNamedOrDeclare(map, *house);
        if (const auto kept = house_keepName(houses, r.house, *house))
            setKept(r.kept, kTriggerFieldHouse, *kept);
    }
    if (const auto link = field(1); link && *link != "<none>")
        setKept(r.kept, kTriggerFieldLink, *link); // resolved after the last line
    if (const auto name = field(2))
        r.name = std::string(*name);
    // Supplies the values for fields that are present but hold no number.
    const Trigger reset;
    for (std::size_t n = 0; n < 5; ++n)
        if (const auto number = field(3 + n))
            r.unknown[n] = readNumber<std::int16_t>(*number, reset.unknown[n], r.kept,
                                                    static_cast<std::uint8_t>(kTriggerFieldUnknown1 + n));
    if (!tail.empty())
        setKept(r.kept, kTriggerFieldTriggersTail, tail);
    // trigger_writeTriggers starts from this number, so that a short line comes back short.
    r.triggersFields = static_cast<std::uint8_t>(fields);
    r.lines |= kTriggerLineTriggers;
}

void trigger_readEventsLine(Map& map, std::string_view line)
{
    Triggers& t = map_getTriggers(map);
    // A line uses up a place even if no record takes it, because kept and waiting lines are later
    // merged by these numbers.
    const std::int32_t order = t.linesRead[kTriggerSectionEvents]++;
    switch (applyListLine(t, line, kTriggerLineEvents, order)) {
    case Applied::Done: break;
    case Applied::Pending: t.pendingEvents.push_back({std::string(line), order}); break;
    case Applied::Kept: keepListLine(t.keptEvents, t.keptEventsOrder, line, order); break;
    }
}

void trigger_readActionsLine(Map& map, std::string_view line)
{
    Triggers& t = map_getTriggers(map);
    // Actions have their own counter, as places are compared only within one section.
    const std::int32_t order = t.linesRead[kTriggerSectionActions]++;
    switch (applyListLine(t, line, kTriggerLineActions, order)) {
    case Applied::Done: break;
    case Applied::Pending: t.pendingActions.push_back({std::string(line), order}); break;
    case Applied::Kept: keepListLine(t.keptActions, t.keptActionsOrder, line, order); break;
    }
}

void trigger_readTagsLine(Map& map, std::string_view line)
{
    Triggers& t = map_getTriggers(map);
    std::string_view value;
    const auto tagID = lineID(line, value);
    std::array<std::string_view, 3> f;
    std::string_view tail;
    // Three fields are needed for a trigger ID: the repeating mode, the name and the trigger. More
    // of them go to the tail.
    const std::size_t fields = text_splitLeadingFields(value, f, tail);
    // Only a trigger field spelled as the writer spells IDs names a trigger:
    // "0d61b3f0" or "abc" would come back as another trigger's ID.
    const auto id = tagID && fields == 3 ? text_parseID(f[2]) : std::nullopt;
    // Without both IDs, for a tag ID already taken (a repeated line) and for
    // a trigger that has a tag already, the line is kept whole.
    if (!id || *tagID == 0 || trigger_getTagIDd(t, *tagID) != kTriggerNone) {
        keptLines_add(t.keptTags, line);
        return;
    }
    std::int32_t i = trigger_getIDd(t, *id);
    if (i != kTriggerNone) {
        if (slot(t, i).tagID != 0) {
            keptLines_add(t.keptTags, line);
            return;
        }
        // Set directly and entered into the map at once. trigger_setTagID would mark the maps
        // stale and cost a rebuild for each tags line read.
        slot(t, i).tagID = *tagID;
        if (t.lookupValid)
            t.byTagID.emplace(*tagID, i);
    } else {
        i = findFree(t);
        if (i == kTriggerNone) {
            keptLines_add(t.keptTags, line);
            return;
        }
        // The tag came before its trigger. The record exists from here on with the tags bit alone,
        // and a triggers line with the same ID completes it.
        takeForReading(t, i, *id, *tagID);
    }
    Trigger& r = slot(t, i);
    r.readOrder[kTriggerSectionTags] = t.linesRead[kTriggerSectionTags]++;
    r.tagRepeating = readNumber<std::int16_t>(f[0], 0, r.kept, kTriggerFieldTagRepeating);
    // Kept even if it equals the trigger's name, because the triggers line may not have been read
    // yet and the two cannot be compared.
    setKept(r.kept, kTriggerFieldTagName, f[1]);
    if (!tail.empty())
        setKept(r.kept, kTriggerFieldTagsTail, tail);
    r.lines |= kTriggerLineTags;
}

void trigger_resolveLinks(Map& map)
{
    Triggers& t = map_getTriggers(map);
    // Waiting lines that no record takes join the kept lines at their place
    // in the file.
    auto drain = [&](std::vector<TriggerPendingLine>& pending, std::uint8_t bit, KeptLines& kept,
                     std::vector<std::int32_t>& keptOrder) {
        std::vector<TriggerPendingLine> left;
        // A line now either finds its record or stays in `left`, which keeps the order of the
        // places that mergeKeptLines needs. Reading more sections after this would come too late
        // for it.
        for (TriggerPendingLine& p : pending)
            if (applyListLine(t, p.line, bit, p.order) != Applied::Done)
                left.push_back(std::move(p));
        pending.clear();
        mergeKeptLines(kept, keptOrder, left);
    };
    // Drained before the loop below, since a waiting actions line brings ID texts that still have
    // to be resolved there.
    drain(t.pendingEvents, kTriggerLineEvents, t.keptEvents, t.keptEventsOrder);
    drain(t.pendingActions, kTriggerLineActions, t.keptActions, t.keptActionsOrder);

    const Teamtypes& teams = map_getTeamtypes(map);
    for (Trigger& r : t.records) {
        if (!r.active)
            continue;
        // Only links with a kept text are resolved. A record whose text was dropped already has
        // its index, so a second run does not disturb it.
        if (const std::string* link = findKept(r.kept, kTriggerFieldLink)) {
            const auto id = text_parseHex32(*link);
            r.seq = id ? trigger_getIDd(t, *id) : kTriggerNone;
            // The text goes once the target's ID would print the same. Otherwise it stays, either
            // as an odd spelling of a found target or as the only trace of a link to nothing.
            if (r.seq != kTriggerNone && idText(*id) == *link)
                eraseKept(r.kept, kTriggerFieldLink);
        }
        for (TriggerAction& a : r.actions) {
            const TriggerRef kind = trigger_actionParam2Ref(a.type);
            const std::string* text = findKept(a.kept, kActionParam2);
            // A reference without kept text has been resolved or set by an edit, and its index
            // must stand.
            if (kind == TriggerRef::Number || !text)
                continue;
            const auto id = text_parseHex32(*text);
            std::int32_t target = noneOf(kind);
            // A text that does not read as an ID leaves the marker in place; it is then written
            // back from the kept text.
            if (id)
                target = kind == TriggerRef::Trigger ? trigger_getIDd(t, *id) : teamtype_getIDd(teams, *id);
            a.params[1] = target;
            if (target != noneOf(kind) && idText(*id) == *text)
                eraseKept(a.kept, kActionParam2);
        }
    }
}

// ---- Writing ---------------------------------------------------------------

void trigger_writeTriggers(const Map& map, std::string& out)
{
    const Triggers& t = map_getTriggers(map);
    const Trigger reset;
    for (const std::int32_t i : writingOrder(t, kTriggerSectionTriggers,
                                             [](const Trigger& r) { return (r.lines & kTriggerLineTriggers) != 0; })) {
        const Trigger& r = slot(t, i);
        const std::string link = linkText(t, r);
        // A line read short is written as short as the fields that differ
        // from their reset values allow.
        std::size_t fields = r.triggersFields;
        auto need = [&fields](std::size_t n, bool differs) {
            if (differs)
                fields = std::max(fields, n + 1);
        };
        need(1, link != "<none>");
        need(2, !r.name.empty());
        for (std::size_t n = 0; n < 5; ++n) {
            const auto field = static_cast<std::uint8_t>(kTriggerFieldUnknown1 + n);
            // A kept text counts as a difference even when the value is the reset one, as it is
            // for a field that held no number; leaving it out would lose the text.
            need(3 + n, r.unknown[n] != reset.unknown[n] || findKept(r.kept, field));
        }
        out += idText(r.id);
        out += '=';
        out += trigger_getHouseName(map, i);
        if (fields > 1) {
            out += ',';
            out += link;
        }
        if (fields > 2) {
            out += ',';
            out += r.name;
        }
        // The first three places are the house, the link and the name: with `fields` at 5 this
        // writes the first two numbers.
        for (std::size_t n = 0; n + 3 < fields; ++n) {
            out += ',';
            appendNumber(out, r.unknown[n], r.kept, static_cast<std::uint8_t>(kTriggerFieldUnknown1 + n));
        }
        appendTail(out, r, kTriggerFieldTriggersTail);
        out += "\r\n";
    }
    writeKept(t.keptTriggers, out);
}

void trigger_writeEvents(const Map& map, std::string& out)
{
    const Triggers& t = map_getTriggers(map);
    for (const std::int32_t i : writingOrder(t, kTriggerSectionEvents,
                                             [](const Trigger& r) { return (r.lines & kTriggerLineEvents) != 0; })) {
        const Trigger& r = slot(t, i);
        // Keys are printed from the number without loss of spelling, since lineID accepts only
        // keys spelled this way.
        out += idText(r.id);
        out += '=';
        appendNumber(out, r.reqEvents, r.kept, kTriggerFieldReqEvents);
        for (const TriggerEvent& e : r.events) {
            out += ',';
            appendNumber(out, e.type, e.kept, 0);
            out += ',';
            appendNumber(out, e.param1, e.kept, 1);
            out += ',';
            appendNumber(out, e.param2, e.kept, 2);
        }
        appendTail(out, r, kTriggerFieldEventsTail);
        out += "\r\n";
    }
    // Lines no record took come after all records, so they can end up further down in the section
    // than they stood.
    writeKept(t.keptEvents, out);
    writePending(t.pendingEvents, out);
}

void trigger_writeActions(const Map& map, std::string& out)
{
    const Triggers& t = map_getTriggers(map);
    for (const std::int32_t i : writingOrder(t, kTriggerSectionActions,
                                             [](const Trigger& r) { return (r.lines & kTriggerLineActions) != 0; })) {
        const Trigger& r = slot(t, i);
        out += idText(r.id);
        out += '=';
        // Writes the stored count, not the number of actions, which keeps a line with groups in
        // its tail as it was.
        appendNumber(out, r.actionCountInLine, r.kept, kTriggerFieldActionCount);
        for (const TriggerAction& a : r.actions)
            appendAction(out, map, a);
        appendTail(out, r, kTriggerFieldActionsTail);
        out += "\r\n";
    }
    writeKept(t.keptActions, out);
    writePending(t.pendingActions, out);
}

void trigger_writeTags(const Map& map, std::string& out)
{
    const Triggers& t = map_getTriggers(map);
    // Chosen by tag ID and not by kTriggerLineTags, so a tag ID given by an edit is enough to get
    // a line.
    for (const std::int32_t i :
         writingOrder(t, kTriggerSectionTags, [](const Trigger& r) { return r.tagID != 0; })) {
        const Trigger& r = slot(t, i);
        out += idText(r.tagID);
        out += '=';
        appendNumber(out, r.tagRepeating, r.kept, kTriggerFieldTagRepeating);
        out += ',';
        out += trigger_getTagName(t, i);
        out += ',';
        // Taken from the record, so the tag stays with its trigger when the trigger's ID changes.
        out += idText(r.id);
        appendTail(out, r, kTriggerFieldTagsTail);
        out += "\r\n";
    }
    writeKept(t.keptTags, out);
}

// ---- Check tool access -----------------------------------------------------

std::vector<TriggerUnresolvedLink> trigger_getUnresolvedLinks(const Triggers& t)
{
    std::vector<TriggerUnresolvedLink> out;
    for (std::int32_t i = 0; i < heldSlots(t); ++i) {
        const Trigger& r = slot(t, i);
        // A link with a live target is fine whatever its spelling. What remains is either no link
        // at all or a text that names nothing, and only the latter has a kept text.
        if (!r.active || inUse(t, r.seq))
            continue;
        if (const std::string* link = findKept(r.kept, kTriggerFieldLink))
            out.push_back(TriggerUnresolvedLink{i, *link});
    }
    return out;
}

std::vector<TriggerActionRef> trigger_getActionRefs(const Map& map)
{
    const Triggers& t = map_getTriggers(map);
    std::vector<TriggerActionRef> out;
    for (std::int32_t i = 0; i < heldSlots(t); ++i) {
        const Trigger& r = slot(t, i);
        if (!r.active)
            continue;
        for (std::size_t p = 0; p < r.actions.size(); ++p) {
            const TriggerAction& a = r.actions[p];
            const TriggerRef kind = trigger_actionParam2Ref(a.type);
            if (kind == TriggerRef::Number)
                continue;
            TriggerActionRef ref;
            ref.trigger = i;
            ref.position = static_cast<std::int32_t>(p);
            ref.kind = kind;
            // The same text trigger_writeActions would write, so a report shows what ends up in
            // the file.
            ref.text = refText(map, kind, a.params[1], findKept(a.kept, kActionParam2));
            ref.id = text_parseHex32(ref.text);
            // Judged by the index and not by the text: a kept ID that names no record in use can
            // still parse, giving `id` a value while this is false.
            ref.resolved = refTargetID(map, kind, a.params[1]).has_value();
            out.push_back(std::move(ref));
        }
    }
    return out;
}

} // namespace quib
