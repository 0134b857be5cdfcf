#pragma once
// Tubes: the scenario's tunnels and the [Tubes] section. A tunnel is a start
// cell and a path of up to 100 direction steps (0 to 7, clockwise on screen
// from "up and right"; -1 for an entry not in use). The index of a tunnel is
// only its slot. Change `active` only through these operations: the
// free-slot search relies on it.
#include "document/Coordinate.h"
#include "document/PlaceLine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

struct Map;

inline constexpr int kTubeCapacity = 1000;
// Answer of tube_getFree for a full table.
inline constexpr int kTubeNone = kTubeCapacity + 1;
inline constexpr int kTubeSteps = 100;

using TubeDirections = std::array<std::int16_t, kTubeSteps>;

// 100 entries not in use.
constexpr TubeDirections tube_emptyDirections()
{
    TubeDirections d{};
    for (auto& e : d)
        e = -1;
    return d;
}

struct Tube {
    Coordinate start;
    std::int16_t active = 0;
    std::int16_t exitDirection = 0; // carried through from the file
    TubeDirections directions = tube_emptyDirections();
    // The end cell as the file gave it, written back while start and path
    // are unchanged (the file may disagree with its own path).
    std::optional<Coordinate> keptEnd;
    // Text of the line after the last direction read (numbers beyond the
    // 100th, or what did not parse), with its leading comma; written back.
    std::string keptTail;
    friend bool operator==(const Tube&, const Tube&) = default;
};

// Kept lines: those beyond the table's capacity or without a numeric key.
struct Tubes : PlaceRecords<Tube> {};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for tunnels" through crash when that fails.
std::unique_ptr<Tubes> tube_create();
void tube_reset(Tubes& r);
void tube_destroy(std::unique_ptr<Tubes>& r);
// One tunnel back to its reset values (not in use); ignores a slot outside
// the table.
void tube_resetSpecific(Tubes& r, int i);

// Lowest slot not in use; kTubeNone when every one is.
int tube_getFree(const Tubes& r);
std::int16_t tube_isActive(const Tubes& r, int i);
void tube_setActive(Tubes& r, int i, std::int16_t flag);
// Next slot above `after` that is in use (pass -1 to start); kTubeNone when
// there is none.
int tube_nextActive(const Tubes& r, int after);

// Getters answer (0, 0) / 0 for a slot outside the table; setters ignore it
// and, except tube_setExitDirection, mark the tunnel in use.
Coordinate tube_getStart(const Tubes& r, int i);
void tube_setStart(Tubes& r, int i, Coordinate start);
std::int16_t tube_getExitDirection(const Tubes& r, int i);
void tube_setExitDirection(Tubes& r, int i, std::int16_t direction);
// Entry k (0 to 99); -1 for a slot or entry outside the table.
std::int16_t tube_getDirection(const Tubes& r, int i, int k);
// Stores -1 for a negative direction, otherwise the direction modulo 8. An
// entry outside 0 to 99 changes nothing.
void tube_setDirection(Tubes& r, int i, int k, int direction);

// Cell step of a direction; (0, 0) for anything but 0 to 7.
Coordinate tube_dir2Pos(int direction);
// The cell after the first n entries (n = 0 gives the start, 100 the end);
// (0, 0) for a slot outside the table or n outside 0 to 100.
Coordinate tube_getTubePos(const Tubes& r, int i, int n);
// Lowest entry k whose cell before the step is `cell`; -1 when there is
// none. The end cell of a tunnel with n < 100 entries answers n.
int tube_getTubeSegment(const Tubes& r, int i, Coordinate cell);

// Inserts a segment at entry k. At the end of the path (entry k unused) the
// path grows by one step in the direction of the previous one (0 for the
// first). Elsewhere the step at k becomes two steps bending out by one cell
// with the same end. A tunnel whose 100 entries are all in use cannot grow:
// nothing changes and the answer is false.
bool tube_insertSegment(Tubes& r, int i, int k);
// Removes entry k; the later entries move down and the last becomes -1.
// The tunnel stays in use even when no entry is left.
void tube_deleteSegment(Tubes& r, int i, int k);
// Turns step k by one direction; an entry not in use has no step to turn
// and is left alone.
void tube_turnSegmentClockwise(Tubes& r, int i, int k);
void tube_turnSegmentCounterclockwise(Tubes& r, int i, int k);

// [Tubes]: one body line "key=start u,start v,exit direction,end u,end v,
// directions...".
void tube_readLine(Map& map, std::string_view line);
// Body of [Tubes]: every tunnel in use in slot order, numbered from 0, with
// all 100 entries; then the kept lines.
void tube_write(const Map& map, std::string& out);

} // namespace quib
