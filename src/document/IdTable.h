#pragma once
// The table layout that team types, script types and task forces share: a
// fixed number of records, each in use when `active`, found by ID through an
// index rebuilt after a change, with a hint to the lowest record that may be
// free. A table T has `records` (a vector of its record type), `byID`,
// `byIDValid` and `freeHint`; a record has `active` and `id`.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quib {

// The record at `index`, or null outside the table.
template <class T>
auto* idTable_record(T& t, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < t.records.size() ? &t.records[static_cast<std::size_t>(index)]
                                                                             : nullptr;
}

// The same, but null for a record not in use.
template <class T>
auto* idTable_activeRecord(T& t, int index)
{
    auto* r = idTable_record(t, index);
    return r && r->active ? r : nullptr;
}

template <class T, class R>
void idTable_markActive(T& t, R& r)
{
    if (!r.active) {
        r.active = 1;
        t.byIDValid = false;
    }
}

template <class T>
std::int16_t idTable_isActive(const T& t, int index)
{
    const auto* r = idTable_record(t, index);
    return r ? r->active : 0;
}

// Lowest record not in use, or `none`.
template <class T>
int idTable_getFree(const T& t, int none)
{
    const int size = static_cast<int>(t.records.size());
    for (int i = t.freeHint; i < size; ++i) {
        if (!t.records[static_cast<std::size_t>(i)].active) {
            t.freeHint = i;
            return i;
        }
    }
    t.freeHint = size;
    return none;
}

// Lowest record in use with the ID, or `none`.
template <class T>
int idTable_getIDd(const T& t, std::uint32_t id, int none)
{
    if (!t.byIDValid) {
        t.byID.clear();
        for (int i = static_cast<int>(t.records.size()) - 1; i >= 0; --i)
            if (t.records[static_cast<std::size_t>(i)].active)
                t.byID[t.records[static_cast<std::size_t>(i)].id] = i;
        t.byIDValid = true;
    }
    const auto it = t.byID.find(id);
    return it == t.byID.end() ? none : it->second;
}

// Gives the record its ID and puts it in use.
template <class T>
void idTable_setID(T& t, int index, std::uint32_t id)
{
    if (auto* r = idTable_record(t, index)) {
        r->id = id;
        r->active = 1;
        t.byIDValid = false;
    }
}

// The ID of a record in use, else 0.
template <class T>
std::uint32_t idTable_getID(const T& t, int index)
{
    const auto* r = idTable_activeRecord(t, index);
    return r ? r->id : 0;
}

// The name of a record in use, else `fallback`.
template <class T>
std::string idTable_getName(const T& t, int index, const char* fallback)
{
    const auto* r = idTable_activeRecord(t, index);
    return r ? r->name : std::string(fallback);
}

// Sets the name of a record whose name is written whenever it was set
// (`nameSeen`) and puts the record in use.
template <class T>
void idTable_setName(T& t, int index, std::string_view name)
{
    if (auto* r = idTable_record(t, index)) {
        r->name = std::string(name);
        r->nameSeen = true;
        idTable_markActive(t, *r);
    }
}

// Removes the record, moving every later one down by one; false for an
// index outside the table.
template <class T>
bool idTable_remove(T& t, int index)
{
    if (!idTable_record(t, index))
        return false;
    auto& recs = t.records;
    std::move(recs.begin() + index + 1, recs.end(), recs.begin() + index);
    recs.back() = {};
    t.byIDValid = false;
    t.freeHint = std::min(t.freeHint, index);
    return true;
}

} // namespace quib
