// The overlay tools: what a paint stroke writes at its cells and how the
// neighbours follow (walls of one kind joining, track pieces, the veinhole
// ring), the raw value tool, random draws from the map's generator, cells
// beside the map, and a stroke as one undo step.
#include "support/RecordingShell.h"

#include "core/Random.h"
#include "document/Document.h"
#include "document/Map.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/edit/Edits.h"
#include "document/edit/OverlayPaint.h"
#include "mapfile/MPR.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace quib;

namespace {

using B = edit::OverlayBrush;
using Tool = edit::OverlayTool;

constexpr Tool kNoTool{}, kSandbag{B::SandbagWall}, kConcrete{B::ConcreteWall}, kTrack{B::Track},
    kVeinhole{B::VeinholeMonster}, kEraser{B::Eraser}, kGreenTiberium{B::GreenTiberium};

struct Cell {
    int u, v, overlay, data;
};

struct Stroke {
    Tool tool;
    std::vector<Coordinate> cells;
};

struct PaintCase {
    const char* name;
    std::vector<Cell> before;  // written straight into the layers
    std::vector<Stroke> strokes;
    std::vector<Cell> expected;
};

const std::vector<PaintCase>& paintCases()
{
    static const std::vector<PaintCase> cases = {
        {"a single sandbag wall has no neighbours", {}, {{kSandbag, {{10, 10}}}}, {{10, 10, 0, 0}}},
        {"two sandbag walls join",
         {},
         {{kSandbag, {{10, 10}, {11, 10}}}},
         {{10, 10, 0, 2}, {11, 10, 0, 8}}},
        {"two sandbag walls join the other way round",
         {},
         {{kSandbag, {{11, 10}, {10, 10}}}},
         {{10, 10, 0, 2}, {11, 10, 0, 8}}},
        {"concrete does not join sandbag",
         {},
         {{kSandbag, {{10, 10}}}, {kConcrete, {{11, 10}}}},
         {{10, 10, 0, 0}, {11, 10, 2, 0}}},
        {"a wall on four sides joins them all",
         {},
         {{kSandbag, {{10, 9}, {11, 10}, {10, 11}, {9, 10}, {10, 10}}}},
         {{10, 10, 0, 15}, {10, 9, 0, 4}, {11, 10, 0, 8}, {10, 11, 0, 1}, {9, 10, 0, 2}}},
        {"track along +u turns its middle into up-left/down-right",
         {},
         {{kTrack, {{10, 10}, {11, 10}, {12, 10}, {13, 10}}}},
         {{10, 10, 39, 0}, {11, 10, 42, 0}, {12, 10, 42, 0}, {13, 10, 39, 0}}},
        {"a lone track cell keeps its piece and data",
         {{20, 20, 45, 7}},
         {{kNoTool, {{20, 20}}}},
         {{20, 20, 45, 7}}},
        {"a track update keeps the data value",
         {{10, 10, 39, 9}},
         {{kTrack, {{11, 10}, {12, 10}}}},
         {{10, 10, 39, 9}, {11, 10, 42, 0}}},
        // Along +v the first matching line is 8 + 16 (41).
        {"track along +v is up-right/down-left",
         {},
         {{kTrack, {{10, 10}, {10, 11}, {10, 12}}}},
         {{10, 11, 41, 0}}},
        // Four track neighbours: 1+128 is the first line both of whose bits
        // are set, although 2+64 is set too.
        {"track takes the first matching line",
         {{9, 9, 39, 0}, {11, 11, 39, 0}, {9, 10, 39, 0}, {11, 10, 39, 0}},
         {{kTrack, {{10, 10}}}},
         {{10, 10, 39, 0}}},
        {"a veinhole monster writes its ring",
         {},
         {{kVeinhole, {{20, 20}}}},
         {{20, 20, 167, 0},
          {19, 19, 178, 0},
          {19, 20, 178, 0},
          {19, 21, 178, 0},
          {20, 19, 178, 0},
          {20, 21, 178, 0},
          {21, 19, 178, 0},
          {21, 20, 178, 0},
          {21, 21, 178, 0},
          {22, 22, 255, 255}}},
        {"erasing the monster clears its ring",
         {},
         {{kVeinhole, {{20, 20}}}, {kEraser, {{20, 20}}}},
         {{20, 20, 255, 0},
          {19, 19, 255, 0},
          {19, 20, 255, 0},
          {19, 21, 255, 0},
          {20, 19, 255, 0},
          {20, 21, 255, 0},
          {21, 19, 255, 0},
          {21, 20, 255, 0},
          {21, 21, 255, 0}}},
        {"tiberium on a dummy is overwritten by the monster's ring",
         {},
         {{kVeinhole, {{20, 20}}}, {kGreenTiberium, {{21, 20}, {22, 20}}}},
         {{21, 20, 178, 0}, {20, 20, 167, 0}}},
        // The monster's distance-2 updates fix a wall two cells away.
        {"a new monster updates the cells at distance 2",
         {{22, 20, 0, 9}, {22, 19, 0, 9}},
         {{kVeinhole, {{20, 20}}}},
         {{22, 20, 0, 1}, {22, 19, 0, 4}}},
        {"a dummy without a monster is cleared", {{30, 30, 178, 4}}, {{kNoTool, {{31, 31}}}}, {{30, 30, 255, 0}}},
        {"no tool only updates the neighbours",
         {{10, 10, 0, 0}, {11, 10, 0, 0}, {12, 12, 130, 5}},
         {{kNoTool, {{11, 11}}}},
         {{10, 10, 0, 2}, {11, 10, 0, 8}, {11, 11, 255, 255}, {12, 12, 130, 5}}},
        {"a cell beside the map changes nothing",
         {{0, 0, 0, 5}, {1, 0, 0, 5}},
         {{kSandbag, {{-1, 0}, {512, 3}, {0, -1}}}},
         {{0, 0, 0, 5}, {1, 0, 0, 5}}},
        {"walls at the map's edge ignore the cells beside it",
         {{0, 0, 0, 5}},
         {{kSandbag, {{1, 0}}}},
         {{0, 0, 0, 2}, {1, 0, 0, 8}}},
    };
    return cases;
}

struct OverlayPaintTest : ::testing::Test {
    TypeDatabase types;
    std::unique_ptr<Document> doc;
    test::RecordingShell shell;

    void SetUp() override { doc = std::make_unique<Document>(types); }
    void TearDown() override { doc.reset(); }

    int overlay(int u, int v) const { return overlayPack_getPos(map_getOverlayPack(doc->map()), {u, v}); }
    int data(int u, int v) const { return overlayDataPack_getPos(map_getOverlayDataPack(doc->map()), {u, v}); }
    // Writes the layers directly, as a map read from a file holds them.
    void write(const Cell& c)
    {
        overlayPack_setPos(map_getOverlayPack(doc->map()), {c.u, c.v}, static_cast<std::uint8_t>(c.overlay));
        overlayDataPack_setPos(map_getOverlayDataPack(doc->map()), {c.u, c.v}, static_cast<std::uint8_t>(c.data));
    }
    // One stroke: a transaction with a place call per cell entered.
    void paint(const edit::OverlayTool& tool, const std::vector<Coordinate>& cells)
    {
        edit::Transaction stroke(*doc, "Paint overlay");
        for (Coordinate c : cells)
            edit::overlay_place(*doc, tool, c);
        stroke.commit();
    }
    std::string layers() const
    {
        const auto& o = map_getOverlayPack(doc->map()).cells;
        const auto& d = map_getOverlayDataPack(doc->map()).cells;
        return std::string(o.begin(), o.end()) + std::string(d.begin(), d.end());
    }
};

TEST_F(OverlayPaintTest, StrokesWriteTheToolAndUpdateTheNeighbours)
{
    for (const PaintCase& pc : paintCases()) {
        SCOPED_TRACE(pc.name);
        doc = std::make_unique<Document>(types);
        for (const Cell& c : pc.before)
            write(c);
        for (const Stroke& s : pc.strokes) {
            paint(s.tool, s.cells);
        }
        for (const Cell& c : pc.expected) {
            EXPECT_EQ(overlay(c.u, c.v), c.overlay) << "overlay at " << c.u << "," << c.v;
            EXPECT_EQ(data(c.u, c.v), c.data) << "data at " << c.u << "," << c.v;
        }
    }
}

// Beside the map nothing is drawn, written or updated; with no tool a map
// whose cells are up to date stays as it is.
TEST_F(OverlayPaintTest, StrokesThatChangeNothingMakeNoStep)
{
    write({0, 0, 0, 5});
    write({20, 20, 0, 2});
    write({21, 20, 0, 8});
    const std::string before = layers();
    const Random random = doc->map().random;
    paint(kGreenTiberium, {{-1, 0}, {0, 600}});
    paint(edit::OverlayTool{}, {{20, 20}, {21, 21}});
    EXPECT_EQ(layers(), before);
    EXPECT_EQ(doc->undoStack().count(), 0);
    EXPECT_EQ(doc->map().random.state, random.state);
}

// The raw tool writes its overlay and data values as they are.
TEST_F(OverlayPaintTest, RawValuesWriteTheirOverlayAndData)
{
    paint(Tool{B::RawValue, 0, 0x1B, 0x05}, {{40, 40}});
    EXPECT_EQ(overlay(40, 40), 27);
    EXPECT_EQ(data(40, 40), 5);
    paint(Tool{B::RawValue, 0, 0xFF, 0x05}, {{41, 40}});
    EXPECT_EQ(overlay(41, 40), 255);
    EXPECT_EQ(data(41, 40), 5);
}

// Tiberium draws from the map's generator, the overlay value first; the
// rocks and boxes draw once.
TEST_F(OverlayPaintTest, RandomToolsDrawFromTheMapsGenerator)
{
    struct Draw {
        B tool;
        int first, overlayRange, dataRange; // dataRange 0: data 0, no draw
    };
    const Draw draws[] = {{B::GreenTiberium, 102, 20, 12}, {B::BlueTiberium, 127, 20, 12},
                          {B::BlueTiberium2, 147, 20, 12}, {B::Crystals, 27, 12, 0},
                          {B::RandomRock, 173, 5, 0},      {B::RandomDesertRock, 168, 5, 0},
                          {B::RandomBox, 61, 13, 0}};
    // A new document's generator is where every run starts: its first two
    // draws (41, 18467) give the first tiberium cell overlay 102 + 41 % 20
    // and data 18467 % 12.
    {
        paint(Tool{B::GreenTiberium}, {{40, 60}});
        EXPECT_EQ(overlay(40, 60), 103);
        EXPECT_EQ(data(40, 60), 11);
    }
    int u = 50;
    for (const Draw& d : draws) {
        SCOPED_TRACE(static_cast<int>(d.tool));
        for (int i = 0; i < 6; ++i, u += 3) {
            Random expected = doc->map().random;
            const int o = d.first + random_next(expected) % d.overlayRange;
            const int data = d.dataRange ? random_next(expected) % d.dataRange : 0;
            paint(Tool{d.tool}, {{u, 60}});
            EXPECT_EQ(overlay(u, 60), o);
            EXPECT_EQ(this->data(u, 60), data);
            EXPECT_EQ(doc->map().random.state, expected.state);
        }
    }
}

TEST_F(OverlayPaintTest, FixedToolsWriteTheirValues)
{
    const std::pair<Tool, std::pair<int, int>> cases[] = {
        {{B::Veins}, {126, 48}},      {{B::NodWall}, {26, 0}},       {{B::Rock, 0}, {173, 0}},
        {{B::Rock, 4}, {177, 0}},     {{B::DesertRock, 0}, {168, 0}}, {{B::DesertRock, 4}, {172, 0}},
        {{B::Box, 0}, {61, 0}},       {{B::Box, 12}, {73, 0}},       {{B::EntranceNW}, {55, 0}},
        {{B::EntranceNE}, {56, 0}},   {{B::EntranceSW}, {58, 0}},    {{B::EntranceSE}, {57, 0}},
        // A variant beyond its tool's writes nothing.
        {{B::Rock, 5}, {255, 255}},   {{B::Box, -1}, {255, 255}}};
    int u = 100;
    for (auto [tool, written] : cases) {
        SCOPED_TRACE(u);
        paint(tool, {{u, 100}});
        EXPECT_EQ(overlay(u, 100), written.first);
        EXPECT_EQ(data(u, 100), written.second);
        u += 3;
    }
}

// A stroke over a map read from a file is one undo step; undo brings the
// layers and the pack text back as read.
TEST_F(OverlayPaintTest, AStrokeIsOneUndoStep)
{
    std::ifstream in(QUIB_TEST_DATA "/fuzz/mapreader/seed_crlf.map", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    auto map = map_create(types);
    MPR_readMapText(*map, s.str());
    doc->replaceMap(std::move(map));
    const std::string before = MPR_writeMapText(doc->map());
    const std::string layersBefore = layers();
    ASSERT_NE(overlayPack_getKeptText(map_getOverlayPack(doc->map())), nullptr);

    paint(kSandbag, {{10, 10}, {11, 10}, {12, 10}});
    paint(kVeinhole, {{30, 30}});
    EXPECT_EQ(doc->undoStack().count(), 2);
    EXPECT_EQ(doc->undoStack().undoText(), "Paint overlay");
    const std::string after = MPR_writeMapText(doc->map());
    EXPECT_NE(after, before);

    doc->undo();
    doc->undo();
    EXPECT_EQ(layers(), layersBefore);
    EXPECT_EQ(MPR_writeMapText(doc->map()), before);
    EXPECT_NE(overlayPack_getKeptText(map_getOverlayPack(doc->map())), nullptr);
    doc->redo();
    doc->redo();
    EXPECT_EQ(MPR_writeMapText(doc->map()), after);
}

} // namespace
