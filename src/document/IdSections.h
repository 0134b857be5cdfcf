#pragma once
// The list section and the per-ID sections as team types, script types and
// task forces read and write them (their tables have the layout of
// document/IdTable.h, and a record also has `fromFile`; the line-list
// helpers want `numLines`, `kept` and `keptAt`).
//
// The script type and task force modules share their record operations
// under each module's prefix: QUIB_ID_TABLE_DECLARE(scripttype, Scripttypes)
// in the header, QUIB_ID_TABLE_DEFINE in the source. They behave so:
// - prefix_create allocates the record at its reset values; "Unable to
//   allocate enough memory for <what>" through crash when that fails.
// - prefix_getFree is the lowest free index, prefix_getIDd the lowest index
//   of a record in use with the ID; both answer the module's None constant
//   when there is none.
// - prefix_getNewID is a fresh 28-bit ID that no team type, script type or
//   task force in use carries (the three tables share one name space).
// - prefix_setID and prefix_setName put the record in use.
// - prefix_getID is the ID of a record in use, else 0; prefix_getName its
//   name, else "No name".
// - prefix_delete removes the record: later records move down one index,
//   the last one is reset. Team types' references follow their records; a
//   reference to the deleted record becomes the module's None constant.
// - prefix_readListLine reads a line of the list section: "%d=%X", each
//   taking the lowest free record; lines beyond the table are kept and
//   written back by prefix_writeList.
// - prefix_readSectionLine reads one body line of the section of the record
//   at `index`; prefix_applySectionLine does the same without the check for
//   an ID shared with another table (the team type module hands held-back
//   lines there). The module defines prefix_applySectionLine itself.
#include "core/KeptLines.h"
#include "core/Text.h"
#include "document/IdTable.h"
#include "document/ModuleAlloc.h"
#include "document/TeamTypes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#define QUIB_ID_TABLE_DECLARE(prefix, Table)                                                            \
    std::unique_ptr<Table> prefix##_create();                                                           \
    void prefix##_reset(Table& r);                                                                      \
    void prefix##_destroy(std::unique_ptr<Table>& r);                                                   \
    int prefix##_getFree(const Table& t);                                                               \
    int prefix##_getIDd(const Table& t, std::uint32_t id);                                              \
    std::uint32_t prefix##_getNewID(Map& map);                                                          \
    void prefix##_setID(Table& t, int index, std::uint32_t id);                                         \
    void prefix##_setName(Table& t, int index, std::string_view name);                                  \
    std::int16_t prefix##_isActive(const Table& t, int index);                                          \
    std::uint32_t prefix##_getID(const Table& t, int index);                                            \
    std::string prefix##_getName(const Table& t, int index);                                            \
    void prefix##_delete(Map& map, int index);                                                          \
    void prefix##_readListLine(Map& map, std::string_view line);                                        \
    void prefix##_writeList(const Map& map, std::string& out);                                          \
    void prefix##_readSectionLine(Map& map, int index, std::string_view line);                          \
    void prefix##_applySectionLine(Map& map, int index, std::string_view line)

// `none` is the module's no-record index, `what` the name in the allocation
// message, `mapGet` the map's accessor of the table and `onDeleted` the team
// type module's follow-up to a deletion.
#define QUIB_ID_TABLE_DEFINE(prefix, Table, none, what, mapGet, onDeleted)                              \
    std::unique_ptr<Table> prefix##_create() { return module_allocate<Table>(what); }                   \
    void prefix##_reset(Table& r) { r = Table{}; }                                                      \
    void prefix##_destroy(std::unique_ptr<Table>& r) { r.reset(); }                                     \
    int prefix##_getFree(const Table& t) { return idTable_getFree(t, none); }                           \
    int prefix##_getIDd(const Table& t, std::uint32_t id) { return idTable_getIDd(t, id, none); }       \
    std::uint32_t prefix##_getNewID(Map& map) { return teamtype_getNewID(map); }                        \
    void prefix##_setID(Table& t, int index, std::uint32_t id) { idTable_setID(t, index, id); }         \
    void prefix##_setName(Table& t, int index, std::string_view name) { idTable_setName(t, index, name); } \
    std::int16_t prefix##_isActive(const Table& t, int index) { return idTable_isActive(t, index); }    \
    std::uint32_t prefix##_getID(const Table& t, int index) { return idTable_getID(t, index); }         \
    std::string prefix##_getName(const Table& t, int index) { return idTable_getName(t, index, "No name"); } \
    void prefix##_delete(Map& map, int index)                                                           \
    {                                                                                                   \
        if (idTable_remove(mapGet(map), index))                                                         \
            onDeleted(map_getTeamtypes(map), index);                                                    \
    }                                                                                                   \
    void prefix##_readListLine(Map& map, std::string_view line) { idTable_readListLine(mapGet(map), line, none); } \
    void prefix##_writeList(const Map& map, std::string& out) { idTable_writeList(mapGet(map), out); }  \
    void prefix##_readSectionLine(Map& map, int index, std::string_view line)                           \
    {                                                                                                   \
        idTable_readSectionLine(map, mapGet(map), index, line, prefix##_applySectionLine);              \
    }

namespace quib {

struct Map;

// One line of the list section: the lowest free record takes its ID and
// counts as declared by the file; a line that declares no ID, or one beyond
// the table, is kept where it stood.
template <class T>
void idTable_readListLine(T& t, std::string_view line, int none)
{
    const auto id = teamtype_listLineID(line);
    const int index = idTable_getFree(t, none);
    if (!id || index == none) {
        teamtype_keepListLine(t.listKept, index == none ? T::kCapacity : index, line);
        return;
    }
    idTable_setID(t, index, *id);
    t.records[static_cast<std::size_t>(index)].fromFile = true;
}

// The list section: the IDs of the records in use, in index order, with the
// kept lines.
template <class T>
void idTable_writeList(const T& t, std::string& out)
{
    std::vector<std::uint32_t> ids;
    for (const auto& r : t.records)
        if (r.active)
            ids.push_back(r.id);
    teamtype_writeListLines(t.listKept, ids, out);
}

// A section line of the record at `index`, handed to `apply` unless the ID
// is shared with another table and the line is held back.
template <class T, class Apply>
void idTable_readSectionLine(Map& map, const T& t, int index, std::string_view line, Apply apply)
{
    const auto* r = idTable_record(t, index);
    if (r && !teamtype_holdSharedSectionLine(map, r->id, line))
        apply(map, index, line);
}

// A key of a section line the readers take: letters and digits only.
inline bool idTable_isSectionKey(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Keeps a section line the reader does not take, after the lines read so far.
template <class R>
void idTable_keepSectionLine(R& r, std::string_view line)
{
    keptLines_add(r.kept, line);
    r.keptAt.push_back(r.numLines);
}

// Splits a section line into key and value; a line without a key the
// readers take is kept (false).
template <class R>
bool idTable_splitSectionLine(R& r, std::string_view line, std::string_view& key, std::string_view& value)
{
    if (text_splitKeyValue(line, key, value) && idTable_isSectionKey(key))
        return true;
    idTable_keepSectionLine(r, line);
    return false;
}

// Appends a line to the record's line list without touching the numbering
// as read: its position, or `none` when the list is full.
template <class T, class R>
int idTable_appendLine(T& t, R& r, int capacity, int none)
{
    if (r.numLines < 0 || r.numLines >= capacity)
        return none;
    idTable_markActive(t, r);
    return r.numLines++;
}

// A new line for the record at `index` (its position, or `none`); the lines
// are numbered by position from then on (`renumber`).
template <class T, class Renumber>
int idTable_getNewLine(T& t, int index, int capacity, int none, Renumber renumber)
{
    auto* r = idTable_record(t, index);
    if (!r)
        return none;
    const int pos = idTable_appendLine(t, *r, capacity, none);
    if (pos != none)
        renumber(*r);
    return pos;
}

// Moves element `from` of `items` to `to`, the ones between shifting by one.
template <class V>
void idTable_moveItem(V& items, int from, int to)
{
    const auto b = items.begin();
    if (from < to)
        std::rotate(b + from, b + from + 1, b + to + 1);
    else
        std::rotate(b + to, b + from, b + from + 1);
}

// The line count of a record in use, else `none`.
template <class T>
int idTable_getNumLines(const T& t, int index, int none)
{
    const auto* r = idTable_activeRecord(t, index);
    return r ? r->numLines : none;
}

} // namespace quib
