#pragma once
// MapCheck: a read-only look over a loaded document for the problems a map
// maker can act on: references that name nothing (tags, linked triggers,
// team types' scripts and task forces, team types and triggers named by
// trigger actions, waypoints), objects and cell tags outside the map, IDs
// given to more than one record, tables so full that lines were kept
// as read beyond them, object lines kept as read because they do not
// match their pattern as far as the object's cell, and the conflicts a merge
// listed in [QuibMergeConflicts].
//
// Each finding names the section and key under which the editor writes the
// thing at fault: objects by their number in a saved file (units, infantry
// and aircraft from 0, structures from 1000001), terrain objects and cell
// tags by their cell number, team types, script types and task forces by
// their ID section, triggers by their ID. Events and actions are counted
// from 1 in the messages.
//
// Not findings: type names the type database does not know (it is often
// incomplete), and houses that objects name without [Houses] declaring them
// (multiplayer maps do that).
#include "document/Coordinate.h"
#include "document/RecordKind.h"

#include <optional>
#include <string>
#include <vector>

namespace quib {

struct Map;

struct Finding {
    std::string section;
    std::string key;
    std::string message;
    // Where the editor can show the thing at fault: the cell of an object,
    // cell tag or base node, and the scripting record (its table index).
    std::optional<Coordinate> cell;
    std::optional<RecordKind> record; // Trigger, Teamtype, Scripttype or Taskforce
    int index = -1;
};

// The map is a rectangle on the screen. Its top-left corner is the cell
// (0, width); one column to the right is the cell step (+1, -1), one row
// down the step (+1, +1). So cell (u, v) stands in column
// (u - v + width) / 2 and row (u + v - width) / 2, halves included, and lies
// on the map when those are within the Size rectangle (edges included).
struct MapRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The [Map] Size rectangle objects are checked against; nothing when the
// document has none that can be used (missing, not four numbers, empty).
std::optional<MapRect> mapCheck_sizeRect(const Map& map);
bool mapCheck_insideMap(Coordinate c, const MapRect& r);

// Every finding, in the order of the sections in a saved file.
std::vector<Finding> mapCheck_findings(const Map& map);

// How many script lines name waypoint `waypoint`: trigger actions that use
// it and team types that start from it (the lines whose waypoint finding
// the check gives once the waypoint is gone).
int mapCheck_waypointReferences(const Map& map, int waypoint);

// "[Section] key: message".
std::string mapCheck_formatFinding(const Finding& f);

} // namespace quib
