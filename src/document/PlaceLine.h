#pragma once
// What the place tables (terrain objects, cell tags, waypoints, tunnels)
// share: their table layout, whole numbers and the "cell number=value"
// lines.
#include "core/KeptLines.h"
#include "core/Text.h"
#include "document/Coordinate.h"
#include "document/ModuleAlloc.h"
#include "document/RecordTable.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace quib {

// The table of one place kind. It starts empty and grows as slots are used
// (a slot the vector does not hold is free at its reset values).
template <class R>
struct PlaceRecords {
    std::vector<R> records;
    // Body lines no record takes; written back after the records.
    KeptLines kept;
    // Every slot below it is in use (a cache of the table's getFree).
    mutable int freeHint = 0;
    friend bool operator==(const PlaceRecords&, const PlaceRecords&) = default;
};

// Every slot free at its reset values, no kept lines.
template <class Table>
void placeLine_reset(Table& r)
{
    recordTable_clear(r);
    keptLines_clear(r.kept);
}

// Allocates a table at its reset values; `what` names it in the message of
// a failure.
template <class Table>
std::unique_ptr<Table> placeLine_create(const char* what)
{
    auto r = module_allocate<Table>(what);
    placeLine_reset(*r);
    return r;
}

// A number as "%d" reads it (spaces or tabs, optional sign, digits), but only
// when nothing follows its digits.
std::optional<long long> placeLine_wholeNumber(std::string_view s);

// A "cell number=value" line (a line without "=" is all key): takes the
// lowest free slot, at its reset values, in use, at that cell, and answers
// it with the text after "=" in `value`. A line without "=", one whose key
// is not a whole number, or one that finds the table full, is kept instead
// (answer -1).
template <int Capacity, class Table>
int placeLine_takeCell(Table& r, std::string_view line, std::string_view& value)
{
    std::string_view key = line;
    value = {};
    // A line without "=" is no "number=value" line: kept as it stands.
    const bool split = text_splitKeyValue(line, key, value);
    const auto cell = split ? placeLine_wholeNumber(key) : std::nullopt;
    const int i = cell ? recordTable_getFree<Capacity>(r) : recordTable_none<Capacity>();
    if (i == recordTable_none<Capacity>()) {
        keptLines_add(r.kept, line);
        return -1;
    }
    recordTable_resetSpecific<Capacity>(r, i);
    recordTable_use(r, i).pos = coordinate_fromCellNumber(static_cast<long>(*cell));
    return i;
}

} // namespace quib
