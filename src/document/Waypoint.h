#pragma once
// Waypoints: the scenario's numbered waypoints, the [Waypoints] section, and
// the letter code by which trigger actions and team types name a waypoint.
//
// A waypoint's index is its number (0 to 701, the range of the one- and
// two-letter codes). Change `active` only through these operations: the
// free-slot search relies on it.
#include "document/Coordinate.h"
#include "document/PlaceLine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

struct Map;

inline constexpr int kWaypointCapacity = 702;
// Answer of waypoint_getFree for a full table, and "no waypoint".
inline constexpr int kWaypointNone = kWaypointCapacity + 1;

struct Waypoint {
    std::int16_t active = 0;
    Coordinate pos;
    // The file's text after "=" when it is not just the cell number (a
    // comment after it, or no number at all); written back while the
    // waypoint stays at keptPos. Forgotten when the waypoint is deleted.
    std::optional<std::string> keptValue;
    Coordinate keptPos;
    // The waypoint number's text as read when it is not how the writer
    // writes the number ("04", " 4"); written back while the waypoint keeps
    // the number keptNumber. Forgotten when the waypoint is deleted.
    std::optional<std::string> keptKey;
    int keptNumber = 0;
    // Earlier lines of the file for the same number under another spelling
    // ("00=…" before "0=…"): the last line gives the waypoint, the earlier
    // ones are written back before it (as the writer writes them), so that
    // no key vanishes and a second read ends the same. Written while the
    // waypoint keeps the number replacedNumber; forgotten when it is
    // deleted.
    std::vector<std::string> replacedLines;
    int replacedNumber = 0;
    friend bool operator==(const Waypoint&, const Waypoint&) = default;
};

// Kept lines: those that name no waypoint the table can hold, or that do
// not parse.
struct Waypoints : PlaceRecords<Waypoint> {};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for waypoints" through crash when that fails.
std::unique_ptr<Waypoints> waypoint_create();
void waypoint_reset(Waypoints& r);
void waypoint_destroy(std::unique_ptr<Waypoints>& r);

// Lowest number not in use; kWaypointNone when every one is.
int waypoint_getFree(const Waypoints& r);
// 0 for a number outside the table.
std::int16_t waypoint_isActive(const Waypoints& r, int i);
void waypoint_setActive(Waypoints& r, int i, std::int16_t flag);
// (0, 0) for a number outside the table.
Coordinate waypoint_getPos(const Waypoints& r, int i);
// Also marks the waypoint in use.
void waypoint_setPos(Waypoints& r, int i, Coordinate pos);
// Next number above `after` that is in use (pass -1 to start);
// kWaypointNone when there is none.
int waypoint_nextActive(const Waypoints& r, int after);

// Letter code of a waypoint, bijective base 26: A to Z are 0 to 25, AA is
// 26, AZ 51, BA 52 ... ZZ 701 (numbers above continue with three letters).
// A negative number (none) gives the empty code.
std::string waypoint_toLetterCode(int n);
// True for the empty code and for one or two upper-case letters; false for
// anything else, which callers keep as raw text.
bool waypoint_isValidLetterCode(std::string_view code);
// Number of a code; -1 for the empty code (none) and for an invalid one
// (check waypoint_isValidLetterCode first to tell them apart). Never
// reports anything.
int waypoint_fromLetterCode(std::string_view code);

// [Waypoints]: one body line "number=cell number".
void waypoint_readLine(Map& map, std::string_view line);
// Body of [Waypoints]: every waypoint in use in increasing number, then the
// kept lines.
void waypoint_write(const Map& map, std::string& out);

} // namespace quib
