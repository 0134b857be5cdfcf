#pragma once
// Cells and pixels of the isometric view. A cell is a diamond 48 pixels wide
// and 24 high (at scale 1); cell (u, v) has its centre at
// ((u - v) * 24, (u + v) * 12) from the centre of cell (0, 0): +u goes right
// and down, +v left and down. The view shows the map from a scroll position
// (sx, sy): one horizontal unit is one cell width, one vertical unit one
// cell height. Everything here is parameterised by the scale, which the
// editor keeps at 1 for now.
#include "document/Coordinate.h"

#include <cstdint>

namespace quib {

struct Map;

// Division rounding toward negative infinity.
constexpr std::int32_t view_floorDiv(std::int32_t a, std::int32_t b)
{
    const std::int32_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

inline Coordinate coordinate_add(Coordinate a, Coordinate b) { return {a.u + b.u, a.v + b.v}; }
inline Coordinate coordinate_sub(Coordinate a, Coordinate b) { return {a.u - b.u, a.v - b.v}; }

// Pixel of a cell's centre relative to the centre of cell (0, 0).
inline std::int32_t coordinate_getX(Coordinate c, int scale = 1) { return (c.u - c.v) * 24 * scale; }
inline std::int32_t coordinate_getY(Coordinate c, int scale = 1) { return (c.u + c.v) * 12 * scale; }

// The cell that holds the pixel (x, y) measured from the top corner of cell
// (0, 0)'s diamond: every pixel belongs to exactly one cell.
inline Coordinate coordinate_fromPixel(std::int32_t x, std::int32_t y, int scale = 1)
{
    const std::int32_t h = view_floorDiv(x, 2);
    return {view_floorDiv(h + y, 24 * scale), view_floorDiv(y - h, 24 * scale)};
}

// The view: window size, scroll position and what the scroll bars allow.
struct ViewState {
    int scale = 1;
    // The view's zoom (0.25 .. 4): window pixels per frame pixel.
    double zoom = 1.0;
    std::int32_t width = 0, height = 0;     // window pixels; 0 until the first size change
    std::int32_t horzTiles = 0, vertTiles = 0; // whole cells across and down: the page sizes
    std::int32_t sx = 0, sy = 0;             // scroll positions
    std::int32_t maxX = 0, maxY = 0;         // scroll ranges are 0 .. max

    std::int32_t cellWidth() const { return 48 * scale; }
    std::int32_t cellHeight() const { return 24 * scale; }
};

// Takes a new window size; a size of 0 in either direction (a minimised
// window) changes nothing.
void view_setSize(ViewState& view, const Map& map, std::int32_t width, std::int32_t height);
// Recomputes the scroll ranges and page sizes for the map's Size (after a
// load, a new map or a size change) and keeps the positions within them. A
// map smaller than the view cannot scroll: its range is 0 to 0.
void view_updateRanges(ViewState& view, const Map& map);

enum class ScrollRequest { LineBack, LineForward, PageBack, PageForward, ToStart, ToEnd };
enum class ScrollAxis { Horizontal, Vertical };
// Carries out a scroll bar request; the position stays within its range.
void view_scroll(ViewState& view, ScrollAxis axis, ScrollRequest request);
// Sets a position, clamped to its range.
void view_setScroll(ViewState& view, std::int32_t sx, std::int32_t sy);

// The map cell whose centre is the window pixel (x, y) (exact only on
// centres), and the cell under the window pixel (x, y) for any pixel.
Coordinate view_local2Global(const ViewState& view, const Map& map, std::int32_t x, std::int32_t y);
Coordinate view_cellAt(const ViewState& view, const Map& map, std::int32_t x, std::int32_t y);
// The cell relative to the view origin; its getX/getY are the window pixel
// of the cell's centre.
Coordinate view_global2Local(const ViewState& view, const Map& map, Coordinate cell);

struct ViewPoint {
    std::int32_t x = 0, y = 0;
    friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};
// Window pixel of a cell's centre.
ViewPoint view_cellCentre(const ViewState& view, const Map& map, Coordinate cell);

// The visible area (the map's LocalSize) in window pixels.
struct ViewRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};
ViewRect view_localSizeRect(const ViewState& view, const Map& map);

// Sliding: the mouse went from cell `from` to cell `to`; the view moves
// with it. Answers the cell under `pixel` after the move.
Coordinate view_slide(ViewState& view, const Map& map, Coordinate from, Coordinate to, std::int32_t pixelX, std::int32_t pixelY);

// True when `cell` lies in the footprint of an object at `pos` whose type is
// w cells wide (along v) and h cells high (along u).
constexpr bool view_inFootprint(Coordinate pos, int w, int h, Coordinate cell)
{
    return pos.u <= cell.u && cell.u < pos.u + h && pos.v <= cell.v && cell.v < pos.v + w;
}

} // namespace quib
