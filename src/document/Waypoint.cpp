/*
 * Gives the waypoint table its operations, the conversion between numbers and letter codes, and
 * the reading and writing of its section. Table access goes to the shared record-table helpers
 * with the capacity fixed at kCap. Reading turns a line into a number and a cell, and stores
 * beside them the text the writer would not reproduce by itself. Writing goes through writtenLine,
 * which uses that text while the number and position it was read with still hold. The reader calls
 * writtenLine too, to turn a replaced entry back into a line.
 */
#include "document/Waypoint.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/PlaceLine.h"

#include <algorithm>

namespace quib {

namespace {

constexpr int kCap = kWaypointCapacity;

} // namespace

std::unique_ptr<Waypoints> waypoint_create() { return placeLine_create<Waypoints>("waypoints"); }

void waypoint_reset(Waypoints& r) { placeLine_reset(r); }

void waypoint_destroy(std::unique_ptr<Waypoints>& r) { r.reset(); }

int waypoint_getFree(const Waypoints& r) { return recordTable_getFree<kCap>(r); }

std::int16_t waypoint_isActive(const Waypoints& r, int i) { return recordTable_isActive<kCap>(r, i); }

void waypoint_setActive(Waypoints& r, int i, std::int16_t flag)
{
    recordTable_setActive<kCap>(r, i, flag);
    // A deleted waypoint forgets the file's text.
    if (!flag && recordTable_inTable<kCap>(i) && static_cast<std::size_t>(i) < r.records.size())
    {
        r.records[static_cast<std::size_t>(i)].keptValue.reset();
        r.records[static_cast<std::size_t>(i)].keptKey.reset();
        r.records[static_cast<std::size_t>(i)].replacedLines.clear();
    }
}

Coordinate waypoint_getPos(const Waypoints& r, int i) { return recordTable_get<kCap>(r, i, &Waypoint::pos); }

void waypoint_setPos(Waypoints& r, int i, Coordinate pos) { recordTable_set<kCap>(r, i, &Waypoint::pos, pos); }

int waypoint_nextActive(const Waypoints& r, int after) { return recordTable_nextActive<kCap>(r, after); }

std::string waypoint_toLetterCode(int n)
{
    std::string code;
    if (n < 0)
        return code;
    // The digits run from 1 to 26 with no zero, so one is taken off before each remainder and
    // division. For 52, m starts at 53: 52 % 26 gives A, m becomes 2, 1 % 26 gives B, and the
    // reversal yields BA. The long long keeps n + 1 from overflowing at the largest int.
    for (long long m = static_cast<long long>(n) + 1; m > 0; m = (m - 1) / 26)
        code.push_back(static_cast<char>('A' + (m - 1) % 26));
    std::reverse(code.begin(), code.end());
    return code;
}

bool waypoint_isValidLetterCode(std::string_view code)
{
    if (code.size() > 2)
        return false;
    return std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

int waypoint_fromLetterCode(std::string_view code)
{
    if (code.empty() || !waypoint_isValidLetterCode(code))
        return -1;
    int v = 0;
    // A counts as 1 here, so BA is 2 * 26 + 1 = 53, and taking one off gives 52.
    for (char c : code)
        v = v * 26 + (c - 'A' + 1);
    return v - 1;
}

namespace {

// The line the writer writes for waypoint i.
std::string writtenLine(int i, const Waypoint& w)
{
    // Key and value are decided separately: moving a waypoint drops its old value text but keeps a
    // spelling such as "04".
    std::string line = w.keptKey && w.keptNumber == i ? *w.keptKey : std::to_string(i);
    line += '=';
    if (w.keptValue && w.keptPos == w.pos)
        line += *w.keptValue;
    else
        text_appendInt(line, coordinate_toCellNumber(w.pos));
    return line;
}

} // namespace

void waypoint_readLine(Map& map, std::string_view line)
{
    Waypoints& r = map_getWaypoints(map);
    std::string_view key = line, value;
    text_splitKeyValue(line, key, value);
    const auto number = placeLine_wholeNumber(key);
    if (!number || *number < 0 || *number >= kWaypointCapacity) {
        keptLines_add(r.kept, line);
        return;
    }
    // A missing or unreadable cell number leaves the reset cell.
    const auto cell = text_toLong(value);
    const int i = static_cast<int>(*number);
    const Coordinate pos = cell ? coordinate_fromCellNumber(static_cast<long>(*cell)) : Coordinate{};
    const std::string spelled = std::to_string(i);
    // A number read before, under any spelling: that line is kept to be
    // written before this one, which places the waypoint.
    if (waypoint_isActive(r, i)) {
        Waypoint& earlier = recordTable_use(r, i);
        if (earlier.replacedLines.empty() || earlier.replacedNumber != i)
            earlier.replacedLines.clear();
        // Must run before waypoint_setPos and the resets below, because the line is built from the
        // earlier entry's position and kept texts.
        earlier.replacedLines.push_back(writtenLine(i, earlier));
        earlier.replacedNumber = i;
    }
    waypoint_setPos(r, i, pos);
    Waypoint& w = recordTable_use(r, i);
    // Cleared first, so that texts of a replaced line do not stick to the new one.
    w.keptValue.reset();
    w.keptKey.reset();
    if (key != spelled) {
        w.keptKey = std::string(key);
        w.keptNumber = i;
    }
    if (!text_spellsInt(value, coordinate_toCellNumber(pos))) {
        w.keptValue = std::string(value);
        w.keptPos = pos;
    }
}

void waypoint_write(const Map& map, std::string& out)
{
    const Waypoints& r = map_getWaypoints(map);
    recordTable_forEachActive<kCap>(r, [&](int i, const Waypoint& w) {
        if (w.replacedNumber == i)
            for (const std::string& earlier : w.replacedLines)
                text_appendLine(out, earlier);
        text_appendLine(out, writtenLine(i, w));
    });
    keptLines_write(r.kept, out);
}

} // namespace quib
