#pragma once
// The comparison of two maps in the editor's own terms: records matched by
// what they are (placed objects by type, position and fields, cell records
// by cell, scripting records by ID, houses by name), not by their place in
// the file's lists, so that a save that renumbers a list is no change. The
// result is a list of changes as data; one formatter prints it for
// `quib-tool diff`, another gives the canonical text of one map for git.
#include <string>
#include <vector>

namespace quib {

struct Map;

namespace diff {

// The kinds of changes, in the order they are printed.
enum class Kind : unsigned char {
    Settings,
    House,
    Structure,
    Unit,
    Infantry,
    Aircraft,
    Terrain,
    Waypoint,
    Celltag,
    Tunnel,
    Trigger,
    Event,
    Action,
    Teamtype,
    Scripttype,
    ScriptLine,
    Taskforce,
    TaskforceLine,
    AITrigger,
    Variable,
    Overlay,
    Tiles,
    Preview,
    Unknown,
};
inline constexpr int kKindCount = 24;

// "settings", "unit", "team type" ...
const char* kindName(Kind kind);

enum class Op : unsigned char { Add, Remove, Change };

// One change: `identity` names the record as a map maker knows it ("unit
// QUTANK at 50,60", "[Basic]", "trigger 0100000A", an overlay cell "12,4",
// an unknown section "[Name]"); `field` is empty for an added or removed
// record. Values are texts that mean the same in both maps (houses by name,
// references by ID); an added record's `newValue` describes it. An unknown
// section's values are its whole text before and after.
struct MapChange {
    Kind kind = Kind::Settings;
    Op op = Op::Change;
    std::string identity;
    std::string field;
    std::string oldValue;
    std::string newValue;
};

// Every change that turns `before` into `after`, grouped by kind.
std::vector<MapChange> diff_maps(const Map& before, const Map& after);

// The lines `quib-tool diff` prints: one per change, the overlay and tile
// cells summed up per pack, unknown sections as a unified diff of their
// lines; "no changes" for an empty list.
std::string diff_format(const std::vector<MapChange>& changes);
// One count per kind that has changes ("units: 3"), "no changes" for none.
std::string diff_formatStat(const std::vector<MapChange>& changes);

// The canonical text of one map: one record per line, sorted, the packs as
// lists of cells, unknown sections as read. Two maps that are the same map
// give the same text, and a change shows as a change of its lines.
std::string diff_canonicalText(const Map& map);

} // namespace diff
} // namespace quib
