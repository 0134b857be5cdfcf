#pragma once
// A table of records with an in-use flag, shared by the object and place
// modules. A table struct holds
//   std::vector<R> records;  slots 0 .. size-1; every slot beyond, up to the
//                            capacity, is free and at R's reset values
//   mutable int freeHint;    every slot below it is in use
// and R has an `std::int16_t active` field. Tables that hold every slot
// from the start and tables that grow as slots are used both fit. The
// "no slot" answer of a table is its capacity + 1.
//
// The operations take the capacity as their first template argument:
// recordTable_getFree<kUnitCapacity>(units).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace quib {

template <class Table>
using RecordOf = typename std::remove_cvref_t<decltype(std::declval<Table&>().records)>::value_type;

// A record at its reset values, standing for every slot the vector does not
// hold.
template <class R>
inline const R kResetRecord{};

template <int Capacity>
constexpr bool recordTable_inTable(int i)
{
    return i >= 0 && i < Capacity;
}

template <int Capacity>
constexpr int recordTable_none()
{
    return Capacity + 1;
}

// The record in slot i; the reset record for a slot the vector does not hold
// (a negative one included).
template <class Table>
const RecordOf<Table>& recordTable_slot(const Table& r, int i)
{
    if (i >= 0 && static_cast<std::size_t>(i) < r.records.size())
        return r.records[static_cast<std::size_t>(i)];
    return kResetRecord<RecordOf<Table>>;
}

// The record in slot i (which must lie in the table) for a change that
// leaves its in-use flag as it is: the vector grows to hold it.
template <class Table>
RecordOf<Table>& recordTable_hold(Table& r, int i)
{
    const auto at = static_cast<std::size_t>(i);
    // Slots are mostly taken in order: the next one is appended.
    if (at == r.records.size())
        return r.records.emplace_back();
    if (at > r.records.size())
        r.records.resize(at + 1);
    return r.records[at];
}

// The record in slot i (which must lie in the table) for a change: the
// vector grows to hold it, and it is marked in use.
template <class Table>
RecordOf<Table>& recordTable_use(Table& r, int i)
{
    RecordOf<Table>& record = recordTable_hold(r, i);
    record.active = 1;
    return record;
}

// Every slot at its reset values, the vector holding none of them (it grows
// as slots are used).
template <class Table>
void recordTable_clear(Table& r)
{
    r.records.clear();
    r.freeHint = 0;
}

// Slot i back to its reset values (free); a slot outside the table is
// ignored.
template <int Capacity, class Table>
void recordTable_resetSpecific(Table& r, int i)
{
    if (!recordTable_inTable<Capacity>(i) || static_cast<std::size_t>(i) >= r.records.size())
        return;
    r.records[static_cast<std::size_t>(i)] = RecordOf<Table>{};
    r.freeHint = std::min(r.freeHint, i);
}

// Lowest free slot; the table's none value when every slot is in use.
template <int Capacity, class Table>
int recordTable_getFree(const Table& r)
{
    int i = r.freeHint;
    while (i < Capacity && recordTable_slot(r, i).active)
        ++i;
    r.freeHint = i;
    return i < Capacity ? i : recordTable_none<Capacity>();
}

// 0 for a slot outside the table.
template <int Capacity, class Table>
std::int16_t recordTable_isActive(const Table& r, int i)
{
    return recordTable_inTable<Capacity>(i) ? recordTable_slot(r, i).active : std::int16_t{0};
}

template <int Capacity, class Table>
void recordTable_setActive(Table& r, int i, std::int16_t flag)
{
    if (!recordTable_inTable<Capacity>(i))
        return;
    if (flag) {
        recordTable_use(r, i).active = flag;
    } else if (static_cast<std::size_t>(i) < r.records.size()) {
        r.records[static_cast<std::size_t>(i)].active = 0;
        r.freeHint = std::min(r.freeHint, i);
    }
}

// Next slot above `after` that is in use (-1 to start); the table's none
// value when there is none.
template <int Capacity, class Table>
int recordTable_nextActive(const Table& r, int after)
{
    const int end = static_cast<int>(std::min<std::size_t>(r.records.size(), Capacity));
    for (int i = std::max(after + 1, 0); i < end; ++i)
        if (r.records[static_cast<std::size_t>(i)].active)
            return i;
    return recordTable_none<Capacity>();
}

// Calls f(slot, record) for every slot in use, in slot order.
template <int Capacity, class Table, class F>
void recordTable_forEachActive(Table& r, F f)
{
    const std::size_t end = std::min<std::size_t>(r.records.size(), Capacity);
    for (std::size_t i = 0; i < end; ++i)
        if (r.records[i].active)
            f(static_cast<int>(i), r.records[i]);
}

// Calls f(record) on slot i, marked in use, when the slot lies in the table.
template <int Capacity, class Table, class F>
void recordTable_change(Table& r, int i, F f)
{
    if (recordTable_inTable<Capacity>(i))
        f(recordTable_use(r, i));
}

// Stores v in a field of slot i and marks it in use; a slot outside the
// table is ignored.
template <int Capacity, class Table, class R, class V>
void recordTable_set(Table& r, int i, V R::*field, std::type_identity_t<V> v)
{
    static_assert(std::is_base_of_v<R, RecordOf<Table>>);
    recordTable_change<Capacity>(r, i, [&](R& record) { record.*field = v; });
}

// The same for a field with a kept text: a value that differs from the
// field's forgets the text; the value it already has keeps it.
template <int Capacity, class Table, class R, class V, class K>
void recordTable_setKeeping(Table& r, int i, V R::*field, std::type_identity_t<V> v, K R::*kept)
{
    static_assert(std::is_base_of_v<R, RecordOf<Table>>);
    recordTable_change<Capacity>(r, i, [&](R& record) {
        if (record.*field != v) {
            record.*field = v;
            record.*kept = K{};
        }
    });
}

// A field of slot i; `outside` for a slot outside the table.
template <int Capacity, class Table, class R, class V>
V recordTable_get(const Table& r, int i, V R::*field, std::type_identity_t<V> outside = V{})
{
    static_assert(std::is_base_of_v<R, RecordOf<Table>>);
    return recordTable_inTable<Capacity>(i) ? recordTable_slot(r, i).*field : outside;
}

} // namespace quib
