#pragma once
// The layout of a settings section as a file gave it: which of the record's
// keys the section carried, in which order, with the lines no key takes
// between them. A record a file declared is written back with the keys it
// was read with, in their order, and a key it lacked only once the editing
// layer has changed that field; a record never read from a file (a new map)
// is written with every key in the writer's order.
#include "core/KeptLines.h"
#include "core/Text.h"

#include <array>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

struct ReadOrder {
    // The record was read from a file (whether or not the file had its
    // section).
    bool fromFile = false;
    // Bit per field: the section carried its key / the editing layer
    // changed the field.
    std::uint64_t read = 0;
    std::uint64_t set = 0;
    // The lines of the section in file order: a field (>= 0) or the kept
    // line ~k (k its index in the kept lines).
    std::vector<int> items;
    // Where each field read stands in `items`.
    std::vector<std::size_t> itemOf;
    friend bool operator==(const ReadOrder&, const ReadOrder&) = default;
};

inline std::uint64_t readOrder_bit(int field) { return std::uint64_t{1} << static_cast<unsigned>(field); }

inline bool readOrder_wasRead(const ReadOrder& o, int field) { return (o.read & readOrder_bit(field)) != 0; }

// A line of `field` was read; the caller then reads its value. For a
// repeated key the earlier line stays where it stood as a kept line, with
// the text `earlierLine()` gives (the line as the field writes it now, which
// is the line as read), and the field takes the new line's place: the last
// line's value stands, as it is read over the earlier one, and every line
// is written back.
template <typename EarlierLine>
void readOrder_readField(ReadOrder& o, KeptLines& kept, int field, EarlierLine&& earlierLine)
{
    const auto f = static_cast<std::size_t>(field);
    if (o.itemOf.size() <= f)
        o.itemOf.resize(f + 1);
    if (readOrder_wasRead(o, field)) {
        o.items[o.itemOf[f]] = ~static_cast<int>(kept.lines.size());
        keptLines_add(kept, earlierLine());
    }
    o.read |= readOrder_bit(field);
    o.itemOf[f] = o.items.size();
    o.items.push_back(field);
}

// A line no field takes: kept, in its place.
inline void readOrder_keepLine(ReadOrder& o, KeptLines& kept, std::string_view line)
{
    o.items.push_back(~static_cast<int>(kept.lines.size()));
    keptLines_add(kept, line);
}

inline void readOrder_markSet(ReadOrder& o, int field) { o.set |= readOrder_bit(field); }

// Writes the section body: for a record never read from a file every field
// of `writeOrder` and then the kept lines; otherwise the lines as read, then
// the fields set since that the file lacked, in `writeOrder`. `writeField`
// appends one field's whole line.
template <typename Range, typename WriteField>
void readOrder_write(const ReadOrder& o, const KeptLines& kept, const Range& writeOrder, std::string& out,
                     WriteField&& writeField)
{
    if (!o.fromFile) {
        for (const auto f : writeOrder)
            writeField(static_cast<int>(f), out);
        keptLines_write(kept, out);
        return;
    }
    for (const int item : o.items) {
        if (item >= 0) {
            writeField(item, out);
            continue;
        }
        const auto k = static_cast<std::size_t>(~item);
        if (k < kept.lines.size()) {
            out.append(kept.lines[k]);
            out.append("\r\n");
        }
    }
    for (const auto f : writeOrder) {
        const int field = static_cast<int>(f);
        if ((o.set & readOrder_bit(field)) && !readOrder_wasRead(o, field))
            writeField(field, out);
    }
}

// The same for a record whose fields 0 .. Count-1 are written in that
// order, one line each: `lineOf(field)` gives the line without its end.
template <int Count, typename LineOf>
void readOrder_writeInRecordOrder(const ReadOrder& o, const KeptLines& kept, std::string& out, LineOf&& lineOf)
{
    static constexpr auto kOrder = [] {
        std::array<int, Count> a{};
        for (int i = 0; i < Count; ++i)
            a[static_cast<std::size_t>(i)] = i;
        return a;
    }();
    readOrder_write(o, kept, kOrder, out, [&](int field, std::string& line) { text_appendLine(line, lineOf(field)); });
}

// Reads one body line of a section whose keys are `keys` (field i is keys[i]):
// a line of a known key is placed with readOrder_readField and its value
// handed to `take(i, value)`; any other line is kept in its place.
// `lineText(i)` gives field i's line as it would be written now.
template <typename Keys, typename LineText, typename Take>
void readOrder_readKeyedLine(ReadOrder& o, KeptLines& kept, const Keys& keys, std::string_view line,
                             LineText&& lineText, Take&& take)
{
    std::string_view key, value;
    if (text_splitKeyValue(line, key, value)) {
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            if (key != keys[i])
                continue;
            readOrder_readField(o, kept, static_cast<int>(i), [&] { return lineText(i); });
            take(i, value);
            return;
        }
    }
    readOrder_keepLine(o, kept, line);
}

} // namespace quib
