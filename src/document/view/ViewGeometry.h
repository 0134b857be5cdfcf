#pragma once
// Cells and pixels of the isometric view. A cell is a diamond 48 pixels wide
// and 24 high (at scale 1); cell (u, v) has its centre at
// ((u - v) * 24, (u + v) * 12) from the centre of cell (0, 0): +u goes right
// and down, +v left and down. The view shows the map from a scroll position
// (sx, sy): one horizontal unit is one cell width, one vertical unit one
// cell height. Everything here is parameterised by the scale, which the
// editor keeps at 1 for now.
//
// The zoom magnifies the frame: at zoom z the window pixel (x, y) shows the
// frame pixel (floor(x / z), floor(y / z)). Every function below that takes
// or answers window pixels honours it; the conversion is done on whole
// percents (x * 100 / percent, rounded down) so that no pixel is misassigned.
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
    // The view's zoom (0.25 .. 4): window pixels per frame pixel. Set it
    // with view_setZoom, which also recomputes the ranges.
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
// The position a new or opened map starts at: the top-left of the visible
// area (LocalSize) the file gave, else the map's top-left.
void view_scrollHome(ViewState& view, const Map& map);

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

// The zoom as whole percents (25 .. 400).
inline constexpr int kZoomMinPercent = 25, kZoomMaxPercent = 400;
int view_zoomPercent(const ViewState& view);
// A window pixel length in frame pixels (rounded down) and back.
std::int32_t view_toFrame(const ViewState& view, std::int32_t windowPixels);
std::int32_t view_toWindow(const ViewState& view, std::int32_t framePixels);

// Sliding: the mouse went from cell `from` to cell `to`; the view moves
// with it. Answers the cell under `pixel` after the move.
Coordinate view_slide(ViewState& view, const Map& map, Coordinate from, Coordinate to, std::int32_t pixelX, std::int32_t pixelY);

// True when `cell` lies in the footprint of an object at `pos` whose type is
// w cells wide (along v) and h cells high (along u).
constexpr bool view_inFootprint(Coordinate pos, int w, int h, Coordinate cell)
{
    return pos.u <= cell.u && cell.u < pos.u + h && pos.v <= cell.v && cell.v < pos.v + w;
}

// The zoom steps of Zoom in / Zoom out: 25, 50, 100, 200 and 400 percent
// (each a power of two, so a frame pixel is a whole number of window pixels
// or the other way round). The next step up or down from `percent`, or
// `percent` itself at the end.
int view_zoomStep(int percent, int direction);
// Sets the zoom (clamped to 25 .. 400 percent) and recomputes the ranges
// and page sizes; the scroll position stays (within the new ranges).
void view_setZoom(ViewState& view, const Map& map, int percent);
// Sets the zoom so that the map cell under the window pixel (x, y) stays
// under it as far as the scroll grid allows: of the scroll positions within
// the ranges, the nearest to keeping the very frame point under the pixel
// among those that keep its cell, else the nearest.
void view_zoomAt(ViewState& view, const Map& map, int percent, std::int32_t x, std::int32_t y);

// The frame the renderer draws for a view: the same scroll position over
// width / zoom x height / zoom frame pixels (rounded up), at zoom 1, with
// the page sizes of that frame. At zoom 1 it is the view itself.
ViewState view_frameView(const ViewState& view);

// The map's whole Size as frame pixels measured from the view origin at
// scroll position (0, 0): 0 .. width * 48, 0 .. height * 24 (at scale 1).
ViewRect view_mapRect(const ViewState& view, const Map& map);
// True when the centre of `cell` lies within that rectangle: the cell is
// on the map.
bool view_onMap(const ViewState& view, const Map& map, Coordinate cell);
// The part of that rectangle the view shows now.
ViewRect view_shownRect(const ViewState& view);
// The cell under a point of the map's rectangle (frame pixels as above).
Coordinate view_cellAtMapPoint(const ViewState& view, const Map& map, std::int32_t x, std::int32_t y);
// Scrolls so that the centre of `cell` comes as near to the middle of the
// window as the scroll grid and the ranges allow.
void view_centreOn(ViewState& view, const Map& map, Coordinate cell);

} // namespace quib
