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
    view.horzTiles = view.width / view.cellWidth();
    view.vertTiles = view.height / view.cellHeight();
    view.maxX = std::max(0, w - view.horzTiles - 1);
    view.maxY = std::max(0, h - view.vertTiles - 1);
    view_setScroll(view, view.sx, view.sy);
}

void view_setScroll(ViewState& view, std::int32_t sx, std::int32_t sy)
{
    view.sx = std::clamp(sx, 0, view.maxX);
    view.sy = std::clamp(sy, 0, view.maxY);
}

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
Coordinate scrollCell(const ViewState& view) { return {view.sx + view.sy, view.sy - view.sx}; }
} // namespace

Coordinate view_local2Global(const ViewState& view, const Map& map, std::int32_t x, std::int32_t y)
{
    return coordinate_add(coordinate_add(coordinate_fromPixel(x, y, view.scale), scrollCell(view)), map_getTopLeft(map));
}

Coordinate view_cellAt(const ViewState& view, const Map& map, std::int32_t x, std::int32_t y)
{
    return view_local2Global(view, map, x, y + view.cellHeight() / 2);
}

Coordinate view_global2Local(const ViewState& view, const Map& map, Coordinate cell)
{
    return coordinate_sub(coordinate_sub(cell, scrollCell(view)), map_getTopLeft(map));
}

ViewPoint view_cellCentre(const ViewState& view, const Map& map, Coordinate cell)
{
    const Coordinate local = view_global2Local(view, map, cell);
    return {coordinate_getX(local, view.scale), coordinate_getY(local, view.scale)};
}

ViewRect view_localSizeRect(const ViewState& view, const Map& map)
{
    const ViewPoint o = view_cellCentre(view, map, map_getTopLeft(map));
    const MapPack& p = *map.mapPack;
    ViewRect r;
    r.left = mapPack_getLocalSizeX(p) * view.cellWidth() + o.x;
    r.top = mapPack_getLocalSizeY(p) * view.cellHeight() + o.y;
    r.right = r.left + mapPack_getLocalSizeWidth(p) * view.cellWidth();
    r.bottom = r.top + mapPack_getLocalSizeHeight(p) * view.cellHeight();
    return r;
}

Coordinate view_slide(ViewState& view, const Map& map, Coordinate from, Coordinate to, std::int32_t pixelX, std::int32_t pixelY)
{
    const Coordinate d = coordinate_sub(to, from);
    view_setScroll(view, view.sx + (d.u - d.v), view.sy + (d.u + d.v));
    return view_cellAt(view, map, pixelX, pixelY);
}

} // namespace quib
