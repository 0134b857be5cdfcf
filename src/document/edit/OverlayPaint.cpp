#include "document/edit/OverlayPaint.h"

#include "document/edit/EditorAccess.h"

#include "core/Random.h"
#include "document/Document.h"
#include "document/Map.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/edit/Edits.h"

#include <array>
#include <cstdint>

namespace quib::edit {

namespace {

// Overlay values the tools and updates know.
constexpr int kSandbagWall = 0;
constexpr int kConcreteWall = 2;
constexpr int kNodWall = 26;
constexpr int kTrackFirst = 39;
constexpr int kTrackLast = 50;
constexpr int kVeinhole = 167;
constexpr int kVeinholeDummy = 178;

struct Offset {
    int du;
    int dv;
};

// The eight neighbours in the order the ring is written and searched.
constexpr std::array<Offset, 8> kRing = {{{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}};
// The cell and its eight neighbours: the updates after every tool.
constexpr std::array<Offset, 9> kNine = {
    {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}};
// The cells at distance 2, updated around a new veinhole monster.
constexpr std::array<Offset, 16> kOuterRing = {{{-2, -2},
                                               {-2, -1},
                                               {-2, 0},
                                               {-2, 1},
                                               {-2, 2},
                                               {-1, -2},
                                               {-1, 2},
                                               {0, -2},
                                               {0, 2},
                                               {1, -2},
                                               {1, 2},
                                               {2, -2},
                                               {2, -1},
                                               {2, 0},
                                               {2, 1},
                                               {2, 2}}};

struct Bit {
    Offset at;
    int bit;
};

// A wall joins the walls of its own kind on its four sides.
constexpr std::array<Bit, 4> kWallBits = {{{{0, -1}, 1}, {{1, 0}, 2}, {{0, 1}, 4}, {{-1, 0}, 8}}};
// A track piece looks at all eight neighbours.
constexpr std::array<Bit, 8> kTrackBits = {{{{-1, -1}, 1},
                                            {{-1, 0}, 2},
                                            {{-1, 1}, 4},
                                            {{0, -1}, 8},
                                            {{0, 1}, 16},
                                            {{1, -1}, 32},
                                            {{1, 0}, 64},
                                            {{1, 1}, 128}}};

struct TrackPiece {
    int bits; // both bits must be set
    int piece;
};

// Searched in order: the first piece whose two ends both have track wins.
constexpr std::array<TrackPiece, 12> kTrackPieces = {{{1 | 128, 39},
                                                      {4 | 32, 40},
                                                      {8 | 16, 41},
                                                      {2 | 64, 42},
                                                      {8 | 128, 43},
                                                      {2 | 128, 44},
                                                      {1 | 64, 45},
                                                      {1 | 16, 46},
                                                      {4 | 8, 47},
                                                      {4 | 64, 48},
                                                      {2 | 32, 49},
                                                      {16 | 32, 50}}};

Coordinate at(Coordinate c, Offset o) { return Coordinate{c.u + o.du, c.v + o.dv}; }

int overlayAt(const Document& doc, Coordinate c) { return overlayPack_getPos(map_getOverlayPack(doc.map()), c); }
int dataAt(const Document& doc, Coordinate c) { return overlayDataPack_getPos(map_getOverlayDataPack(doc.map()), c); }

bool insideLayers(Coordinate c) { return c.u >= 0 && c.v >= 0 && c.u < kOverlaySide && c.v < kOverlaySide; }

// Cells outside the layers ignore the write (setOverlay refuses them).
void put(Document& doc, Coordinate c, int overlay, int data)
{
    setOverlay(doc, c, static_cast<std::uint8_t>(overlay), static_cast<std::uint8_t>(data));
}

// A draw of the map's generator reduced modulo n, as a step of the stroke
// (it holds the generator, so that undo draws the same numbers again).
int draw(Document& doc, int n)
{
    int drawn = 0;
    apply(doc, "Paint overlay", {}, [&](Map& m) { drawn = random_next(m.random) % n; });
    return drawn;
}

void writeRing(Document& doc, Coordinate c)
{
    put(doc, c, kVeinhole, 0);
    for (const Offset& o : kRing)
        put(doc, at(c, o), kVeinholeDummy, 0);
}

bool isTrack(int overlay) { return overlay >= kTrackFirst && overlay <= kTrackLast; }

// What the tool writes at `c`; no tool writes nothing.
void applyTool(Document& doc, const OverlayTool& tool, Coordinate c)
{
    // Tiberium: the overlay value is drawn before the data value.
    auto tiberium = [&](int first) {
        const int overlay = first + draw(doc, 20);
        const int data = draw(doc, 12);
        put(doc, c, overlay, data);
    };
    const int variant = tool.variant;
    using B = OverlayBrush;
    switch (tool.brush) {
    case B::None: return;
    case B::GreenTiberium: tiberium(102); return;
    case B::BlueTiberium: tiberium(127); return;
    case B::BlueTiberium2: tiberium(147); return;
    case B::Veins: put(doc, c, 126, 48); return;
    case B::VeinholeMonster:
        writeRing(doc, c);
        for (const Offset& o : kOuterRing)
            overlay_update(doc, at(c, o));
        return;
    case B::NodWall: put(doc, c, kNodWall, 0); return;
    case B::SandbagWall: put(doc, c, kSandbagWall, 0); return;
    case B::Track: put(doc, c, kTrackFirst, 0); return;
    case B::ConcreteWall: put(doc, c, kConcreteWall, 0); return;
    case B::Crystals: put(doc, c, 27 + draw(doc, 12), 0); return;
    case B::RandomRock: put(doc, c, 173 + draw(doc, kOverlayRocks), 0); return;
    case B::RandomDesertRock: put(doc, c, 168 + draw(doc, kOverlayRocks), 0); return;
    case B::Rock:
        if (variant >= 0 && variant < kOverlayRocks)
            put(doc, c, 173 + variant, 0);
        return;
    case B::DesertRock:
        if (variant >= 0 && variant < kOverlayRocks)
            put(doc, c, 168 + variant, 0);
        return;
    case B::RandomBox: put(doc, c, 61 + draw(doc, kOverlayBoxes), 0); return;
    case B::Box:
        if (variant >= 0 && variant < kOverlayBoxes)
            put(doc, c, 61 + variant, 0);
        return;
    case B::EntranceNW: put(doc, c, 55, 0); return;
    case B::EntranceNE: put(doc, c, 56, 0); return;
    case B::EntranceSW: put(doc, c, 58, 0); return;
    case B::EntranceSE: put(doc, c, 57, 0); return;
    case B::Eraser: put(doc, c, 255, 0); return;
    case B::RawValue: put(doc, c, tool.special & 0xFF, tool.dataSpecial & 0xFF); return;
    }
}

} // namespace

void overlay_place(Editor editor, const OverlayTool& tool, Coordinate cell)
{
    Document& doc = documentOf(editor);
    // A click beside the map paints nothing, and neither does it bring the
    // map's edge cells up to date: painting there changes nothing at all.
    if (!insideLayers(cell))
        return;
    applyTool(doc, tool, cell);
    for (const Offset& o : kNine)
        overlay_update(doc, at(cell, o));
}

void overlay_update(Editor editor, Coordinate cell)
{
    Document& doc = documentOf(editor);
    const int o = overlayAt(doc, cell);
    if (o == kVeinhole) {
        // A monster always renews its ring.
        writeRing(doc, cell);
        return;
    }
    if (o == kVeinholeDummy) {
        for (const Offset& n : kRing)
            if (overlayAt(doc, at(cell, n)) == kVeinhole)
                return;
        put(doc, cell, 255, 0); // lost its monster
        return;
    }
    if (o == kSandbagWall || o == kConcreteWall || o == kNodWall) {
        int bits = 0;
        for (const Bit& b : kWallBits)
            if (overlayAt(doc, at(cell, b.at)) == o)
                bits |= b.bit;
        put(doc, cell, o, bits);
        return;
    }
    if (isTrack(o)) {
        int s = 0;
        for (const Bit& b : kTrackBits)
            if (isTrack(overlayAt(doc, at(cell, b.at))))
                s |= b.bit;
        for (const TrackPiece& p : kTrackPieces)
            if ((s & p.bits) == p.bits) {
                // Only the piece changes: the data value is written back.
                put(doc, cell, p.piece, dataAt(doc, cell));
                return;
            }
    }
}

} // namespace quib::edit
