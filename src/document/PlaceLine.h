#pragma once
// Pieces of the body lines that the place tables (terrain objects, cell
// tags, waypoints, tunnels) share: whole numbers and the
// "cell number=value" lines.
#include "core/KeptLines.h"
#include "core/Text.h"
#include "document/Coordinate.h"
#include "document/RecordTable.h"

#include <optional>
#include <string_view>

namespace quib {

// A number as "%d" reads it (spaces or tabs, optional sign, digits), but only
// when nothing follows its digits.
std::optional<long long> placeLine_wholeNumber(std::string_view s);

// A "cell number=value" line (a line without "=" is all key): takes the
// lowest free slot, at its reset values, in use, at that cell, and answers
// it with the text after "=" in `value`. A line whose key is not a whole
// number, or one that finds the table full, is kept instead (answer -1).
template <int Capacity, class Table>
int placeLine_takeCell(Table& r, std::string_view line, std::string_view& value)
{
    std::string_view key = line;
    value = {};
    text_splitKeyValue(line, key, value);
    const auto cell = placeLine_wholeNumber(key);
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
