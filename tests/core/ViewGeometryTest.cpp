// Cells and pixels of the view, the scroll ranges and requests, sliding.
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
#include <map>

namespace quib {
namespace {

// The map is created from db, so db is declared first: members are destroyed in reverse order and
// the map goes before the database it was made with. Nothing is loaded into db, as these tests
// need only the map's dimensions.
struct ViewFixture : ::testing::Test {
    TypeDatabase db;
    std::unique_ptr<Map> map = map_create(db);
    ViewState view;

    // Changes the map alone. The ranges held in the view stay as they were until view_setSize or
    // view_updateRanges is called, so tests set the map size first. Both values must fit in 16
    // bits.
    void setSize(int w, int h)
    {
        mapPack_setSizeWidth(*map->mapPack, static_cast<std::int16_t>(w));
        mapPack_setSizeHeight(*map->mapPack, static_cast<std::int16_t>(h));
    }
};

TEST(ViewGeometry, FloorDivisionRoundsDown)
{
    struct Case { int a, b, q; };
    // Plain integer division truncates towards zero, so -1 / 24 would give 0 and the pixels on
    // both sides of zero would fall into one cell. Rounding down gives -1, and -24 and -25
    // straddle the next boundary.
    for (const Case c : {Case{7, 2, 3}, Case{-7, 2, -4}, Case{-1, 24, -1}, Case{-24, 24, -1}, Case{-25, 24, -2}, Case{0, 24, 0},
                         Case{23, 24, 0}, Case{24, 24, 1}})
        EXPECT_EQ(view_floorDiv(c.a, c.b), c.q) << c.a << " / " << c.b;
}

TEST(ViewGeometry, CellNumbersBothWays)
{
    struct Case { Coordinate c; long n; };
    // The number is v * 1000 + u, so (34, 12) gives 12 * 1000 + 34 = 12034. The way back works
    // only while u stays below 1000, which makes 999 the edge case.
    for (const Case k : {Case{{34, 12}, 12034}, Case{{0, 0}, 0}, Case{{999, 511}, 511999}, Case{{0, 64}, 64000}}) {
        EXPECT_EQ(coordinate_toCellNumber(k.c), k.n);
        EXPECT_EQ(coordinate_fromCellNumber(k.n), k.c);
    }
}

TEST(ViewGeometry, ProjectionOfCentres)
{
    struct Case { Coordinate c; int x, y; };
    // x is (u - v) * 24 and y is (u + v) * 12: (-3, -2) gives -1 * 24 = -24 and -5 * 12 = -60.
    for (const Case k : {Case{{1, 0}, 24, 12}, Case{{0, 1}, -24, 12}, Case{{4, -4}, 192, 0}, Case{{-3, -2}, -24, -60}})
        EXPECT_EQ((ViewPoint{coordinate_getX(k.c), coordinate_getY(k.c)}), (ViewPoint{k.x, k.y}));
}

// Every pixel strictly inside a drawn diamond maps back to its cell, in
// every part of the view, negative relative v included.
TEST_F(ViewFixture, EveryPixelOfADiamondMapsBackToItsCell)
{
    setSize(64, 64);
    view_setSize(view, *map, 960, 600);
    view_setScroll(view, 3, 5);
    // The cell whose centre lies on window pixel (0, 0) at this scroll position. The relative
    // cells below are offsets from it, so some of them, such as (-1, 2) at x = -72, lie outside
    // the window.
    const Coordinate origin = view_local2Global(view, *map, 0, 0);
    for (const Coordinate rel : {Coordinate{0, 0}, Coordinate{4, -4}, Coordinate{10, -12}, Coordinate{7, 3}, Coordinate{1, 0},
                                 Coordinate{0, 1}, Coordinate{-1, 2}}) {
        const Coordinate cell = coordinate_add(origin, rel);
        const ViewPoint c = view_cellCentre(view, *map, cell);
        ASSERT_EQ(c, (ViewPoint{coordinate_getX(rel), coordinate_getY(rel)}));
        int checked = 0;
        for (int dy = -12; dy <= 12; ++dy)
            for (int dx = -24; dx <= 24; ++dx) {
                // The outline is where |dx| * 12 + |dy| * 24 reaches 288. Taking off 24 drops one
                // more pixel vertically or two horizontally, so the middle row runs from -21 to
                // 21.
                if (std::abs(dx) * 12 + std::abs(dy) * 24 >= 288 - 24)
                    continue; // the outline and the pixel next to it are shared with the neighbours
                ++checked;
                ASSERT_EQ(view_cellAt(view, *map, c.x + dx, c.y + dy), cell)
                    << "pixel offset (" << dx << ", " << dy << ") of relative cell (" << rel.u << ", " << rel.v << ")";
            }
        // The filter lets 463 pixels through: rows of 43 - 4 * |dy| for dy from -10 to 10. The
        // bound catches a condition that skips so much that the loop proves nothing.
        EXPECT_GT(checked, 450);
    }
}

// Each pixel belongs to exactly one cell: the cells of a block of pixels
// tile it without gaps, each cell's pixels forming one diamond of 576.
TEST(ViewGeometry, PixelsTileTheCells)
{
    std::map<std::pair<int, int>, int> count;
    // Cells on the rim of the block are cut off and have fewer pixels, so only inner cells can be
    // checked for the full count.
    for (int y = -96; y < 96; ++y)
        for (int x = -192; x < 192; ++x) {
            const Coordinate c = coordinate_fromPixel(x, y);
            ++count[{c.u, c.v}];
        }
    // A cell well inside the block has 48 * 24 / 2 pixels.
    EXPECT_EQ((count[{0, 0}]), 576);
    EXPECT_EQ((count[{2, -1}]), 576);
}

TEST_F(ViewFixture, WindowPixelsToCells)
{
    // Width and height differ on purpose: a corner computed from the height would come out as (0,
    // 40) instead of (0, 64).
    setSize(64, 40);
    view_setSize(view, *map, 960, 600);
    const Coordinate topLeft = map_getTopLeft(*map);
    EXPECT_EQ(topLeft, (Coordinate{0, 64}));
    EXPECT_EQ(view_cellAt(view, *map, 0, 0), topLeft);
    // Relative cell (4, -4) has its centre at (192, 0), 8 pixels left of the pixel asked for.
    EXPECT_EQ(coordinate_sub(view_cellAt(view, *map, 200, 0), topLeft), (Coordinate{4, -4}));
    view_setScroll(view, 2, 1);
    // One horizontal unit is the step (+1, -1), one vertical (+1, +1).
    EXPECT_EQ(view_cellAt(view, *map, 0, 0), coordinate_add(topLeft, Coordinate{3, -1}));
    // coordinate_fromPixel has the top corner of cell (0, 0) at the origin, while the view has the
    // cell's centre there, hence half a cell height more: 50 + 12 = 62. The scroll position drops
    // out of the relative result.
    EXPECT_EQ(view_global2Local(view, *map, view_cellAt(view, *map, 100, 50)), coordinate_fromPixel(100, 62));
}

TEST_F(ViewFixture, ScrollRanges)
{
    struct Case { int mapW, mapH, winW, winH, maxX, maxY, horz, vert; };
    // A tile is 48 by 24 pixels and only whole ones count: 1000 / 48 gives 20 and 610 / 24 gives
    // 25. The maximum is map size - tiles - 1, at least 0, so 100 - 20 - 1 = 79 and 22 - 20 - 1 =
    // 1.
    for (const Case k : {Case{100, 100, 960, 600, 79, 74, 20, 25},
                         Case{10, 10, 960, 600, 0, 0, 20, 25}, // smaller than the view: no scrolling, never negative
                         Case{21, 26, 960, 600, 0, 0, 20, 25},
                         Case{22, 27, 1000, 610, 1, 1, 20, 25}}) {
        ViewState v;
        setSize(k.mapW, k.mapH);
        view_setSize(v, *map, k.winW, k.winH);
        EXPECT_EQ((std::array{v.maxX, v.maxY, v.horzTiles, v.vertTiles}), (std::array{k.maxX, k.maxY, k.horz, k.vert}))
            << k.mapW << "x" << k.mapH << " in " << k.winW << "x" << k.winH;
    }
}

TEST_F(ViewFixture, MinimisedWindowKeepsRangesAndPositions)
{
    setSize(100, 100);
    view_setSize(view, *map, 960, 600);
    view_setScroll(view, 30, 40);
    const ViewState before = view;
    // An empty window size is ignored. Computing with it would give 0 tiles and a maximum of 99
    // for this map.
    view_setSize(view, *map, 0, 0);
    EXPECT_EQ((std::array{view.maxX, view.maxY, view.horzTiles, view.vertTiles, view.sx, view.sy, view.width}),
              (std::array{before.maxX, before.maxY, before.horzTiles, before.vertTiles, 30, 40, 960}));
}

TEST_F(ViewFixture, ScrollRequests)
{
    setSize(100, 176); // vertical range 0 to 150
    view_setSize(view, *map, 960, 600);
    ASSERT_EQ(view.maxY, 150);
    struct Case { ScrollAxis axis; ScrollRequest request; int from, to; };
    // A page is the number of whole tiles in view, 20 across and 25 down, and results are clamped
    // to the range: 70 + 20 stops at 79, 10 - 20 at 0.
    const Case cases[] = {
        {ScrollAxis::Vertical, ScrollRequest::ToEnd, 0, 150}, // the end of the range, not position 100
        {ScrollAxis::Horizontal, ScrollRequest::ToEnd, 0, 79},
        {ScrollAxis::Vertical, ScrollRequest::ToStart, 70, 0},
        {ScrollAxis::Horizontal, ScrollRequest::PageForward, 0, 20},
        {ScrollAxis::Horizontal, ScrollRequest::PageForward, 70, 79},
        {ScrollAxis::Horizontal, ScrollRequest::PageBack, 10, 0},
        {ScrollAxis::Vertical, ScrollRequest::PageBack, 100, 75},
        {ScrollAxis::Vertical, ScrollRequest::LineForward, 150, 150},
        {ScrollAxis::Vertical, ScrollRequest::LineBack, 0, 0},
        {ScrollAxis::Horizontal, ScrollRequest::LineForward, 5, 6},
    };
    for (const Case& k : cases) {
        if (k.axis == ScrollAxis::Horizontal)
            view_setScroll(view, k.from, 7);
        else
            view_setScroll(view, 7, k.from);
        // Takes no map: it relies on the ranges the earlier view_setSize stored in the view. The
        // other axis is parked at 7 to show that it stays put.
        view_scroll(view, k.axis, k.request);
        const int moved = k.axis == ScrollAxis::Horizontal ? view.sx : view.sy;
        const int other = k.axis == ScrollAxis::Horizontal ? view.sy : view.sx;
        EXPECT_EQ(moved, k.to) << static_cast<int>(k.request) << " from " << k.from;
        EXPECT_EQ(other, 7);
    }
}

TEST_F(ViewFixture, ShrinkingTheMapClampsThePositions)
{
    setSize(100, 100);
    view_setSize(view, *map, 960, 600);
    view_setScroll(view, 79, 74);
    setSize(30, 10);
    // The new ranges are 30 - 20 - 1 = 9 and, since 10 - 25 - 1 is negative, 0. Positions beyond
    // them are pulled back in the same call.
    view_updateRanges(view, *map);
    EXPECT_EQ((std::array{view.sx, view.sy}), (std::array{9, 0}));
}

TEST_F(ViewFixture, SlidingFollowsTheMouse)
{
    setSize(100, 100);
    view_setSize(view, *map, 960, 600);
    view_setScroll(view, 10, 10);
    const Coordinate from = view_cellAt(view, *map, 300, 300);
    // One step in +u: one unit right and one down.
    const Coordinate next = view_slide(view, *map, from, coordinate_add(from, Coordinate{1, 0}), 300, 300);
    EXPECT_EQ((std::array{view.sx, view.sy}), (std::array{11, 11}));
    // The result is the cell under the mouse after scrolling, not the target passed in. One unit
    // right (+1, -1) and one down (+1, +1) put it at from + (2, 0).
    EXPECT_EQ(next, view_cellAt(view, *map, 300, 300));
    // Clamped at the start of the ranges.
    view_slide(view, *map, from, coordinate_add(from, Coordinate{-30, 0}), 300, 300);
    EXPECT_EQ((std::array{view.sx, view.sy}), (std::array{0, 0}));
}

TEST_F(ViewFixture, VisibleAreaRectangle)
{
    setSize(64, 64);
    mapPack_setLocalSizeX(*map->mapPack, 2);
    mapPack_setLocalSizeY(*map->mapPack, 3);
    mapPack_setLocalSizeWidth(*map->mapPack, 10);
    mapPack_setLocalSizeHeight(*map->mapPack, 20);
    view_setSize(view, *map, 960, 600);
    // The rectangle holds edges, not a size: left 2 * 48, top 3 * 24, right (2 + 10) * 48 = 576,
    // bottom (3 + 20) * 24 = 552.
    EXPECT_EQ(view_localSizeRect(view, *map), (ViewRect{96, 72, 576, 552}));
    view_setScroll(view, 1, 2);
    // The map's corner moves 48 left and 48 up.
    EXPECT_EQ(view_localSizeRect(view, *map), (ViewRect{48, 24, 528, 504}));
}

TEST(ViewGeometry, Footprint)
{
    // Width runs along v, height along u: a 2 x 3 type at (10, 20).
    struct Case { Coordinate cell; bool hit; };
    // The far ends are exclusive: u runs from 10 to 12 and v from 20 to 21, so (12, 21) is the
    // last cell inside while u = 13 and v = 22 miss.
    for (const Case k : {Case{{12, 21}, true}, Case{{10, 20}, true}, Case{{13, 20}, false}, Case{{10, 22}, false},
                         Case{{9, 20}, false}, Case{{10, 19}, false}})
        EXPECT_EQ(view_inFootprint({10, 20}, 2, 3, k.cell), k.hit) << k.cell.u << ", " << k.cell.v;
}

} // namespace
} // namespace quib
