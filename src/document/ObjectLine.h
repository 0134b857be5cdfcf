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
// The templates work on any record with the fields of these names: pos,
// active, owner, keptOwner, type, keptType, health, trigger, keptTag, tail
// (and action, keptAction for the objects that carry a mission).
#include "core/Text.h"
#include "document/RecordTable.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quib {

struct Map;

// One body line that the table does not hold as a record: a line beyond the
// table's capacity (`renumber`: only the text after "=" is kept, the line is
// written with the next running number) or a line without a decimal key
// (kept whole).
struct ObjectKeptLine {
    bool renumber = false;
    std::string text;
};

// The table of one object kind.
template <class R>
struct ObjectRecords {
    // Slots 0 .. size-1; every slot beyond is free and at its reset values.
    std::vector<R> records;
    // Every index below it is in use (a cache of the table's getFree).
    mutable int freeHint = 0;
    // Lines kept in the order read, written after the records.
    std::vector<ObjectKeptLine> kept;
};

// Walks a line the way a formatted-input pattern does; once a piece does not
// match, every later piece fails too.
struct ObjectLineScan {
    std::string_view line;
    std::size_t pos = 0;
    bool ok = true;
};

// "%[0-9]=": the decimal key and its "=". False (and nothing consumed) when
// the line does not start that way.
bool objectLine_key(ObjectLineScan& s);
// A run of characters other than ",", which may be empty (",," holds an
// empty field, and the fields after it are still read).
bool objectLine_text(ObjectLineScan& s, std::string& out);
// "%d": a whole number (leading white space, optional sign, digits).
bool objectLine_number(ObjectLineScan& s, long long& out);
// ",".
bool objectLine_comma(ObjectLineScan& s);
// The text after the last piece matched.
std::string_view objectLine_rest(const ObjectLineScan& s);

// ",%d" into a field stored in 16 bits; the field keeps its value when the
// piece does not match.
void objectLine_readNumber(ObjectLineScan& s, std::int16_t& field);
void objectLine_readNumbers(ObjectLineScan& s, std::initializer_list<std::int16_t*> fields);
// ",mission": the action's index; `kept` receives a name the type database
// does not know.
void objectLine_readAction(ObjectLineScan& s, std::int16_t& action, std::optional<std::string>& kept);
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
std::string objectLine_typeName(std::int16_t type, const std::optional<std::string>& kept,
                                std::string (*shortName)(int));
std::string objectLine_actionName(std::int16_t action, const std::optional<std::string>& kept);
// Tag text of a line as the file writes it for a trigger index.
std::string objectLine_tagName(const Map& map, std::int32_t trigger, const std::optional<std::string>& kept);
// Turns a kept tag text into the index of the trigger whose tag has that ID
// (and forgets the text); a text that names no tag stays kept.
void objectLine_resolveTag(const Map& map, std::int32_t& trigger, std::optional<std::string>& kept);
// The trigger reference after trigger `index` was deleted.
std::int32_t objectLine_afterTriggerDeleted(std::int32_t trigger, std::int32_t index);
// Writes the kept lines after a table's records; `next` is the next running
// number.
void objectLine_writeKept(const std::vector<ObjectKeptLine>& kept, long next, std::string& out);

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

// "number=field,field,...": the body of one object line (without CR LF).
std::string objectLine_format(long number, std::initializer_list<ObjectLineField> fields);

// Start of a body line: the free slot that receives the record, or -1 when
// the line is kept instead (no decimal key: kept whole; the table is full:
// its value kept for renumbering).
template <int Capacity, class Table>
int objectLine_takeSlot(Table& r, ObjectLineScan& s)
{
    if (!objectLine_key(s)) {
        r.kept.push_back({false, std::string(s.line)});
        return -1;
    }
    const int i = recordTable_getFree<Capacity>(r);
    if (i == recordTable_none<Capacity>()) {
        r.kept.push_back({true, std::string(objectLine_rest(s))});
        return -1;
    }
    return i;
}

// "house,type,health,x,y": the fields every object line starts with.
// `named` finds a type by its short name, `count` gives the number of types;
// a name that finds no type is kept.
template <class R>
void objectLine_readHead(Map& map, ObjectLineScan& s, R& u, std::int16_t (*named)(std::string_view),
                         std::int16_t (*count)())
{
    std::string text;
    long long n = 0;
    if (objectLine_text(s, text))
        u.owner = objectLine_readOwner(map, text, u.keptOwner);
    if (objectLine_comma(s) && objectLine_text(s, text)) {
        u.type = named(text);
        if (!(u.type >= 0 && u.type < count()))
            u.keptType = std::move(text);
    }
    objectLine_readNumber(s, u.health);
    if (objectLine_comma(s) && objectLine_number(s, n))
        u.pos.u = static_cast<std::int32_t>(n);
    if (objectLine_comma(s) && objectLine_number(s, n))
        u.pos.v = static_cast<std::int32_t>(n);
}

// Writes the records in use in slot order, numbered from `first`: each line
// is format(record, number) followed by the record's tail. Records for which
// include(record) is false are left out and take no number. Then the kept
// lines.
template <class Table, class Format, class Include>
void objectLine_writeTable(const Table& r, long first, std::string& out, Format format, Include include)
{
    long number = first;
    for (const auto& u : r.records) {
        if (!u.active || !include(u))
            continue;
        out += format(u, number++);
        text_appendLine(out, u.tail);
    }
    objectLine_writeKept(r.kept, number, out);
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

// Kept text of a field of slot i ("" when the field is resolved, as for an
// empty field kept as read).
template <class Table, class R>
std::string objectLine_kept(const Table& r, int i, std::optional<std::string> R::*field)
{
    static_assert(std::is_same_v<R, RecordOf<Table>>);
    return (recordTable_slot(r, i).*field).value_or(std::string());
}

// Kept owner text of slot i ("" when the owner is resolved).
template <class Table>
std::string objectLine_keptOwner(const Table& r, int i)
{
    return objectLine_kept(r, i, &RecordOf<Table>::keptOwner);
}

} // namespace quib
