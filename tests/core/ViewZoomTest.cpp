// The view at a zoom: window pixels to cells and back, the ranges and page
// sizes, zooming around a pixel, the frame the renderer draws, and the map
// rectangle the minimap shows.
#include "document/Map.h"
#include "document/Aircraft.h"
#include "document/Celltags.h"
#include "document/House.h"
#include "document/Infantry.h"
#include "document/MapPack.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/Structure.h"
#include "document/Terrain.h"
#include "document/Triggers.h"
#include "document/Tube.h"
#include "document/Unit.h"
#include "document/Waypoint.h"
#include "document/view/ViewGeometry.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace quib {
namespace {

struct ZoomFixture : ::testing::Test {
    TypeDatabase db;
    std::unique_ptr<Map> map = map_create(db);

    void setSize(int w, int h)
    {
        mapPack_setSizeWidth(*map->mapPack, static_cast<std::int16_t>(w));
        mapPack_setSizeHeight(*map->mapPack, static_cast<std::int16_t>(h));
    }
    ViewState viewAt(int percent, int sx, int sy, int w = 960, int h = 600)
    {
        ViewState v;
        view_setSize(v, *map, w, h);
        view_setZoom(v, *map, percent);
        view_setScroll(v, sx, sy);
        return v;
    }
};

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

// Every window pixel of a few diamonds, at 25, 100 and 400 percent: the
// cell under it is the cell under the frame pixel (x / z, y / z), and a
// pixel whose whole frame area lies inside a diamond drawn at the zoom is
// that diamond's cell.
TEST_F(ZoomFixture, EveryPixelOfADiamondAtEveryZoom)
{
    setSize(100, 100);
    for (const int z : {25, 100, 400}) {
        const ViewState v = viewAt(z, 30, 40);
        ViewState one = v;
        one.zoom = 1.0;
        const Coordinate origin = view_local2Global(v, *map, 0, 0);
        int inside = 0;
        for (const Coordinate rel : {Coordinate{0, 0}, Coordinate{4, -4}, Coordinate{2, 1}, Coordinate{1, 3}, Coordinate{6, -2}}) {
            const Coordinate cell = coordinate_add(origin, rel);
            const ViewPoint c = view_cellCentre(v, *map, cell);
            ASSERT_EQ(c, (ViewPoint{coordinate_getX(rel) * z / 100, coordinate_getY(rel) * z / 100})) << z;
            // The frame centre of the cell, for the inside test.
            const int fcx = coordinate_getX(rel), fcy = coordinate_getY(rel);
            const int rx = 24 * z / 100 + 1, ry = 12 * z / 100 + 1;
            for (int y = c.y - ry; y <= c.y + ry; ++y)
                for (int x = c.x - rx; x <= c.x + rx; ++x) {
                    const Coordinate got = view_cellAt(v, *map, x, y);
                    const std::int64_t fx = floorDiv(std::int64_t{x} * 100, z), fy = floorDiv(std::int64_t{y} * 100, z);
                    ASSERT_EQ(got, view_cellAt(one, *map, static_cast<int>(fx), static_cast<int>(fy)))
                        << "zoom " << z << " pixel " << x << ", " << y;
                    // The frame pixels this window pixel covers.
                    const std::int64_t fx1 = std::max(fx, floorDiv(std::int64_t{x + 1} * 100 - 1, z));
                    const std::int64_t fy1 = std::max(fy, floorDiv(std::int64_t{y + 1} * 100 - 1, z));
                    bool all = true;
                    for (const std::int64_t px : {fx, fx1})
                        for (const std::int64_t py : {fy, fy1})
                            all = all && std::abs(px - fcx) * 12 + std::abs(py - fcy) * 24 < 288 - 24;
                    if (!all)
                        continue;
                    ++inside;
                    ASSERT_EQ(got, cell) << "zoom " << z << " pixel " << x << ", " << y;
                }
        }
        EXPECT_GT(inside, z == 25 ? 40 : 2000) << z;
    }
}

// Cell centres go to window pixels and back at every zoom step.
TEST_F(ZoomFixture, CentresRoundTrip)
{
    setSize(100, 100);
    for (const int z : {25, 50, 100, 200, 400}) {
        const ViewState v = viewAt(z, 11, 7);
        const Coordinate origin = view_local2Global(v, *map, 0, 0);
        for (int du = -3; du <= 12; ++du)
            for (int dv = -12; dv <= 12; ++dv) {
                const Coordinate cell = coordinate_add(origin, Coordinate{du, dv});
                const ViewPoint c = view_cellCentre(v, *map, cell);
                EXPECT_EQ(view_local2Global(v, *map, c.x, c.y), cell) << z << ": " << du << ", " << dv;
                EXPECT_EQ(view_cellAt(v, *map, c.x, c.y), cell) << z << ": " << du << ", " << dv;
            }
    }
}

TEST_F(ZoomFixture, RangesAndPagesFollowTheZoom)
{
    setSize(100, 100);
    struct Case { int z, horz, vert, maxX, maxY; };
    for (const Case k : {Case{25, 80, 100, 19, 0}, Case{50, 40, 50, 59, 49}, Case{100, 20, 25, 79, 74},
                         Case{200, 10, 12, 89, 87}, Case{400, 5, 6, 94, 93},
                         Case{10, 80, 100, 19, 0}, Case{1000, 5, 6, 94, 93}}) { // clamped to 25 .. 400
        ViewState v = viewAt(k.z, 50, 50);
        EXPECT_EQ((std::array{v.horzTiles, v.vertTiles, v.maxX, v.maxY}), (std::array{k.horz, k.vert, k.maxX, k.maxY})) << k.z;
        EXPECT_EQ((std::array{v.sx, v.sy}), (std::array{std::min(50, k.maxX), std::min(50, k.maxY)})) << k.z;
        view_scroll(v, ScrollAxis::Horizontal, ScrollRequest::PageBack);
        EXPECT_EQ(v.sx, std::max(0, std::min(50, k.maxX) - k.horz)) << k.z;
        // A new size keeps the zoom.
        view_setSize(v, *map, 480, 300);
        EXPECT_EQ(v.horzTiles, k.horz / 2) << k.z;
    }
}

TEST(ViewZoom, Steps)
{
    struct Case { int from, dir, to; };
    for (const Case k : {Case{100, 1, 200}, Case{200, 1, 400}, Case{400, 1, 400}, Case{100, -1, 50}, Case{50, -1, 25},
                         Case{25, -1, 25}, Case{75, 1, 100}, Case{75, -1, 50}})
        EXPECT_EQ(view_zoomStep(k.from, k.dir), k.to) << k.from << " " << k.dir;
}

// Zooming around a pixel keeps the cell under it wherever some scroll
// position can, and otherwise lands next to it.
TEST_F(ZoomFixture, ZoomAroundAPixelKeepsItsCell)
{
    setSize(100, 100);
    int kept = 0;
    for (const std::array<int, 2> zooms : {std::array{100, 200}, std::array{200, 400}, std::array{100, 50}, std::array{50, 25},
                                          std::array{400, 100}, std::array{25, 100}})
        for (int x = 5; x < 960; x += 137)
            for (int y = 3; y < 600; y += 101) {
                ViewState v = viewAt(zooms[0], 40, 40);
                const Coordinate cell = view_cellAt(v, *map, x, y);
                ViewState probe = v;
                view_setZoom(probe, *map, zooms[1]);
                bool possible = false;
                for (int sx = 0; sx <= probe.maxX && !possible; ++sx)
                    for (int sy = 0; sy <= probe.maxY && !possible; ++sy) {
                        view_setScroll(probe, sx, sy);
                        possible = view_cellAt(probe, *map, x, y) == cell;
                    }
                view_zoomAt(v, *map, zooms[1], x, y);
                EXPECT_EQ(view_zoomPercent(v), zooms[1]);
                const Coordinate now = view_cellAt(v, *map, x, y);
                if (possible) {
                    ++kept;
                    EXPECT_EQ(now, cell) << zooms[0] << "->" << zooms[1] << " at " << x << ", " << y;
                } else if (v.sx > 0 && v.sx < v.maxX && v.sy > 0 && v.sy < v.maxY) {
                    // Not held at the end of a range: a neighbouring cell.
                    EXPECT_LE(std::abs(now.u - cell.u) + std::abs(now.v - cell.v), 2)
                        << zooms[0] << "->" << zooms[1] << " at " << x << ", " << y;
                }
            }
    EXPECT_GT(kept, 100);
}

// The renderer's frame: at zoom 1 the view itself, else width / zoom and
// height / zoom rounded up, with the page sizes of that frame.
TEST_F(ZoomFixture, FrameOfAView)
{
    setSize(200, 200);
    struct Case { int z, w, h, horz, vert; };
    for (const Case k : {Case{100, 1001, 601, 20, 25}, Case{25, 4004, 2404, 83, 100}, Case{400, 251, 151, 5, 6},
                         Case{200, 501, 301, 10, 12}}) {
        const ViewState v = viewAt(k.z, 3, 4, 1001, 601);
        const ViewState f = view_frameView(v);
        EXPECT_EQ((std::array{f.width, f.height, f.horzTiles, f.vertTiles, f.sx, f.sy, view_zoomPercent(f)}),
                  (std::array{k.w, k.h, k.horz, k.vert, 3, 4, 100}))
            << k.z;
    }
}

TEST_F(ZoomFixture, VisibleAreaAtAZoom)
{
    setSize(64, 64);
    mapPack_setLocalSizeX(*map->mapPack, 2);
    mapPack_setLocalSizeY(*map->mapPack, 3);
    mapPack_setLocalSizeWidth(*map->mapPack, 10);
    mapPack_setLocalSizeHeight(*map->mapPack, 20);
    EXPECT_EQ(view_localSizeRect(viewAt(100, 1, 2), *map), (ViewRect{48, 24, 528, 504}));
    EXPECT_EQ(view_localSizeRect(viewAt(200, 1, 2), *map), (ViewRect{96, 48, 1056, 1008}));
    EXPECT_EQ(view_localSizeRect(viewAt(25, 0, 0), *map), (ViewRect{24, 18, 144, 138}));
}

// Sliding at a zoom moves one scroll unit per cell the mouse crosses.
TEST_F(ZoomFixture, SlidingAtAZoom)
{
    setSize(100, 100);
    ViewState v = viewAt(400, 10, 10);
    const Coordinate from = view_cellAt(v, *map, 300, 300);
    // One cell in +u is 96 right and 48 down at 400 percent.
    const Coordinate to = view_cellAt(v, *map, 300 + 96, 300 + 48);
    EXPECT_EQ(to, coordinate_add(from, Coordinate{1, 0}));
    const Coordinate next = view_slide(v, *map, from, to, 300 + 96, 300 + 48);
    EXPECT_EQ((std::array{v.sx, v.sy}), (std::array{11, 11}));
    // The view moved two cells along u under the same pixel.
    EXPECT_EQ(next, coordinate_add(to, Coordinate{2, 0}));
    EXPECT_EQ(next, view_cellAt(v, *map, 300 + 96, 300 + 48));
}

// Centring on a cell: its centre within half a scroll step of the middle,
// or as near as the ranges allow at the map's edges.
TEST_F(ZoomFixture, CentreOnACell)
{
    setSize(100, 100);
    const Coordinate topLeft = map_getTopLeft(*map);
    for (const int z : {25, 100, 400}) {
        ViewState v = viewAt(z, 0, 0);
        const Coordinate cell = coordinate_add(topLeft, Coordinate{60, -20}); // 40 units right, 20 down
        view_centreOn(v, *map, cell);
        const ViewPoint c = view_cellCentre(v, *map, cell);
        if (v.sx > 0 && v.sx < v.maxX)
            EXPECT_LE(std::abs(c.x - v.width / 2), 24 * z / 100) << z;
        if (v.sy > 0 && v.sy < v.maxY)
            EXPECT_LE(std::abs(c.y - v.height / 2), 12 * z / 100) << z;
        EXPECT_EQ(v.sx, z == 100 ? 30 : z == 25 ? 0 : 38) << z; // at 25 percent the cell is left of the middle already
    }
    ViewState v = viewAt(100, 50, 50);
    view_centreOn(v, *map, topLeft);
    EXPECT_EQ((std::array{v.sx, v.sy}), (std::array{0, 0}));
}

// The map's rectangle: the view shows the part from its scroll position,
// and a point of it names the cell the view would show there.
TEST_F(ZoomFixture, MapRectangleAndTheShownPart)
{
    setSize(100, 80);
    ViewState v = viewAt(50, 7, 9);
    EXPECT_EQ(view_mapRect(v, *map), (ViewRect{0, 0, 4800, 1920}));
    EXPECT_EQ(view_shownRect(v), (ViewRect{7 * 48, 9 * 24, 7 * 48 + 1920, 9 * 24 + 1200}));
    for (const auto [x, y] : {std::array{0, 0}, std::array{101, 57}, std::array{958, 3}, std::array{400, 599}})
        EXPECT_EQ(view_cellAtMapPoint(v, *map, 7 * 48 + view_toFrame(v, x), 9 * 24 + view_toFrame(v, y)), view_cellAt(v, *map, x, y))
            << x << ", " << y;
}

} // namespace
} // namespace quib
