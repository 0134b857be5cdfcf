#include "document/Waypoint.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/ModuleAlloc.h"

#include <algorithm>

namespace quib {

namespace {

bool inTable(int i) { return i >= 0 && i < kWaypointCapacity; }

// A number as "%d" reads it, but only when nothing follows its digits.
std::optional<long long> wholeNumber(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const std::size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    if (i == digits || i != s.size())
        return std::nullopt;
    return text_toLong(s);
}

} // namespace

std::unique_ptr<Waypoints> waypoint_create()
{
    auto r = module_allocate<Waypoints>("waypoints");
    waypoint_reset(*r);
    return r;
}

void waypoint_reset(Waypoints& r)
{
    r.records.assign(kWaypointCapacity, Waypoint{});
    keptLines_clear(r.kept);
    r.freeHint = 0;
}

void waypoint_destroy(std::unique_ptr<Waypoints>& r) { r.reset(); }

int waypoint_getFree(const Waypoints& r)
{
    for (int i = r.freeHint; i < kWaypointCapacity; ++i) {
        if (!r.records[i].active) {
            r.freeHint = i;
            return i;
        }
    }
    r.freeHint = kWaypointCapacity;
    return kWaypointNone;
}

std::int16_t waypoint_isActive(const Waypoints& r, int i) { return inTable(i) ? r.records[i].active : 0; }

void waypoint_setActive(Waypoints& r, int i, std::int16_t flag)
{
    if (!inTable(i))
        return;
    r.records[i].active = flag;
    if (!flag) {
        r.records[i].keptValue.reset();
        r.freeHint = std::min(r.freeHint, i);
    }
}

Coordinate waypoint_getPos(const Waypoints& r, int i) { return inTable(i) ? r.records[i].pos : Coordinate{}; }

void waypoint_setPos(Waypoints& r, int i, Coordinate pos)
{
    if (!inTable(i))
        return;
    r.records[i].active = 1;
    r.records[i].pos = pos;
}

int waypoint_nextActive(const Waypoints& r, int after)
{
    for (int i = std::max(after + 1, 0); i < kWaypointCapacity; ++i)
        if (r.records[i].active)
            return i;
    return kWaypointNone;
}

std::string waypoint_toLetterCode(int n)
{
    std::string code;
    if (n < 0)
        return code;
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
    for (char c : code)
        v = v * 26 + (c - 'A' + 1);
    return v - 1;
}

void waypoint_readLine(Map& map, std::string_view line)
{
    Waypoints& r = map_getWaypoints(map);
    std::string_view key = line, value;
    const bool hasValue = text_splitKeyValue(line, key, value);
    const auto number = wholeNumber(key);
    if (!number || *number < 0 || *number >= kWaypointCapacity) {
        keptLines_add(r.kept, line);
        return;
    }
    // A missing or unreadable cell number leaves the reset cell.
    const auto cell = hasValue ? text_toLong(value) : std::nullopt;
    const int i = static_cast<int>(*number);
    const Coordinate pos = cell ? coordinate_fromCellNumber(static_cast<long>(*cell)) : Coordinate{};
    waypoint_setPos(r, i, pos);
    Waypoint& w = r.records[i];
    w.keptValue.reset();
    if (value != std::to_string(coordinate_toCellNumber(pos))) {
        w.keptValue = std::string(value);
        w.keptPos = pos;
    }
}

void waypoint_write(const Map& map, std::string& out)
{
    const Waypoints& r = map_getWaypoints(map);
    for (int i = waypoint_nextActive(r, -1); i != kWaypointNone; i = waypoint_nextActive(r, i)) {
        const Waypoint& w = r.records[i];
        if (w.keptValue && w.keptPos == w.pos)
            text_appendLine(out, std::to_string(i) + "=" + *w.keptValue);
        else
            text_appendLine(out, text_format("%d=%ld", i, coordinate_toCellNumber(w.pos)));
    }
    keptLines_write(r.kept, out);
}

} // namespace quib
