/*
 * Converts between window pixels, frame pixels and map cells of an isometric view, and keeps its
 * zoom and scroll position within range. A window pixel becomes a frame pixel in view_toFrame,
 * then a cell in frameCell, which adds the scroll position and the map's top-left cell;
 * view_cellCentre takes the same path backwards. The functions share nothing but the ViewState
 * passed in. Scroll changes go through view_setScroll, which clamps to the ranges
 * view_updateRanges last computed, so a window size must be set before a scroll position can hold.
 */
#include "document/view/ViewGeometry.h"
#include "document/Aircraft.h"
#include "document/Celltags.h"
#include "document/House.h"
#include "document/Infantry.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/Structure.h"
#include "document/Terrain.h"
#include "document/Triggers.h"
#include "document/Tube.h"
#include "document/Unit.h"
#include "document/Waypoint.h"
#include "document/MapPack.h"

#include "document/Map.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace quib {

void view_setSize(ViewState& view, const Map& map, std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0)
        return;
    view.width = width;
    view.height = height;
    view_updateRanges(view, map);
}

void view_updateRanges(ViewState& view, const Map& map)
{
    if (view.width <= 0 || view.height <= 0)
        return;
    const std::int32_t w = mapPack_getSizeWidth(*map.mapPack);
    const std::int32_t h = mapPack_getSizeHeight(*map.mapPack);
    // Whole cells across and down the window at its zoom.
    const std::int64_t z = view_zoomPercent(view);
    // Multiplying before dividing, in 64 bits, keeps the count exact: 800 pixels at 200 percent
    // give 80000 / (48 * 200) = 8 whole cells.
    view.horzTiles = static_cast<std::int32_t>(std::int64_t{view.width} * 100 / (std::int64_t{view.cellWidth()} * z));
    view.vertTiles = static_cast<std::int32_t>(std::int64_t{view.height} * 100 / (std::int64_t{view.cellHeight()} * z));
    // The extra 1 leaves room for the cell cut by the window's edge: a map 50 wide with 16 whole
    // cells shown scrolls to 33. std::max keeps the range from going below 0, which std::clamp in
    // view_setScroll depends on.
    view.maxX = std::max(0, w - view.horzTiles - 1);
    view.maxY = std::max(0, h - view.vertTiles - 1);
    // The old position may lie outside the new ranges, so it is clamped again.
    view_setScroll(view, view.sx, view.sy);
}

void view_setScroll(ViewState& view, std::int32_t sx, std::int32_t sy)
{
    view.sx = std::clamp(sx, 0, view.maxX);
    view.sy = std::clamp(sy, 0, view.maxY);
}

// Call it after the ranges are computed: while maxX and maxY are still 0, the clamp turns the
// start position into (0, 0).
void view_scrollHome(ViewState& view, const Map& map)
{
    const MapPack& p = *map.mapPack;
    if (p.localSizeRead)
        view_setScroll(view, mapPack_getLocalSizeX(p), mapPack_getLocalSizeY(p));
    else
        view_setScroll(view, 0, 0);
}

// The new position is worked out without checks, so a page back from 3 may go negative;
// view_setScroll brings it back into range. The other axis is passed on unchanged.
void view_scroll(ViewState& view, ScrollAxis axis, ScrollRequest request)
{
    const bool horz = axis == ScrollAxis::Horizontal;
    const std::int32_t pos = horz ? view.sx : view.sy;
    const std::int32_t page = horz ? view.horzTiles : view.vertTiles;
    const std::int32_t end = horz ? view.maxX : view.maxY;
    std::int32_t next = pos;
    switch (request) {
    case ScrollRequest::LineBack: next = pos - 1; break;
    case ScrollRequest::LineForward: next = pos + 1; break;
    case ScrollRequest::PageBack: next = pos - page; break;
    case ScrollRequest::PageForward: next = pos + page; break;
    case ScrollRequest::ToStart: next = 0; break;
    case ScrollRequest::ToEnd: next = end; break;
    }
    if (horz)
        view_setScroll(view, next, view.sy);
    else
        view_setScroll(view, view.sx, next);
}

namespace {
// The scroll position as a cell offset. For sx = 3, sy = 5 it is (8, 2), whose centre lies at x =
// 6 * 24 = 144 = 3 cell widths and y = 10 * 12 = 120 = 5 cell heights.
Coordinate scrollCell(const ViewState& view) { return {view.sx + view.sy, view.sy - view.sx}; }

std::int64_t floorDiv64(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The map cell whose diamond holds the frame pixel (x, y) measured from the
// top corner of the view origin's diamond.
Coordinate frameCell(const ViewState& view, const Map& map, std::int32_t x, std::int32_t y)
{
    return coordinate_add(coordinate_add(coordinate_fromPixel(x, y, view.scale), scrollCell(view)), map_getTopLeft(map));
}
} // namespace

int view_zoomPercent(const ViewState& view)
{
    const double percent = view.zoom * 100.0;
    // Written as a negated comparison because every comparison with NaN is false. NaN, zero and
    // negative zooms become 100, and a small positive one becomes 25, so callers can divide by the
    // result.
    if (!(percent >= kZoomMinPercent)) // NaN too
        return percent > 0 ? kZoomMinPercent : 100;
    return percent >= kZoomMaxPercent ? kZoomMaxPercent : static_cast<int>(std::lround(percent));
}

// Rounding down matters left of and above the origin: at 200 percent pixel -1 gives frame pixel
// -1, where plain division would give 0 and make frame pixel 0 too wide.
std::int32_t view_toFrame(const ViewState& view, std::int32_t windowPixels)
{
    return static_cast<std::int32_t>(floorDiv64(std::int64_t{windowPixels} * 100, view_zoomPercent(view)));
}

std::int32_t view_toWindow(const ViewState& view, std::int32_t framePixels)
{
    return static_cast<std::int32_t>(floorDiv64(std::int64_t{framePixels} * view_zoomPercent(view), 100));
}

// Lacks the half-cell shift of view_cellAt, so at zoom 1 the pixel just above a cell's centre
// already answers a neighbour. Use view_cellAt for mouse positions.
Coordinate view_local2Global(const ViewState& view, const Map& map, std::int32_t x, std::int32_t y)
{
    return frameCell(view, map, view_toFrame(view, x), view_toFrame(view, y));
}

Coordinate view_cellAt(const ViewState& view, const Map& map, std::int32_t x, std::int32_t y)
{
    // The projection gives centres; the pixel is measured from the top corner.
    return frameCell(view, map, view_toFrame(view, x), view_toFrame(view, y) + view.cellHeight() / 2);
}

Coordinate view_global2Local(const ViewState& view, const Map& map, Coordinate cell)
{
    return coordinate_sub(coordinate_sub(cell, scrollCell(view)), map_getTopLeft(map));
}

ViewPoint view_cellCentre(const ViewState& view, const Map& map, Coordinate cell)
{
    const Coordinate local = view_global2Local(view, map, cell);
    return {view_toWindow(view, coordinate_getX(local, view.scale)), view_toWindow(view, coordinate_getY(local, view.scale))};
}

ViewRect view_localSizeRect(const ViewState& view, const Map& map)
{
    // In frame pixels, then in window pixels.
    const Coordinate local = view_global2Local(view, map, map_getTopLeft(map));
    // The map's top-left cell relative to the view origin is the scroll offset negated, so ox is
    // -sx cell widths. With sx = 3 and a LocalSize x of 2, left is 96 - 144 = -48.
    const std::int32_t ox = coordinate_getX(local, view.scale), oy = coordinate_getY(local, view.scale);
    const MapPack& p = *map.mapPack;
    const std::int32_t left = mapPack_getLocalSizeX(p) * view.cellWidth() + ox;
    const std::int32_t top = mapPack_getLocalSizeY(p) * view.cellHeight() + oy;
    const std::int32_t right = left + mapPack_getLocalSizeWidth(p) * view.cellWidth();
    const std::int32_t bottom = top + mapPack_getLocalSizeHeight(p) * view.cellHeight();
    return {view_toWindow(view, left), view_toWindow(view, top), view_toWindow(view, right), view_toWindow(view, bottom)};
}

// A move of one cell along u scrolls one unit right and one down. The cell is looked up again
// after the scroll because the same pixel may now cover another one, and the clamp may have cut
// the move short.
Coordinate view_slide(ViewState& view, const Map& map, Coordinate from, Coordinate to, std::int32_t pixelX, std::int32_t pixelY)
{
    const Coordinate d = coordinate_sub(to, from);
    view_setScroll(view, view.sx + (d.u - d.v), view.sy + (d.u + d.v));
    return view_cellAt(view, map, pixelX, pixelY);
}

namespace {
// Must stay in ascending order: view_zoomStep takes the first larger step going up and the first
// smaller one going down.
constexpr int kZoomSteps[] = {25, 50, 100, 200, 400};
} // namespace

// A percent between two steps goes to the neighbouring step: 130 goes up to 200 or down to 100. A
// direction of 0 counts as down.
int view_zoomStep(int percent, int direction)
{
    if (direction > 0) {
        for (const int step : kZoomSteps)
            if (step > percent)
                return step;
        return std::max(percent, kZoomMaxPercent);
    }
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it < percent)
            return *it;
    return std::min(percent, kZoomMinPercent);
}

void view_setZoom(ViewState& view, const Map& map, int percent)
{
    view.zoom = std::clamp(percent, kZoomMinPercent, kZoomMaxPercent) / 100.0;
    view_updateRanges(view, map);
}

void view_zoomAt(ViewState& view, const Map& map, int percent, std::int32_t x, std::int32_t y)
{
    // The frame point under the pixel, from the view origin at scroll (0, 0).
    const std::int64_t cw = view.cellWidth(), ch = view.cellHeight();
    // With sx = 10 and x = 480 at 100 percent, ax is 480 + 480 = 960. At 200 percent fx is 240, so
    // bx becomes (960 - 240) / 48 = 15, an exact match.
    const std::int64_t ax = view.sx * cw + view_toFrame(view, x), ay = view.sy * ch + view_toFrame(view, y);
    // Must be read before view_setZoom, which changes both the zoom and possibly the scroll
    // position.
    const Coordinate cell = view_cellAt(view, map, x, y);
    view_setZoom(view, map, percent);
    const std::int64_t fx = view_toFrame(view, x), fy = view_toFrame(view, y);
    const std::int64_t bx = floorDiv64(ax - fx, cw), by = floorDiv64(ay - fy, ch);
    // The scroll grid is coarser than the cells: try the positions around
    // the exact one and keep the cell where one of them can.
    std::int64_t bestCost = -1;
    std::int32_t bestX = view.sx, bestY = view.sy;
    for (std::int64_t i = bx - 1; i <= bx + 2; ++i)
        for (std::int64_t j = by - 1; j <= by + 2; ++j) {
            // Each candidate is tried on a copy, so the real view moves only once, at the end.
            // Clamping in 64 bits comes before the narrowing cast.
            ViewState v = view;
            view_setScroll(v, static_cast<std::int32_t>(std::clamp<std::int64_t>(i, 0, v.maxX)),
                           static_cast<std::int32_t>(std::clamp<std::int64_t>(j, 0, v.maxY)));
            const std::int64_t dx = v.sx * cw + fx - ax, dy = v.sy * ch + fy - ay;
            std::int64_t cost = dx * dx + dy * dy;
            // The penalty outweighs the squared distance as long as that distance stays below 2^20
            // frame pixels, so a position that keeps the cell beats a nearer one that loses it.
            if (!(view_cellAt(v, map, x, y) == cell))
                cost += std::int64_t{1} << 40;
            if (bestCost < 0 || cost < bestCost)
                bestCost = cost, bestX = v.sx, bestY = v.sy;
        }
    view_setScroll(view, bestX, bestY);
}

ViewState view_frameView(const ViewState& view)
{
    ViewState f = view;
    const std::int64_t z = view_zoomPercent(view);
    f.zoom = 1.0;
    // Rounded up so that a frame pixel shown only in part at the edge is still drawn: 801 window
    // pixels at 200 percent need 401. The scroll ranges in the copy remain those of the original
    // view.
    f.width = static_cast<std::int32_t>((std::int64_t{view.width} * 100 + z - 1) / z);
    f.height = static_cast<std::int32_t>((std::int64_t{view.height} * 100 + z - 1) / z);
    f.horzTiles = f.width / f.cellWidth();
    f.vertTiles = f.height / f.cellHeight();
    return f;
}

ViewRect view_mapRect(const ViewState& view, const Map& map)
{
    return {0, 0, mapPack_getSizeWidth(*map.mapPack) * view.cellWidth(), mapPack_getSizeHeight(*map.mapPack) * view.cellHeight()};
}

bool view_onMap(const ViewState& view, const Map& map, Coordinate cell)
{
    // The map point of a cell's centre (see view_cellAtMapPoint).
    const Coordinate rel = coordinate_sub(cell, map_getTopLeft(map));
    const std::int64_t x = coordinate_getX(rel, view.scale), y = coordinate_getY(rel, view.scale);
    const ViewRect r = view_mapRect(view, map);
    // Right and bottom are exclusive, so a centre lying exactly on either edge is off the map.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The rectangle can reach beyond view_mapRect when the map is smaller than the window.
ViewRect view_shownRect(const ViewState& view)
{
    const ViewState f = view_frameView(view);
    const std::int32_t left = view.sx * view.cellWidth(), top = view.sy * view.cellHeight();
    return {left, top, left + f.width, top + f.height};
}

// Needs neither scroll nor zoom, since the point is measured from the map's own origin. Half a
// cell height is added for the same reason as in view_cellAt.
Coordinate view_cellAtMapPoint(const ViewState& view, const Map& map, std::int32_t x, std::int32_t y)
{
    return coordinate_add(coordinate_fromPixel(x, y + view.cellHeight() / 2, view.scale), map_getTopLeft(map));
}

void view_centreOn(ViewState& view, const Map& map, Coordinate cell)
{
    // The scroll position s with s * cell + frame / 2 nearest the centre:
    // s = round((2 * centre * percent - window * 100) / (2 * cell * percent)).
    const Coordinate rel = coordinate_sub(cell, map_getTopLeft(map));
    const std::int64_t z = view_zoomPercent(view);
    // Adding half the divisor before the floor rounds to the nearest whole position. For centre
    // 960, window 800, step 48 at 100 percent, num / den is 112000 / 9600 = 11.67, which gives 12.
    const auto nearest = [z](std::int64_t centre, std::int64_t window, std::int64_t step) {
        const std::int64_t num = 2 * centre * z - window * 100, den = 2 * step * z;
        return floorDiv64(2 * num + den, 2 * den);
    };
    const std::int64_t sx = nearest(coordinate_getX(rel, view.scale), view.width, view.cellWidth());
    const std::int64_t sy = nearest(coordinate_getY(rel, view.scale), view.height, view.cellHeight());
    view_setScroll(view, static_cast<std::int32_t>(std::clamp<std::int64_t>(sx, 0, view.maxX)),
                   static_cast<std::int32_t>(std::clamp<std::int64_t>(sy, 0, view.maxY)));
}

} // namespace quib
