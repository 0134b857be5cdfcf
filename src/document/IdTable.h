#pragma once
// The table layout that team types, script types and task forces share: a
// fixed number of records (T::kCapacity), each in use when `active`, found
// by ID through an index rebuilt after a change, with a hint to the lowest
// record that may be free. A table T has `records` (a vector of its record
// type that grows as slots are used; every slot beyond it is at its reset
// values), `byID`, `byIDValid` and `freeHint`; a record has `active` and
// `id`.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "document/RecordTable.h"

namespace quib {

// The record at `index` for reading: the reset record for one the vector
// does not hold, null outside the table.
template <class T>
const RecordOf<T>* idTable_record(const T& t, int index)
{
    if (index < 0 || index >= T::kCapacity)
        return nullptr;
    return static_cast<std::size_t>(index) < t.records.size() ? &t.records[static_cast<std::size_t>(index)]
                                                              : &kResetRecord<RecordOf<T>>;
}

// The record at `index` for a change, the vector growing to hold it; null
// outside the table.
template <class T>
    requires(!std::is_const_v<T>)
RecordOf<T>* idTable_record(T& t, int index)
{
    if (index < 0 || index >= T::kCapacity)
        return nullptr;
    if (static_cast<std::size_t>(index) >= t.records.size())
        t.records.resize(static_cast<std::size_t>(index) + 1);
    return &t.records[static_cast<std::size_t>(index)];
}

// The same, but null for a record not in use (which never grows the vector).
template <class T>
auto* idTable_activeRecord(T& t, int index)
{
    const auto* r = idTable_record(std::as_const(t), index);
    using P = std::conditional_t<std::is_const_v<T>, const RecordOf<T>*, RecordOf<T>*>;
    return r && r->active ? const_cast<P>(r) : P{};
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
    const int size = static_cast<int>(std::min<std::size_t>(t.records.size(), T::kCapacity));
    for (int i = t.freeHint; i < size; ++i) {
        if (!t.records[static_cast<std::size_t>(i)].active) {
            t.freeHint = i;
            return i;
        }
    }
    // Every slot the vector does not hold is free.
    t.freeHint = size;
    return size < T::kCapacity ? size : none;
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
    if (index < 0 || index >= T::kCapacity)
        return false;
    auto& recs = t.records;
    if (static_cast<std::size_t>(index) < recs.size()) {
        std::move(recs.begin() + index + 1, recs.end(), recs.begin() + index);
        recs.back() = {};
    }
    t.byIDValid = false;
    t.freeHint = std::min(t.freeHint, index);
    return true;
}

} // namespace quib
