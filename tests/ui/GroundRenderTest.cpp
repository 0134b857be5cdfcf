// The ground of the frame: the tile pack's heights under everything, cliff
// edges, the tint by tile, the view's zoom, and the lighting preview.
#include "support/PackMaker.h"
#include "support/TinyTypes.h"

#include "document/Lighting.h"
#include "document/Map.h"
#include "document/MapPack.h"
#include "document/PreviewPack.h"
#include "document/view/ViewGeometry.h"
#include "document/Waypoint.h"
#include "render/MapRenderer.h"
#include "render/SpriteCache.h"
#include "typedb/ObjectInfo.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <map>

using namespace quib;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
QRgb opaque(QRgb c) { return c | 0xFF000000u; }
const ShownKinds kGroundOnly{false, false, false, false, false, false, false, false, false, false};

} // namespace

class GroundRenderTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    TypeDatabase db;
    std::unique_ptr<Map> map;
    std::unique_ptr<SpriteCache> sprites;
    std::unique_ptr<MapRenderer> renderer;
    ViewState view;
    // Level and tile of each cell of the pack made last.
    std::map<std::pair<int, int>, test::TileCell> cells;
    // The cursor and the visible-area rectangle far outside the view.
    const Coordinate farCursor{-200, -200};

    void makeMap(int w, int h, const std::function<void(test::TileCell&)>& make)
    {
        mapPack_setSizeWidth(*map->mapPack, static_cast<std::int16_t>(w));
        mapPack_setSizeHeight(*map->mapPack, static_cast<std::int16_t>(h));
        cells.clear();
        const auto list = test::mapCells(w, h, make);
        for (const auto& c : list)
            cells[{c.cell.u, c.cell.v}] = c;
        mapPack_setIsoMapPack5(*map->mapPack, test::tilePackBody(list));
    }
    const test::TileCell* cellOf(Coordinate c) const
    {
        const auto it = cells.find({c.u, c.v});
        return it == cells.end() ? nullptr : &it->second;
    }
    QImage frame(const ShownKinds& shown = kGroundOnly) { return renderer->render(*map, view, shown, farCursor); }

    // The pixel the ground pass should give at a window pixel, worked out
    // per pixel from the view conversions: the cell under the frame pixel
    // (window / zoom, rounded down), dark where the cell of the window
    // pixel above or below lies two levels or more away.
    QRgb expected(int wx, int wy) const
    {
        // The ground shows, under every window pixel, the cell that picking
        // finds there (at every zoom).
        auto at = [&](int x, int y) { return cellOf(view_cellAt(view, *map, x, y)); };
        const test::TileCell* c = at(wx, wy);
        if (!c)
            return kWhite;
        for (const test::TileCell* n : {at(wx, wy - 1), at(wx, wy + 1)})
            if (n && std::abs(n->level - c->level) >= 2)
                return opaque(MapRenderer::kCliff);
        return opaque(MapRenderer::groundColour(c->level, c->tile));
    }

private Q_SLOTS:
    void init()
    {
        test::oneTypePerTable(db);
        map = map_create(db);
        mapPack_setLocalSizeX(*map->mapPack, -100);
        mapPack_setLocalSizeY(*map->mapPack, -100);
        mapPack_setLocalSizeWidth(*map->mapPack, 1);
        mapPack_setLocalSizeHeight(*map->mapPack, 1);
        sprites = std::make_unique<SpriteCache>(db, dir.path().toStdString());
        renderer = std::make_unique<MapRenderer>(db, *sprites);
        view = ViewState{};
    }

    void colours()
    {
        // Low dark, high light; plain ground (0, and the packs' 0xFFFF and
        // -1) untinted; other tiles tinted, each its own way, gently.
        for (int l = 0; l < 15; ++l)
            QVERIFY(qGray(MapRenderer::groundColour(l, 0)) < qGray(MapRenderer::groundColour(l + 1, 0)));
        QCOMPARE(MapRenderer::groundColour(4, 0xFFFF), MapRenderer::groundColour(4, 0));
        QCOMPARE(MapRenderer::groundColour(4, -1), MapRenderer::groundColour(4, 0));
        QVERIFY(MapRenderer::groundColour(4, 12) != MapRenderer::groundColour(4, 0));
        QVERIFY(MapRenderer::groundColour(4, 12) != MapRenderer::groundColour(4, 13));
        const QRgb plain = MapRenderer::groundColour(4, 0), tinted = MapRenderer::groundColour(4, 12);
        QVERIFY(std::abs(qRed(plain) - qRed(tinted)) <= 12 && std::abs(qGreen(plain) - qGreen(tinted)) <= 12 &&
                std::abs(qBlue(plain) - qBlue(tinted)) <= 12);
        QVERIFY(qGray(MapRenderer::kCliff) < qGray(MapRenderer::groundColour(0, 0)));
    }

    void twoHeightsAndACliffEdge()
    {
        // Level 2 everywhere but a high cell C (5) and its neighbour D
        // (4, one level below C: no edge between them).
        const Coordinate high{5, 6}, near{6, 6};
        makeMap(6, 5, [&](test::TileCell& c) {
            c.level = c.cell == high ? 5 : c.cell == near ? 4 : 2;
            c.tile = c.cell == near ? 77 : 0;
        });
        QVERIFY(cellOf(high) && cellOf(near));
        view_setSize(view, *map, 400, 200);
        const QImage image = frame();
        const ViewPoint c = view_cellCentre(view, *map, high), d = view_cellCentre(view, *map, near);
        QCOMPARE(image.pixel(c.x, c.y), opaque(MapRenderer::groundColour(5, 0)));
        QCOMPARE(image.pixel(d.x, d.y), opaque(MapRenderer::groundColour(4, 77)));
        const ViewPoint o = view_cellCentre(view, *map, {4, 6});
        QCOMPARE(image.pixel(o.x, o.y), opaque(MapRenderer::groundColour(2, 0)));
        // The top right edge of C borders (5, 5), three levels lower: the
        // first pixel of C down the column through the edge's middle and
        // the last one of (5, 5) above it are dark, the next one in C not.
        const int x = c.x + 12;
        int y = c.y - 12;
        while (view_cellAt(view, *map, x, y) != high)
            ++y;
        QCOMPARE(view_cellAt(view, *map, x, y - 1), (Coordinate{5, 5}));
        QCOMPARE(image.pixel(x, y), opaque(MapRenderer::kCliff));
        QCOMPARE(image.pixel(x, y - 1), opaque(MapRenderer::kCliff));
        QCOMPARE(image.pixel(x, y + 1), opaque(MapRenderer::groundColour(5, 0)));
        QCOMPARE(image.pixel(x, y - 2), opaque(MapRenderer::groundColour(2, 0)));
        // Between C and D (one level apart) the edge is not drawn.
        const int dx = c.x + 12;
        int dy = c.y;
        while (view_cellAt(view, *map, dx, dy) == high)
            ++dy;
        QCOMPARE(view_cellAt(view, *map, dx, dy), near);
        QCOMPARE(image.pixel(dx, dy - 1), opaque(MapRenderer::groundColour(5, 0)));
        QCOMPARE(image.pixel(dx, dy), opaque(MapRenderer::groundColour(4, 77)));
    }

    void everyPixelAtEachZoom_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("sx");
        QTest::addColumn<int>("sy");
        QTest::newRow("25 %") << 0.25 << 0 << 0;
        QTest::newRow("100 %") << 1.0 << 0 << 0;
        QTest::newRow("100 % scrolled") << 1.0 << 3 << 2;
        QTest::newRow("400 %") << 4.0 << 0 << 0;
        QTest::newRow("400 % scrolled") << 4.0 << 4 << 5;
    }
    void everyPixelAtEachZoom()
    {
        QFETCH(double, zoom);
        QFETCH(int, sx);
        QFETCH(int, sy);
        // Levels that jump about, so that cliffs are everywhere.
        makeMap(12, 10, [](test::TileCell& c) {
            c.level = static_cast<std::uint8_t>((c.cell.u * 7 + c.cell.v * 3) % 6);
            c.tile = (c.cell.u + c.cell.v) % 3 == 0 ? 0 : c.cell.u;
        });
        view_setSize(view, *map, 300, 180);
        view_setScroll(view, sx, sy);
        QCOMPARE(view.sx, sx);
        view.zoom = zoom;
        const QImage image = frame();
        int ground = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb want = expected(x, y);
                if (image.pixel(x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3, not %4")
                                         .arg(x).arg(y).arg(image.pixel(x, y), 8, 16).arg(want, 8, 16)));
                ground += want != kWhite;
            }
        QVERIFY(ground > 1000);
    }

    void aDiamondIsZoomTimesTheCellInWindowPixels()
    {
        // One cell of its own colour among cells one level off.
        const Coordinate one{7, 8};
        makeMap(10, 8, [&](test::TileCell& c) { c.level = c.cell == one ? 9 : 8; });
        int baseWidth = 0, baseHeight = 0;
        for (const double zoom : {1.0, 2.0, 4.0}) {
            view = ViewState{};
            view_setSize(view, *map, 2000, 1000);
            view.zoom = zoom;
            const QImage image = frame();
            int n = 0, left = image.width(), right = -1, top = image.height(), bottom = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) == opaque(MapRenderer::groundColour(9, 0))) {
                        ++n;
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
            // A diamond of 48 x 24 frame pixels holds 576 of them.
            QCOMPARE(n, static_cast<int>(576 * zoom * zoom));
            if (zoom == 1.0) {
                baseWidth = right - left + 1, baseHeight = bottom - top + 1;
                QVERIFY(baseWidth >= 46 && baseWidth <= 48 && baseHeight >= 23 && baseHeight <= 24);
            }
            QCOMPARE(right - left + 1, static_cast<int>(baseWidth * zoom));
            QCOMPARE(bottom - top + 1, static_cast<int>(baseHeight * zoom));
        }
    }

    void groundOffIsTheWhiteFrame()
    {
        makeMap(8, 6, [](test::TileCell& c) { c.level = static_cast<std::uint8_t>(c.cell.u % 5); });
        waypoint_setPos(*map->waypoints, 3, {6, 9});
        view_setSize(view, *map, 320, 200);
        ShownKinds off;
        off.ground = false;
        const QImage withPackOff = renderer->render(*map, view, off, {4, 8});
        const QImage on = renderer->render(*map, view, {}, {4, 8});
        // The same map without a tile pack: the frame as it always was.
        mapPack_reset(*map->mapPack);
        mapPack_setSizeWidth(*map->mapPack, 8);
        mapPack_setSizeHeight(*map->mapPack, 6);
        mapPack_setLocalSizeX(*map->mapPack, -100);
        mapPack_setLocalSizeY(*map->mapPack, -100);
        mapPack_setLocalSizeWidth(*map->mapPack, 1);
        mapPack_setLocalSizeHeight(*map->mapPack, 1);
        const QImage without = renderer->render(*map, view, {}, {4, 8});
        QCOMPARE(withPackOff, without);
        QVERIFY(on != without);
        // The waypoint lies over the ground.
        const ViewPoint w = view_cellCentre(view, *map, {6, 9});
        QCOMPARE(on.pixel(w.x, w.y - 12), opaque(MapRenderer::kWaypointPen));
        // A pack that does not decode leaves the ground white.
        mapPack_setIsoMapPack5(*map->mapPack, "1=AAAA\n");
        QCOMPARE(renderer->render(*map, view, {}, {4, 8}), without);
    }

    void aNewPackOfTheSameLengthIsDrawn()
    {
        // The decoded layer is kept between frames; a changed text, even
        // one of the same length, is decoded again.
        makeMap(6, 5, [](test::TileCell& c) { c.level = 3; });
        view_setSize(view, *map, 300, 150);
        const ViewPoint c = view_cellCentre(view, *map, {5, 6});
        QCOMPARE(frame().pixel(c.x, c.y), opaque(MapRenderer::groundColour(3, 0)));
        const std::size_t length = mapPack_getIsoMapPack5(*map->mapPack)->size();
        makeMap(6, 5, [](test::TileCell& c) { c.level = 4; });
        QCOMPARE(mapPack_getIsoMapPack5(*map->mapPack)->size(), length);
        QCOMPARE(frame().pixel(c.x, c.y), opaque(MapRenderer::groundColour(4, 0)));
    }

    void lighting()
    {
        const Coordinate low{5, 6}, high{4, 6};
        makeMap(6, 5, [&](test::TileCell& c) { c.level = c.cell == high ? 5 : 2; });
        view_setSize(view, *map, 300, 150);
        const QImage plain = frame();
        // Off by default, and off again gives the same frame.
        QCOMPARE(renderer->lighting(), LightingMode::None);
        renderer->setLighting(LightingMode::Normal);
        renderer->setLighting(LightingMode::None);
        QCOMPARE(frame(), plain);

        // Normal light: ambient 0.5, level step 0.1, red at 0.
        Lighting& light = *map->lighting;
        lighting_setAmbient(light, 0.5);
        lighting_setLevel(light, 0.1);
        lighting_setRed(light, 0.0);
        renderer->setLighting(LightingMode::Normal);
        const QImage lit = frame();
        auto scaled = [](int v, double m) { return std::min(255, static_cast<int>(std::floor(v * m + 0.5))); };
        const ViewPoint l = view_cellCentre(view, *map, low), h = view_cellCentre(view, *map, high);
        const QRgb g2 = MapRenderer::groundColour(2, 0), g5 = MapRenderer::groundColour(5, 0);
        QCOMPARE(lit.pixel(l.x, l.y), qRgb(0, scaled(qGreen(g2), 0.7), scaled(qBlue(g2), 0.7)));
        QCOMPARE(lit.pixel(h.x, h.y), qRgb(0, qGreen(g5), qBlue(g5))); // 0.5 + 5 x 0.1
        // White beside the map is lit as level 0.
        QCOMPARE(lit.pixel(2, 2), qRgb(0, 128, 128));

        // The storm takes the Ion values.
        lighting_setIonAmbient(light, 1.0);
        lighting_setIonLevel(light, 0.0);
        lighting_setIonRed(light, 1.0);
        lighting_setIonGreen(light, 0.5);
        lighting_setIonBlue(light, 0.0);
        renderer->setLighting(LightingMode::Storm);
        const QImage storm = frame();
        QCOMPARE(storm.pixel(l.x, l.y), qRgb(qRed(g2), scaled(qGreen(g2), 0.5), 0));
        QCOMPARE(storm.pixel(2, 2), qRgb(255, 128, 0));
    }

    // Where the map has a preview picture, each cell takes the picture's
    // colour at its place (the picture stretched over the map's Size),
    // shaded by its height; cliff edges stay. The toggle off, a map without
    // a preview and a new map's built-in preview give the plain ground.
    void previewColoursTintTheGround_data()
    {
        QTest::addColumn<int>("preview"); // 0 the new map's built-in one, 1 the picture, 2 an empty one
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<bool>("tinted");
        QTest::newRow("preview") << 1 << true << true;
        QTest::newRow("preview, toggle off") << 1 << false << false;
        QTest::newRow("empty preview") << 2 << true << false;
        QTest::newRow("a new map's built-in preview") << 0 << true << false;
    }
    void previewColoursTintTheGround()
    {
        QFETCH(int, preview);
        QFETCH(bool, toggle);
        QFETCH(bool, tinted);
        // Levels 2 and 3 (no cliffs) and a cliff at a cell of level 6.
        const Coordinate peak{5, 7};
        makeMap(8, 6, [&](test::TileCell& c) { c.level = c.cell == peak ? 6 : static_cast<std::uint8_t>(2 + (c.cell.u & 1)); });
        // The preview: its left half blue, its right half red.
        const int pw = 16, ph = 6;
        const QRgb blue = qRgb(20, 40, 200), red = qRgb(210, 30, 10);
        std::vector<std::uint8_t> rgb;
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                const QRgb c = x < pw / 2 ? blue : red;
                rgb.insert(rgb.end(), {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                                       static_cast<std::uint8_t>(qBlue(c))});
            }
        if (preview > 0) {
            previewPack_setSizeWidth(*map->previewPack, pw);
            previewPack_setSizeHeight(*map->previewPack, ph);
            previewPack_setPreviewPack(*map->previewPack, preview == 1 ? test::packBody(test::lzoChunks(rgb)) : "");
            map->previewPack->packRead = true;
        }
        view_setSize(view, *map, 500, 260);
        ShownKinds shown = kGroundOnly;
        shown.previewColours = toggle;
        const QImage image = frame(shown);
        // The map's left edge in the window: the centre of its top-left cell.
        const int left = view_cellCentre(view, *map, map_getTopLeft(*map)).x, middle = left + 8 * 48 / 2;
        int checked = 0;
        for (const auto& [key, cell] : cells) {
            const ViewPoint c = view_cellCentre(view, *map, cell.cell);
            if (cell.cell == peak || std::abs(c.x - middle) < 4 || !image.rect().contains(c.x, c.y) ||
                !view_onMap(view, *map, cell.cell))
                continue;
            const QRgb want = tinted ? MapRenderer::tintedGroundColour(cell.level, c.x < middle ? blue : red)
                                     : MapRenderer::groundColour(cell.level, cell.tile);
            QCOMPARE(image.pixel(c.x, c.y), opaque(want));
            ++checked;
        }
        QVERIFY(checked > 20);
        // The tint follows the picture's hue, under the height shading.
        QVERIFY(qBlue(MapRenderer::tintedGroundColour(2, blue)) > 3 * qRed(MapRenderer::tintedGroundColour(2, blue)));
        QVERIFY(qGray(MapRenderer::tintedGroundColour(2, red)) < qGray(MapRenderer::tintedGroundColour(3, red)));
        // The peak's edges stay dark.
        const ViewPoint p = view_cellCentre(view, *map, peak);
        int y = p.y - 12;
        while (view_cellAt(view, *map, p.x + 12, y) != peak)
            ++y;
        QCOMPARE(image.pixel(p.x + 12, y), opaque(MapRenderer::kCliff));
    }
};

QTEST_MAIN(GroundRenderTest)
#include "GroundRenderTest.moc"
