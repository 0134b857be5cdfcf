#pragma once
// What the four object tables (units, infantry, aircraft, structures) share:
// their table layout, the scanner of their section lines, and the owner,
// type, mission and tag texts kept as read.
//
// Names that the type database or the house table cannot resolve (a type,
// a mission, an owner that gets no house slot, a tag that names no trigger)
// are kept as read and written back unchanged until a setter changes that
// field. The record then holds the not-found index of its table. An empty
// field is such a name too: it is kept (as an empty text, which differs
// from no kept text) and written back empty.
//
// Number fields keep their text the same way when their number would not
// write it back as read (keptNumbers).
//
// A line that does not match its pattern as far as the object's cell makes
// no object: it is kept as read and written back in its place.
//
// The templates work on any record with the fields of these names: pos,
// active, owner, keptOwner, type, keptType, health, trigger, keptTag,
// keptNumbers, tail (and action, keptAction for the objects that carry a
// mission).
#include "core/Text.h"
#include "document/Coordinate.h"
#include "document/RecordTable.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace quib {

struct Map;
class TypeDatabase;
const TypeDatabase& map_getTypes(const Map& map); // document/Map.h

// One body line that the table does not hold as a record: a line beyond the
// table's capacity or one that does not match its pattern as far as the
// object's cell (`renumber`: only the text after "=" is kept, the line is
// written with the running number of its place), or a line without a
// decimal key (kept whole, takes no number).
struct ObjectKeptLine {
    bool renumber = false;
    std::string text;
    // Written just before the record in this slot, where it stood among the
    // lines read (the table's capacity: after every record).
    int before = 0;
    // The line names an object the editor could not read (not a full table).
    bool notUnderstood = false;
    friend bool operator==(const ObjectKeptLine&, const ObjectKeptLine&) = default;
};

// Texts of number fields that their number would not write back as read (a
// word, an empty field, "+5", "007", a number beyond 16 bits), by position
// in the line (0 the first field after the key). Written instead of the
// number until a setter changes that field.
struct ObjectKeptNumbers {
    std::vector<std::pair<int, std::string>> texts;
    friend bool operator==(const ObjectKeptNumbers&, const ObjectKeptNumbers&) = default;
};
const std::string* objectKeptNumbers_find(const ObjectKeptNumbers& k, int position);
void objectKeptNumbers_set(ObjectKeptNumbers& k, int position, std::string text);
void objectKeptNumbers_forget(ObjectKeptNumbers& k, int position);

// The table of one object kind.
template <class R>
struct ObjectRecords {
    // Slots 0 .. size-1; every slot beyond is free and at its reset values.
    std::vector<R> records;
    // Every index below it is in use (a cache of the table's getFree).
    mutable int freeHint = 0;
    // Lines kept in the order read, written after the records.
    std::vector<ObjectKeptLine> kept;
    friend bool operator==(const ObjectRecords&, const ObjectRecords&) = default;
};

// Walks a line the way a formatted-input pattern does; once a piece does not
// match, every later piece fails too.
struct ObjectLineScan {
    std::string_view line;
    std::size_t pos = 0;
    bool ok = true;
    // Position of the field being read (0 the first after the key).
    int field = 0;
};

// "%[0-9]=": the decimal key and its "=". False (and nothing consumed) when
// the line does not start that way.
bool objectLine_key(ObjectLineScan& s);
// A run of characters other than ",", which may be empty (",," holds an
// empty field, and the fields after it are still read).
inline bool objectLine_text(ObjectLineScan& s, std::string_view& out)
{
    if (!s.ok)
        return false;
    // Fields are short: a plain scan beats a library search here.
    std::size_t end = s.pos < s.line.size() ? s.pos : s.line.size();
    while (end < s.line.size() && s.line[end] != ',')
        ++end;
    out = s.line.substr(s.pos, end - s.pos);
    s.pos = end;
    return true;
}
// "%d": a whole number (leading white space, optional sign, digits).
bool objectLine_number(ObjectLineScan& s, long long& out);
// ",".
inline bool objectLine_comma(ObjectLineScan& s)
{
    if (!s.ok)
        return false;
    if (s.pos >= s.line.size() || s.line[s.pos] != ',')
        return s.ok = false;
    ++s.pos;
    ++s.field;
    return true;
}
// The text after the last piece matched.
std::string_view objectLine_rest(const ObjectLineScan& s);

// The number "%d" reads at the start of `text` (white space, optional sign,
// digits) and where it ends; nullopt when there is none. `spelled`: the whole
// text is exactly what text_appendInt writes for the value, so a field that
// stores the value unchanged is written back as read.
struct ObjectLineNumber {
    long long value = 0;
    std::size_t end = 0;
    bool spelled = false;
};
// The full scan behind objectLine_leadingNumber, for any text.
std::optional<ObjectLineNumber> objectLine_scanNumber(std::string_view text);
inline std::optional<ObjectLineNumber> objectLine_leadingNumber(std::string_view text)
{
    // Most fields are short numbers spelled as the writer spells them.
    if (long long v; text_shortSpelledInt(text, v))
        return ObjectLineNumber{v, text.size(), true};
    return objectLine_scanNumber(text);
}
// Whether a field that stores `stored` after reading `text` (`number`, the
// text's leading number, if any) is written back as read.
bool objectLine_spells(std::string_view text, const std::optional<ObjectLineNumber>& number, long long stored);

// ",field" of a number stored in 16 bits: the field takes the number at the
// start of the text, or keeps its value when there is none; a text the
// number would not write back as read is kept in `kept`. Nothing happens at
// the end of the line.
void objectLine_readNumber(ObjectLineScan& s, std::int16_t& field, ObjectKeptNumbers& kept);
void objectLine_readNumbers(ObjectLineScan& s, ObjectKeptNumbers& kept,
                            std::initializer_list<std::int16_t*> fields);
// ",mission": the action's index; `kept` receives a name the type database
// does not know.
void objectLine_readAction(const TypeDatabase& db, ObjectLineScan& s, std::int16_t& action,
                           std::optional<std::string>& kept);
// ",tag": `kept` receives the tag text unless it is "None" (resolved after
// the whole file is read).
void objectLine_readTag(ObjectLineScan& s, std::optional<std::string>& kept);
// Whatever follows the last field, when every piece matched.
void objectLine_readTail(const ObjectLineScan& s, std::string& tail);

// Owner of a line: the house's index (the house is declared when no house
// has the name yet); `kept` receives the name when it gets no house slot.
std::int16_t objectLine_readOwner(Map& map, std::string_view name, std::optional<std::string>& kept);
std::string objectLine_ownerName(const Map& map, std::int16_t owner, const std::optional<std::string>& kept);
// Type and mission names as the file writes them: the kept text, else the
// type database's short name.
std::string objectLine_typeName(const TypeDatabase& db, std::int16_t type, const std::optional<std::string>& kept,
                                std::string (*shortName)(const TypeDatabase&, int));
std::string objectLine_actionName(const TypeDatabase& db, std::int16_t action, const std::optional<std::string>& kept);
// Tag text of a line as the file writes it for a trigger index.
std::string objectLine_tagName(const Map& map, std::int32_t trigger, const std::optional<std::string>& kept);
// Turns a kept tag text into the index of the trigger whose tag has that ID
// (and forgets the text); a text that names no tag stays kept.
void objectLine_resolveTag(const Map& map, std::int32_t& trigger, std::optional<std::string>& kept);
// The trigger reference after trigger `index` was deleted.
std::int32_t objectLine_afterTriggerDeleted(std::int32_t trigger, std::int32_t index);

// One field of a written line: a text, appended whole (a kept name may hold
// any byte, a NUL among them, so it is never passed through "%s"), or a
// whole number in decimal. A text field refers to its string, which must
// outlive the line being built (a temporary of the same full expression
// does).
class ObjectLineField {
public:
    ObjectLineField(const std::string& text) : text_(text) {}
    ObjectLineField(const char* text) : text_(text) {}
    ObjectLineField(long long number) : number_(number), isNumber_(true) {}
    void appendTo(std::string& out) const;

private:
    std::string_view text_;
    long long number_ = 0;
    bool isNumber_ = false;
};

// "number=field,field,...": the body of one object line (without CR LF);
// a field whose position holds a kept number text is written as that text.
std::string objectLine_format(long number, const ObjectKeptNumbers& kept,
                              std::initializer_list<ObjectLineField> fields);

// Start of a body line: the free slot that receives the record, or -1 when
// the line is kept instead (no decimal key: kept whole; the table is full:
// its value kept for renumbering).
template <int Capacity, class Table>
int objectLine_takeSlot(Table& r, ObjectLineScan& s)
{
    const int i = recordTable_getFree<Capacity>(r);
    if (!objectLine_key(s)) {
        r.kept.push_back({false, std::string(s.line), i == recordTable_none<Capacity>() ? Capacity : i});
        return -1;
    }
    if (i == recordTable_none<Capacity>()) {
        r.kept.push_back({true, std::string(objectLine_rest(s)), Capacity});
        return -1;
    }
    return i;
}

// A line that does not match its pattern as far as the object's cell: kept
// in place of the record it would have made in slot i, its value written
// back as read with the running number of its place.
template <class Table>
void objectLine_keepNotUnderstood(Table& r, const ObjectLineScan& s, int i)
{
    const std::size_t eq = s.line.find('=');
    r.kept.push_back({true, std::string(s.line.substr(eq + 1)), i, true});
}

// "house,type,health,x,y": the fields every object line starts with, read
// only when the line matches its pattern that far ("%[^,],%[^,],%d,%d,%d";
// false, and nothing changed, when it does not). `named` finds a type by its
// short name, `count` gives the number of types; a name that finds no type
// is kept, and so are number texts that would not be written back as read.
template <class R>
bool objectLine_readHead(Map& map, ObjectLineScan& s, R& u,
                         std::int16_t (*named)(const TypeDatabase&, std::string_view),
                         std::int16_t (*count)(const TypeDatabase&))
{
    std::string_view owner, type, health, x, y;
    if (!(objectLine_text(s, owner) && objectLine_comma(s) && objectLine_text(s, type) && objectLine_comma(s) &&
          objectLine_text(s, health) && objectLine_comma(s) && objectLine_text(s, x) && objectLine_comma(s) &&
          objectLine_text(s, y)))
        return false;
    // "%d," for health and x: the number must fill the field; "%d" for y.
    const auto h = objectLine_leadingNumber(health);
    const auto nx = objectLine_leadingNumber(x);
    const auto ny = objectLine_leadingNumber(y);
    if (!h || h->end != health.size() || !nx || nx->end != x.size() || !ny)
        return false;
    u.owner = objectLine_readOwner(map, owner, u.keptOwner);
    u.type = named(map_getTypes(map), type);
    if (!(u.type >= 0 && u.type < count(map_getTypes(map))))
        u.keptType = std::string(type);
    u.health = text_to16(h->value);
    u.pos.u = static_cast<std::int32_t>(nx->value);
    u.pos.v = static_cast<std::int32_t>(ny->value);
    auto keep = [&](int position, std::string_view text, const std::optional<ObjectLineNumber>& n, long long stored) {
        if (!objectLine_spells(text, n, stored))
            objectKeptNumbers_set(u.keptNumbers, position, std::string(text));
    };
    keep(2, health, h, u.health);
    keep(3, x, nx, u.pos.u);
    keep(4, y, ny, u.pos.v);
    return true;
}

// Reads one body line of an object table into the lowest free slot
// (objectLine_takeSlot): the fields every line starts with
// (objectLine_readHead, with `named` and `count`), then body(scan, record)
// for the fields of the table's own, then the tail. A line that does not
// match as far as the cell is kept in place of its record.
template <int Capacity, class Table, class Body>
void objectLine_readRecord(Map& map, Table& r, std::string_view line,
                           std::int16_t (*named)(const TypeDatabase&, std::string_view),
                           std::int16_t (*count)(const TypeDatabase&), Body body)
{
    ObjectLineScan s{line};
    const int i = objectLine_takeSlot<Capacity>(r, s);
    if (i < 0)
        return;
    auto read = [&](RecordOf<Table>& u) {
        if (!objectLine_readHead(map, s, u, named, count))
            return false;
        body(s, u);
        objectLine_readTail(s, u.tail);
        u.active = 1;
        return true;
    };
    // A slot beyond the vector (as every slot is while a file is read) is
    // read in place, at its reset values; a line that does not match leaves
    // the vector as it was (readHead changes nothing then).
    const std::size_t held = r.records.size();
    if (static_cast<std::size_t>(i) >= held) {
        if (read(recordTable_hold(r, i)))
            return;
        r.records.resize(held);
    } else if (RecordOf<Table> u; read(u)) {
        recordTable_use(r, i) = std::move(u);
        return;
    }
    objectLine_keepNotUnderstood(r, s, i);
}

// Visits the lines of a table in the order they are written: the records in
// use in slot order, numbered from `first`, with every kept line before the
// slot it stood before. onRecord(record, number) and onKept(kept line,
// number) receive the running number the line is written with (kept lines
// without a key take none and receive -1). Records for which
// include(record) is false are left out and take no number.
template <class Table, class Include, class OnRecord, class OnKept>
void objectLine_forEachLine(const Table& r, long first, Include include, OnRecord onRecord, OnKept onKept)
{
    long number = first;
    std::size_t k = 0;
    auto keptUpTo = [&](std::size_t slot) {
        for (; k < r.kept.size() && static_cast<std::size_t>(r.kept[k].before) <= slot; ++k)
            onKept(r.kept[k], r.kept[k].renumber ? number++ : -1L);
    };
    for (std::size_t i = 0; i < r.records.size(); ++i) {
        keptUpTo(i);
        const auto& u = r.records[i];
        if (u.active && include(u))
            onRecord(u, number++);
    }
    for (; k < r.kept.size(); ++k)
        onKept(r.kept[k], r.kept[k].renumber ? number++ : -1L);
}

// Writes the lines of a table (objectLine_forEachLine): each record's line
// is format(record, number) followed by the record's tail.
template <class Table, class Format, class Include>
void objectLine_writeTable(const Table& r, long first, std::string& out, Format format, Include include)
{
    objectLine_forEachLine(
        r, first, include,
        [&](const auto& u, long number) {
            out += format(u, number);
            text_appendLine(out, u.tail);
        },
        [&](const ObjectKeptLine& k, long number) {
            if (k.renumber)
                out += std::to_string(number) + "=";
            text_appendLine(out, k.text);
        });
}

template <class Table, class Format>
void objectLine_writeTable(const Table& r, long first, std::string& out, Format format)
{
    objectLine_writeTable(r, first, out, format, [](const auto&) { return true; });
}

// After reading: the tag texts of the records in use become trigger indices.
template <class Table>
void objectLine_resolveTags(const Map& map, Table& r)
{
    for (auto& u : r.records)
        if (u.active)
            objectLine_resolveTag(map, u.trigger, u.keptTag);
}

// Trigger `index` was deleted: every record's reference follows.
template <class Table>
void objectLine_onTriggerDeleted(Table& r, std::int32_t index)
{
    for (auto& u : r.records)
        u.trigger = objectLine_afterTriggerDeleted(u.trigger, index);
}

// Setters of the fields with kept texts (see recordTable_setKeeping).
template <int Capacity, class Table>
void objectLine_setOwner(Table& r, int i, std::int16_t v)
{
    recordTable_setKeeping<Capacity>(r, i, &RecordOf<Table>::owner, v, &RecordOf<Table>::keptOwner);
}
template <int Capacity, class Table>
void objectLine_setType(Table& r, int i, std::int16_t v)
{
    recordTable_setKeeping<Capacity>(r, i, &RecordOf<Table>::type, v, &RecordOf<Table>::keptType);
}
template <int Capacity, class Table>
void objectLine_setAction(Table& r, int i, std::int16_t v)
{
    recordTable_setKeeping<Capacity>(r, i, &RecordOf<Table>::action, v, &RecordOf<Table>::keptAction);
}
template <int Capacity, class Table>
void objectLine_setTrigger(Table& r, int i, std::int32_t v)
{
    recordTable_setKeeping<Capacity>(r, i, &RecordOf<Table>::trigger, v, &RecordOf<Table>::keptTag);
}

// Setters of number fields that may hold a kept text: a value that differs
// from the field's forgets the text of its position in the line.
template <int Capacity, class Table, class R, class V>
void objectLine_setNumber(Table& r, int i, V R::*field, std::type_identity_t<V> v, int position)
{
    static_assert(std::is_base_of_v<R, RecordOf<Table>>);
    recordTable_change<Capacity>(r, i, [&](R& record) {
        if (record.*field != v) {
            record.*field = v;
            objectKeptNumbers_forget(record.keptNumbers, position);
        }
    });
}
// The cell, written as x and y at positions 3 and 4 of every object line.
template <int Capacity, class Table>
void objectLine_setPos(Table& r, int i, Coordinate v)
{
    recordTable_change<Capacity>(r, i, [&](RecordOf<Table>& record) {
        if (record.pos.u != v.u)
            objectKeptNumbers_forget(record.keptNumbers, 3);
        if (record.pos.v != v.v)
            objectKeptNumbers_forget(record.keptNumbers, 4);
        record.pos = v;
    });
}

// Kept text of a field of slot i ("" when the field is resolved, as for an
// empty field kept as read).
template <class Table, class R>
std::string objectLine_kept(const Table& r, int i, std::optional<std::string> R::*field)
{
    static_assert(std::is_base_of_v<R, RecordOf<Table>>);
    return (recordTable_slot(r, i).*field).value_or(std::string());
}

// Kept owner text of slot i ("" when the owner is resolved).
template <class Table>
std::string objectLine_keptOwner(const Table& r, int i)
{
    return objectLine_kept(r, i, &RecordOf<Table>::keptOwner);
}

} // namespace quib
