#pragma once
// What the comparison and the merge share: each kind of record seen as a
// list of records with an identity and one text per column, how two such
// lists are matched, and how the merge reaches a record of the kind in the
// map it builds (find, create, remove).
#include "document/diff/MapDiff.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quib {

struct Map;

namespace diff::detail {

// A slot and, for events, actions and lines, the position in it.
struct Place {
    int slot = 0;
    int sub = 0;
};

struct Column {
    std::string name;
    std::function<std::string(const Map&, Place)> get;
    // Stores the column of `from`'s record in `to`'s record; false when the
    // value cannot be stored there.
    std::function<bool(const Map& from, Place, Map& to, Place)> copy;
};

struct Record {
    Place place;
    // The identity the records of two maps are matched by (for placed
    // objects: the type, which the matching completes with the position).
    std::string key;
    std::string label;
    // The label of an added record (a placed object names its house too).
    std::string addLabel;
    std::vector<std::string> values; // one per column
};

struct KindDef {
    Kind kind = Kind::Settings;
    std::vector<Column> columns;
    // Placed objects: matched by type, position and fields, not by a key.
    bool matchedAsObjects = false;
    int positionColumn = -1;
    std::function<std::vector<Record>(const Map&)> records;
    // The merge: where a record of another map is in `to`, making a new one
    // there for it (its identity only: the columns are copied afterwards),
    // and removing one.
    std::function<std::optional<Place>(const Map& to, const Record& record)> find;
    std::function<std::optional<Place>(Map& to, const Map& from, const Record& record)> create;
    std::function<void(Map& to, Place)> remove;
};

// The record kinds, parents before their events, actions and lines.
const std::vector<KindDef>& kindDefs();

// For each record of `a` the index of its match in `b` (-1: none), and the
// reverse.
struct Matching {
    std::vector<int> aToB;
    std::vector<int> bToA;
};
Matching match(const KindDef& def, const std::vector<Record>& a, const std::vector<Record>& b);

// An unknown section: its header line and its body lines, without line ends.
struct KeptSection {
    std::string name;
    std::string header;
    std::vector<std::string> lines;
};
std::vector<KeptSection> keptSections(const Map& map);
std::string sectionText(const KeptSection& section);

// The map as the writer writes it, without the packs (they are compared
// decoded).
std::string writtenText(const Map& map);
// The sections of such a text, each as its lines sorted, with the numbers
// that key list lines dropped (a renumbered list is the same list).
std::map<std::string, std::vector<std::string>> writtenSections(const std::string& text);
std::map<std::string, std::vector<std::string>> writtenSections(const Map& map);

// An overlay cell (by its index in the layers) as its type times 256 plus
// its data, and the cell it is.
unsigned overlayAt(const Map& map, std::size_t cell);
std::string overlayCellName(std::size_t cell);

// The tile pack's cells, sorted by cell; nothing when the pack does not
// decode.
struct TileCell {
    long long cell = 0; // v * 65536 + u
    unsigned long long value = 0;
};
std::optional<std::vector<TileCell>> tileCells(const Map& map);
std::string tileCellName(long long cell);

} // namespace diff::detail
} // namespace quib
