#pragma once
// The selection and the clipboard as data, and the edits that paste and
// clear them.
//
// A selection is a rectangle of cells (u and v ranges, corners included) or
// one object. What it holds: every object whose cell (a tunnel: its start
// cell) lies in it, of the kinds shown, and the cells in it that hold
// overlay. Buildings that exist only as base nodes are not placed objects
// and are not selected.
//
// A clip is what Copy keeps: the selected objects with every property, at
// cells relative to the selection's first corner, in a map of their own.
// Owners are held by house name and tags by their ID texts, so that a clip
// can be pasted into another map (mapfile/ClipText.h gives it as text).
#include "document/Coordinate.h"
#include "document/Document.h"
#include "document/edit/Editor.h"
#include "document/view/Picking.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace quib {

struct Map;

// Cells first.u .. last.u by first.v .. last.v.
struct CellRect {
    Coordinate first;
    Coordinate last;
    friend bool operator==(const CellRect&, const CellRect&) = default;
};

// The rectangle with the two cells as opposite corners.
CellRect cellRect_between(Coordinate a, Coordinate b);
bool cellRect_contains(const CellRect& r, Coordinate c);
long long cellRect_cellCount(const CellRect& r);

struct Selection {
    std::optional<CellRect> cells;
    std::optional<Pick> object; // when no rectangle is selected
    bool empty() const { return !cells && !object; }
    friend bool operator==(const Selection&, const Selection&) = default;
};

// What a selection or a clip holds.
struct ClipCounts {
    long long cells = 0;
    // By ObjectKind (Structure .. Celltag).
    std::array<int, 9> objects{};
    int overlay = 0;
    int objectCount() const;
    bool empty() const { return objectCount() == 0 && overlay == 0; }
};

// "12 cells: 3 units, 1 building, 40 overlay cells"; a selection without a
// rectangle leaves out the cells ("1 unit"); "12 cells: nothing" when it
// holds nothing.
std::string clipCounts_describe(const ClipCounts& counts, bool withCells);

// What the selection holds now (objects of the kinds shown, overlay when it
// is shown). An object selection whose object is gone holds nothing.
ClipCounts selection_counts(const Map& map, const Selection& selection, const ShownKinds& shown);

struct Clip {
    // The size of the selection in cells (u by v).
    int width = 0;
    int height = 0;
    // The objects and the overlay cells, at cells relative to (0, 0).
    std::shared_ptr<const Map> content;
};

// Copies what the selection holds; an empty clip (no content) when it holds
// nothing.
Clip clip_copy(const Map& map, const Selection& selection, const ShownKinds& shown);
ClipCounts clip_counts(const Clip& clip);

namespace edit {

struct PasteResult {
    int placed = 0;       // objects and overlay cells
    int overlayCells = 0; // of them overlay cells
    int leftOut = 0;      // their tables were full, or the cell lies outside the map
};

// Places the clip with its first corner at `at`, as one step "Paste": each
// object in the first free slot of its table (a waypoint the lowest free
// number), with its owner found (or declared) by name and its tag by ID;
// the overlay cells over the map's. What does not fit is left out and
// counted. No step when nothing is placed.
PasteResult paste(Editor editor, const Clip& clip, Coordinate at);

// Deletes what the selection holds and clears its overlay cells, as one
// step named `text` ("Clear", or "Cut"). False (no step) when it holds
// nothing.
bool clearSelection(Editor editor, const Selection& selection, const ShownKinds& shown, std::string text = "Clear");

} // namespace edit

} // namespace quib
