// Up to 100 % zoom the renderer writes pictures, kept texts and overlay
// diamonds straight into the frame's pixels, and a repaint of the same view
// into the same image copies back only the ground the last frame drew over.
// Both must give exactly the painter's frame: checked on the largest corpus
// map with the run folder's pictures and with none at all.
#include "document/Celltags.h"
#include "document/Map.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/Structure.h"
#include "document/Terrain.h"
#include "document/Waypoint.h"
#include "document/view/ViewGeometry.h"
#include "mapfile/MPR.h"
#include "render/MapRenderer.h"
#include "render/SpriteCache.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <utility>
#include <vector>

using namespace quib;

// Compares the renderer's fast paths with slower ways to the same frame, and checks the cover mask
// that records which pixels were drawn over. The type database and the two sprite caches are set
// up once, while the map is read again before each test and each data row, so edits to it do not
// leak between them. One test compares two renderers fed the same input in different image
// formats. Another sends one long-lived renderer through a chain of edits and compares each frame
// with that of a new renderer. The edits build on one another, so their order matters.
class FrameRunsTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir empty; // a run folder without pictures
    TypeDatabase db;
    std::unique_ptr<Map> map;
    // Declared after the database and the temporary folder, so both caches are destroyed before
    // them.
    std::unique_ptr<SpriteCache> pictures, none;

    // Builds a view of 700 by 450 window pixels. The scroll comes last, so it is applied to a view
    // that already has its final size and zoom.
    ViewState viewAt(int percent, int sx, int sy)
    {
        ViewState v;
        view_setSize(v, *map, 700, 450);
        view_setZoom(v, *map, percent);
        view_setScroll(v, sx, sy);
        return v;
    }

private Q_SLOTS:
    // Qt Test runs this once before all tests, and a failed check here stops the whole class.
    // Without building types the later frame comparisons would mean little.
    void initTestCase()
    {
        INF_loadInformationFrom(db, QUIB_RUN_DIR "/Quib.inf");
        QVERIFY(objectInfo_numBuildings(db) > 0);
        pictures = std::make_unique<SpriteCache>(db, QUIB_RUN_DIR);
        none = std::make_unique<SpriteCache>(db, empty.path().toStdString());
    }
    // Runs before each test function and each data row. A skip here also skips the cover mask
    // rows, though they do not use the map.
    void init()
    {
        map = map_create(db);
        if (!MPR_readMapFile(*map, QUIB_CORPUS_DIR "/fs_cityscap.map").ok())
            QSKIP("fs_cityscap.map not found beside the tree");
    }

    void coverMaskGivesTheMarkedRuns_data()
    {
        using Runs = QList<QList<int>>; // y, x0, x1 of each run
        QTest::addColumn<int>("width");
        QTest::addColumn<Runs>("marks");
        QTest::addColumn<Runs>("want");
        QTest::newRow("nothing") << 300 << Runs{} << Runs{};
        // Whole groups of four pixels, cut at the frame's right edge.
        QTest::newRow("inside a group") << 300 << Runs{{0, 5, 6}} << Runs{{0, 4, 8}};
        // 290 rounds down to 288, the start of its group. The end at 400 is cut to the width of
        // 299, so the last run may end inside a group.
        QTest::newRow("to the right edge") << 299 << Runs{{1, 290, 400}} << Runs{{1, 288, 299}};
        // Marks may start left of the frame and end right of it: -5 becomes 0 and 5000 becomes
        // 1920.
        QTest::newRow("the whole row") << 1920 << Runs{{0, -5, 5000}} << Runs{{0, 0, 1920}};
        // The first mark crosses x = 256, which is 64 groups of four pixels. The second crosses
        // 512, 768 and 1024, so it also covers whole stretches of 256 pixels. Each must still come
        // out as one run, with 250 rounded down to 248 and 1030 up to 1032.
        QTest::newRow("across words") << 1920 << Runs{{0, 250, 262}, {0, 500, 1030}} << Runs{{0, 248, 264}, {0, 500, 1032}};
        // Runs that end exactly on a multiple of 256 must neither spill into the next stretch nor
        // join across the empty one from 256 to 512.
        QTest::newRow("ending on a word") << 1920 << Runs{{0, 0, 256}, {0, 512, 768}} << Runs{{0, 0, 256}, {0, 512, 768}};
        // 8 to 16 and 16 to 20 share a border and become one run. The gap from 20 to 40 keeps the
        // third mark apart, and its single pixel grows to the group 40 to 44.
        QTest::newRow("touching marks join") << 300 << Runs{{2, 8, 16}, {2, 16, 20}, {2, 40, 41}} << Runs{{2, 8, 20}, {2, 40, 44}};
        // Row 3 is the last of the mask's four rows. Equal columns on different rows stay separate
        // runs, and the untouched rows between give none.
        QTest::newRow("rows apart") << 300 << Runs{{0, 0, 4}, {3, 0, 4}} << Runs{{0, 0, 4}, {3, 0, 4}};
    }
    void coverMaskGivesTheMarkedRuns()
    {
        using Runs = QList<QList<int>>;
        QFETCH(int, width);
        QFETCH(Runs, marks);
        QFETCH(Runs, want);
        CoverMask mask;
        mask.reset(width, 4);
        // A mark {y, x0, x1} is passed as a rectangle one row high, with its right and bottom ends
        // excluded.
        for (const auto& m : marks)
            mask.mark(m[1], m[0], m[2], m[0] + 1);
        Runs got;
        mask.forEachRun([&](int y, int x0, int x1) { got.append({y, x0, x1}); });
        // Lists compare in order, so the runs must also arrive from top to bottom and from left to
        // right.
        QCOMPARE(got, want);
    }

    void runsGiveThePaintersPixels_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("withPictures");
        QTest::addColumn<bool>("transparency");
        // Five zooms, with and without pictures, with and without transparency: 20 rows.
        for (const int percent : {25, 33, 50, 75, 100})
            for (const bool withPictures : {true, false})
                for (const bool transparency : {true, false})
                    QTest::addRow("%d %% %s%s", percent, withPictures ? "pictures" : "no pictures",
                                  transparency ? "" : ", opaque")
                        << percent << withPictures << transparency;
    }
    void runsGiveThePaintersPixels()
    {
        QFETCH(int, percent);
        QFETCH(bool, withPictures);
        QFETCH(bool, transparency);
        SpriteCache& sprites = withPictures ? *pictures : *none;
        // Scrolled so that cells, pictures and names straddle every edge.
        const ViewState view = viewAt(percent, 13, 21);
        ShownKinds shown;
        shown.ground = false; // the painter's frame has no kept ground
        shown.transparency = transparency;
        const Coordinate cursor = view_cellAt(view, *map, 300, 200);
        // A frame of another format than RGB32 is drawn by the painter alone.
        MapRenderer runs(db, sprites), painter(db, sprites);
        // Neither image is filled first, so its pixels start undefined and each draw has to write
        // the whole frame.
        QImage got(view.width, view.height, QImage::Format_RGB32);
        QImage want(view.width, view.height, QImage::Format_ARGB32_Premultiplied);
        for (int round = 0; round < 2; ++round) { // made, then kept
            // Both renderers and both images live through the two rounds, so the second round
            // tests a repaint over a finished frame.
            runs.draw(got, *map, view, shown, cursor);
            painter.draw(want, *map, view, shown, cursor);
            QCOMPARE(got, want.convertToFormat(QImage::Format_RGB32));
        }
        // Something was drawn at all.
        const ShownKinds nothing{false, false, false, false, false, false, false, false, false, false, false, false};
        QVERIFY(got != MapRenderer(db, sprites).render(*map, view, nothing, cursor));
    }

    // Each step edits the map, the view, the shown kinds, the lighting or the cursor, or nothing
    // at all. Then the kept renderer repaints the same image, and the result must equal the frame
    // of a renderer that has no history.
    void repaintsIntoTheSameImageEqualAFreshFrame()
    {
        ViewState view = viewAt(100, 20, 20);
        ShownKinds shown;
        LightingMode lighting = LightingMode::None;
        Coordinate cursor = view_cellAt(view, *map, 200, 150);
        // The window pixel is turned into a cell with the view as it is when the step runs. After
        // a zoom the cursor stays on its old cell until the next call.
        const auto moveCursor = [&](int x, int y) { cursor = view_cellAt(view, *map, x, y); };
        const auto zoom = [&](int percent) { view_setZoom(view, *map, percent); };
        // The first active record of a list drawn in view.
        const auto firstShown = [&](auto& records) -> auto& {
            for (auto& r : records) {
                const ViewPoint c = view_cellCentre(view, *map, r.pos);
                // A margin of 50 pixels keeps the chosen object well inside the window, so that a
                // small move or its removal shows.
                if (r.active && c.x > 50 && c.y > 50 && c.x < view.width - 50 && c.y < view.height - 50)
                    return r;
            }
            // The list must not be empty. With nothing in view the first record is returned, and
            // an edit to it may leave the frame unchanged, which the count of changed frames then
            // catches.
            return records.front();
        };
        // The cell under a window pixel, and an overlay value with a picture.
        const auto spot = [&](int x, int y) { return view_cellAt(view, *map, x, y); };
        const auto pictured = [&] {
            const auto& types = objectInfo_types(db, ObjectTable::Overlay);
            // The index finds the picture, while the type's value is what the overlay pack stores.
            // The two can differ, so the lambda searches by index and returns the value.
            for (std::size_t i = 0; i < types.size(); ++i)
                if (types[i].value >= 0 && types[i].value < 255 && pictures->picture(ObjectTable::Overlay, static_cast<int>(i)))
                    return static_cast<std::uint8_t>(types[i].value);
            return std::uint8_t{0};
        };
        QImage copy;
        // The functions hold references to the locals above and run later, in the loop below. The
        // names serve the failure messages, and one of them also selects a special case there.
        const std::vector<std::pair<const char*, std::function<void()>>> steps = {
            {"the first frame", [] {}},
            {"the same frame again", [] {}},
            {"the cursor moved", [&] { moveCursor(420, 260); }},
            {"a building moved", [&] { firstShown(map->structures->records).pos.u += 3; }},
            {"a terrain object removed", [&] { firstShown(map->terrain->records).active = 0; }},
            {"overlay without a picture set", [&] { overlayPack_setPos(*map->overlayPack, cursor, 0xFE); }},
            {"that overlay cleared", [&] { overlayPack_setPos(*map->overlayPack, cursor, kNoOverlay); }},
            // Repaints of the same overlay and pavement start from the frame
            // those passes left; each change of their input must show.
            {"the cursor moved, the overlay kept", [&] { moveCursor(100, 300); }},
            {"the cursor moved again", [&] { moveCursor(124, 312); }},
            {"overlay with a picture placed", [&] { overlayPack_setPos(*map->overlayPack, spot(500, 200), pictured()); }},
            {"the cursor moved after the overlay", [&] { moveCursor(148, 300); }},
            {"the cursor moved once more", [&] { moveCursor(172, 312); }},
            {"that overlay cleared again", [&] { overlayPack_setPos(*map->overlayPack, spot(500, 200), kNoOverlay); }},
            {"overlay without a picture placed", [&] { overlayPack_setPos(*map->overlayPack, spot(300, 100), 0xFE); }},
            {"the cursor moved by it", [&] { moveCursor(196, 300); }},
            {"the cursor moved by it again", [&] { moveCursor(220, 312); }},
            {"its overlay data changed", [&] { overlayDataPack_setPos(*map->overlayDataPack, spot(300, 100), 0x5A); }},
            {"a pavement placed", [&] {
                 Structure b;
                 b.active = 1;
                 b.type = static_cast<std::int16_t>(objectInfo_getShortNamedBuilding(db, "GAPAVE"));
                 b.pos = spot(450, 330);
                 // Later steps reach this pavement as the last structure record, so no step may
                 // append another structure before it is removed.
                 map->structures->records.push_back(b);
             }},
            {"the cursor moved by the pavement", [&] { moveCursor(244, 300); }},
            {"the cursor moved by the pavement again", [&] { moveCursor(268, 312); }},
            {"the pavement moved", [&] { map->structures->records.back().pos = spot(250, 380); }},
            {"the cursor moved after the pavement", [&] { moveCursor(292, 300); }},
            {"the pavement removed", [&] { map->structures->records.back().active = 0; }},
            {"overlay hidden", [&] { shown.overlay = false; }},
            {"the cursor moved without overlay", [&] { moveCursor(316, 312); }},
            {"overlay shown", [&] { shown.overlay = true; }},
            {"a waypoint and a cell tag placed", [&] {
                 waypoint_setPos(*map->waypoints, 77, view_cellAt(view, *map, 600, 60));
                 Celltag tag;
                 tag.active = 1;
                 tag.pos = view_cellAt(view, *map, 640, 300);
                 map->celltags->records.push_back(tag);
             }},
            {"the waypoint removed", [&] { map->waypoints->records[77].active = 0; }},
            {"pictures without transparency", [&] { shown.transparency = false; }},
            {"buildings hidden", [&] { shown.buildings = false; }},
            {"buildings shown", [&] { shown.buildings = true, shown.transparency = true; }},
            {"zoom 25 %", [&] { zoom(25); }},
            {"the cursor moved at 25 %", [&] { moveCursor(100, 100); }},
            {"a building moved at 25 %", [&] { firstShown(map->structures->records).pos.v += 2; }},
            {"overlay with a picture placed at 25 %", [&] { overlayPack_setPos(*map->overlayPack, spot(400, 260), pictured()); }},
            {"the cursor moved at 25 % after it", [&] { moveCursor(120, 130); }},
            {"that overlay moved at 25 %", [&] {
                 // Finds the cell filled two steps earlier, because size, zoom and scroll have not
                 // changed since. A cell is only 12 by 6 pixels at 25 %, so 30 pixels further each
                 // way is another cell.
                 overlayPack_setPos(*map->overlayPack, spot(400, 260), kNoOverlay);
                 overlayPack_setPos(*map->overlayPack, spot(430, 290), pictured());
             }},
            {"zoom 50 %", [&] { zoom(50); }},
            {"zoom 75 %", [&] { zoom(75); }},
            {"the cursor moved at 75 %", [&] { moveCursor(500, 400); }},
            {"zoom 200 %", [&] { zoom(200); }},
            {"the cursor moved at 200 %", [&] { moveCursor(30, 30); }},
            {"zoom 400 %", [&] { zoom(400); }},
            {"a building moved at 400 %", [&] { firstShown(map->structures->records).pos.u -= 1, moveCursor(300, 200); }},
            {"back to 100 %", [&] { zoom(100); }},
            {"the lighting on", [&] { lighting = LightingMode::Normal; }},
            {"the cursor moved lit", [&] { moveCursor(250, 250); }},
            {"the lighting off", [&] { lighting = LightingMode::None; }},
            {"the cursor moved unlit", [&] { moveCursor(400, 300); }},
            // A name the painter lays out itself (not plain ASCII): the next
            // frame copies the whole ground.
            {"a building of a type unknown, named in other letters", [&] {
                 Structure b;
                 b.active = 1;
                 // No known type, so the name drawn is the kept text.
                 b.type = -1;
                 b.keptType = "Bâtiment ünbekannt";
                 b.pos = view_cellAt(view, *map, 330, 330);
                 map->structures->records.push_back(b);
             }},
            {"that building removed", [&] { map->structures->records.back().active = 0; }},
            {"the cursor moved after", [&] { moveCursor(150, 350); }},
            {"a copy of the image held", [&] { moveCursor(600, 380); }},
            {"the ground off", [&] { shown.ground = false; }},
            {"the ground on", [&] { shown.ground = true; }},
        };
        MapRenderer kept(db, *pictures);
        QImage target(view.width, view.height, QImage::Format_RGB32);
        // Starts as a null image, so the first frame counts as changed.
        QImage last;
        int changed = 0;
        for (const auto& [what, step] : steps) {
            step();
            // Chosen by the step's name: renaming the step without this line would silently drop
            // the check. While the copy shares the pixels, the next write gives the target a new
            // buffer, so the renderer cannot rely on the old address.
            const bool holdCopy = QByteArray(what) == "a copy of the image held";
            if (holdCopy)
                copy = target; // shares the pixels until the next frame writes
            kept.setLighting(lighting);
            kept.draw(target, *map, view, shown, cursor);
            MapRenderer fresh(db, *pictures);
            fresh.setLighting(lighting);
            if (target != fresh.render(*map, view, shown, cursor))
                QFAIL(qPrintable(QStringLiteral("after %1: the repaint differs").arg(QLatin1String(what))));
            if (holdCopy)
                QCOMPARE(copy, last); // the held copy keeps the frame before
            changed += target != last;
            // A deep copy, since a plain assignment would share the pixels and make the next draw
            // move the target to a new buffer. The repaint in place would then not be tested.
            last = target.copy();
        }
        // An edit that falls outside the view or has no visible effect fails here, although its
        // frames match.
        QVERIFY(changed >= static_cast<int>(steps.size()) - 1); // all but the same frame again
        // So many overlay value texts over a few frames that the kept
        // layouts are forgotten and made again, between frames and within one.
        QCOMPARE(view_zoomPercent(view), 100);
        // Each frame takes 38 rows of 30 samples, half a cell apart both ways at 100 %. Several
        // samples can hit one cell, and the last one written stays.
        for (int k = 0; k < 8; ++k) {
            for (int y = 0; y < view.height; y += 12)
                for (int x = 0; x < view.width; x += 24) {
                    const Coordinate c = view_cellAt(view, *map, x, y);
                    // The remainder is 0 to 14, so the values run from 0xF0 to 0xFE and never
                    // reach 0xFF.
                    overlayPack_setPos(*map->overlayPack, c, static_cast<std::uint8_t>(0xF0 + (x / 24 + k) % 15));
                    // Each frame shifts the data by 37, so the texts change from frame to frame.
                    // For y = 444, x = 696 and k = 1 the sum is 259 + 29 + 37 = 325, which wraps
                    // to 69.
                    overlayDataPack_setPos(*map->overlayDataPack, c, static_cast<std::uint8_t>((y / 12 * 7 + x / 24 + k * 37) % 256));
                }
            kept.draw(target, *map, view, shown, cursor);
            // The new renderer gets no lighting call: none is the default, and the steps above
            // left the kept renderer at none too.
            if (target != MapRenderer(db, *pictures).render(*map, view, shown, cursor))
                QFAIL(qPrintable(QStringLiteral("overlay texts, frame %1: the repaint differs").arg(k)));
        }
        // Copied before the stray pixel is written, so it still holds the finished frame. Nothing
        // else changes before the last draw, which therefore has to restore that pixel by itself.
        last = target.copy();
        // Pixels the caller writes between frames never stay.
        target.setPixel(350, 220, 0xFFFF0000);
        kept.draw(target, *map, view, shown, cursor);
        QCOMPARE(target, last);
    }
};

// The class with Q_OBJECT is defined in a source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(FrameRunsTest)
#include "FrameRunsTest.moc"
