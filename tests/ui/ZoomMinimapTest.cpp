// Zooming the map view (Ctrl+wheel and the View menu), the terrain and
// lighting items, and the minimap window: its picture, its rectangle and a
// click or drag on it moving the view.
#include "ui/Resources.h"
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
#include "document/Map.h"
#include "platform/QtShell.h"
#include "render/MapRenderer.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "ui/Commands.h"
#include "ui/MainWindow.h"
#include "ui/MapView.h"
#include "support/CorpusWindow.h"
#include "ui/Minimap.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QScrollBar>
#include <QtTest>

using namespace quib;

class ZoomMinimapTest : public QObject, private test::CorpusWindow {
    Q_OBJECT
private:
    const Map& map() { return window->document().map(); }
    void ctrlWheel(QPoint at, int notches)
    {
        QWheelEvent e(at, port()->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(port(), &e);
    }
    Minimap* showMinimap()
    {
        window->action(cmdMinimap)->trigger();
        Minimap* m = window->minimap();
        m->resize(320, 200);
        return m;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(loadTypes()); }

    void init()
    {
        QVERIFY(openWindow());
        view()->setScroll(40, 40);
    }
    void cleanup() { window.reset(); }

    // Ctrl+wheel zooms one step a notch around the mouse: the cell under it
    // stays, and the scroll bars take the ranges and pages of the zoom.
    void ctrlWheelZoomsAroundTheMouse_data()
    {
        QTest::addColumn<int>("notches");
        QTest::addColumn<int>("percent");
        QTest::newRow("in") << 1 << 200;
        QTest::newRow("out") << -1 << 50;
        QTest::newRow("out twice") << -2 << 25;
    }
    void ctrlWheelZoomsAroundTheMouse()
    {
        QFETCH(int, notches);
        QFETCH(int, percent);
        // A pixel on whole cells at every step, so the scroll grid can keep it.
        const QPoint at(384, 192);
        QTest::mouseMove(port(), at + QPoint(100, 100)); // the cursor may be left at `at` by the last case
        QTest::mouseMove(port(), at);
        const Coordinate before = view()->curTile();
        QCOMPARE(before, view_cellAt(view()->viewState(), map(), at.x(), at.y()));
        ctrlWheel(at, notches);
        const ViewState& v = view()->viewState();
        QCOMPARE(view()->zoomPercent(), percent);
        QCOMPARE(view_cellAt(v, map(), at.x(), at.y()), before);
        QCOMPARE(view()->curTile(), before);
        QCOMPARE(v.horzTiles, port()->width() * 100 / (48 * percent));
        QCOMPARE(view()->horizontalScrollBar()->maximum(), std::max(0, 160 - v.horzTiles - 1));
        QCOMPARE(view()->verticalScrollBar()->maximum(), std::max(0, 125 - v.vertTiles - 1));
        QCOMPARE(view()->horizontalScrollBar()->pageStep(), std::max(1, v.horzTiles));
        QCOMPARE((std::array{view()->horizontalScrollBar()->value(), view()->verticalScrollBar()->value()}),
                 (std::array{v.sx, v.sy}));
        // The painted frame is the zoomed one.
        QCOMPARE(view()->frame().size(), port()->size());
        // A plain wheel still scrolls.
        const int sy = v.sy;
        QWheelEvent down(at, port()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(port(), &down);
        QCOMPARE(v.sy, std::min(sy + 3, v.maxY));
        QCOMPARE(view()->zoomPercent(), percent);
    }

    void viewMenuZoomItems()
    {
        struct Step { int command; int percent; };
        QCOMPARE(window->zoomShown(), QStringLiteral("100 %"));
        for (const Step s : {Step{cmdZoomIn, 200}, Step{cmdZoomIn, 400}, Step{cmdZoomIn, 400}, Step{cmdActualSize, 100},
                             Step{cmdZoomOut, 50}, Step{cmdZoomOut, 25}, Step{cmdZoomOut, 25}, Step{cmdActualSize, 100}}) {
            window->action(s.command)->trigger();
            QCOMPARE(view()->zoomPercent(), s.percent);
            // The status bar shows the zoom.
            QCOMPARE(window->zoomShown(), QStringLiteral("%1 %").arg(s.percent));
        }
        QCOMPARE(window->action(cmdZoomIn)->text(), QStringLiteral("Zoom &in"));
        QCOMPARE(window->action(cmdZoomOut)->text(), QStringLiteral("Zoom &out"));
        QCOMPARE(window->action(cmdActualSize)->text(), QStringLiteral("&Actual size"));
        // The accelerators, Ctrl+= as well as Ctrl++.
        QVERIFY(window->action(cmdZoomIn)->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+="))));
        QVERIFY(window->action(cmdZoomIn)->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl++"))));
        QCOMPARE(window->action(cmdZoomOut)->shortcut(), QKeySequence(QStringLiteral("Ctrl+-")));
        QCOMPARE(window->action(cmdActualSize)->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
        window->activateWindow();
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(view()->zoomPercent(), 200);
        QTest::keyClick(view(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(view()->zoomPercent(), 100);
    }

    void terrainAndLightingItems()
    {
        QAction* ground = window->action(cmdToggleGround);
        QVERIFY(ground && ground->isCheckable() && ground->isChecked());
        QCOMPARE(ground->text(), QStringLiteral("Toggle t&errain"));
        QVERIFY(mapView_shown(window->toggles()).ground);
        ground->trigger();
        QVERIFY(!ground->isChecked());
        QVERIFY(!mapView_shown(window->toggles()).ground);
        // The other toggles are untouched.
        QVERIFY(mapView_shown(window->toggles()).terrain);
        // The preview's colours on the ground: on at first, a toggle of its own.
        QAction* colours = window->action(cmdTogglePreviewColours);
        QVERIFY(colours && colours->isCheckable() && colours->isChecked());
        QCOMPARE(colours->text(), QStringLiteral("Ground colours from preview"));
        QVERIFY(mapView_shown(window->toggles()).previewColours);
        ground->trigger();
        const QImage tinted = view()->frame().copy();
        colours->trigger();
        QVERIFY(!colours->isChecked());
        QVERIFY(!mapView_shown(window->toggles()).previewColours);
        QVERIFY(view()->frame() != tinted); // the corpus map has a preview
        colours->trigger();
        QCOMPARE(view()->frame(), tinted);

        // Lighting preview: one of three, off at first.
        const int items[] = {cmdLightingOff, cmdLightingNormal, cmdLightingStorm};
        const auto checked = [&] {
            QString s;
            for (const int c : items)
                s += window->action(c)->isChecked() ? QLatin1Char('x') : QLatin1Char('-');
            return s;
        };
        QCOMPARE(checked(), QStringLiteral("x--"));
        window->action(cmdLightingStorm)->trigger();
        QCOMPARE(checked(), QStringLiteral("--x"));
        window->action(cmdLightingNormal)->trigger();
        QCOMPARE(checked(), QStringLiteral("-x-"));
        window->action(cmdLightingNormal)->trigger(); // choosing the checked one keeps it
        QCOMPARE(checked(), QStringLiteral("-x-"));
        window->action(cmdLightingOff)->trigger();
        QCOMPARE(checked(), QStringLiteral("x--"));
    }

    void minimapWindowShowsTheViewAndMovesIt()
    {
        QVERIFY(!window->minimapDock()->isVisible());
        QCOMPARE(window->action(cmdMinimap)->text(), QStringLiteral("Minimap"));
        Minimap* m = showMinimap();
        QVERIFY(window->minimapDock()->isVisible());
        // The picture covers the map's Size with the map's shape.
        const QRectF area = m->mapArea();
        QVERIFY(area.width() > 0);
        QVERIFY(qAbs(area.width() / area.height() - (160.0 * 48) / (125.0 * 24)) < 0.01);

        // A click centres the view on the cell under it.
        const QPoint click = area.center().toPoint() + QPoint(40, 20);
        const QPointF p = m->toMap(click);
        const Coordinate cell = view_cellAtMapPoint(view()->viewState(), map(), static_cast<int>(std::floor(p.x())),
                                                    static_cast<int>(std::floor(p.y())));
        const ViewState& v = view()->viewState();
        const std::array before{v.sx, v.sy};
        QTest::mouseClick(m, Qt::LeftButton, {}, click);
        QVERIFY(before != (std::array{v.sx, v.sy}));
        QCOMPARE((std::array{view()->horizontalScrollBar()->value(), view()->verticalScrollBar()->value()}),
                 (std::array{v.sx, v.sy}));
        const ViewPoint c = view_cellCentre(v, map(), cell);
        QVERIFY2(qAbs(c.x - v.width / 2) <= 24 && qAbs(c.y - v.height / 2) <= 12,
                 qPrintable(QStringLiteral("%1, %2 in %3 x %4").arg(c.x).arg(c.y).arg(v.width).arg(v.height)));

        // Dragging moves it on; the marked rectangle follows the view.
        const std::array clicked{v.sx, v.sy};
        QTest::mousePress(m, Qt::LeftButton, {}, click);
        QTest::mouseMove(m, click + QPoint(-60, -30));
        QVERIFY(clicked != (std::array{v.sx, v.sy}));
        QVERIFY(v.sx < clicked[0] && v.sy < clicked[1]);
        QTest::mouseRelease(m, Qt::LeftButton, {}, click + QPoint(-60, -30));
        const ViewRect shown = view_shownRect(v);
        const QPointF topLeft = m->toWidget(QPointF(shown.left, shown.top));
        const QPointF mapped = m->toMap(topLeft);
        QVERIFY(qAbs(mapped.x() - shown.left) < 1 && qAbs(mapped.y() - shown.top) < 1);
        // Zooming out shows more of the map: the rectangle grows.
        const ViewRect small = view_shownRect(v);
        window->action(cmdZoomOut)->trigger();
        const ViewRect large = view_shownRect(v);
        QCOMPARE(large.right - large.left, 2 * (small.right - small.left));
    }

    // Without a preview that decodes, the picture is drawn from the map: a
    // pixel per 24 x 24 frame pixels, the objects as dots of their colours.
    void drawnPictureShowsTheObjects()
    {
        const std::unique_ptr<Map> made = map_create(types);
        Map& m = *made;
        mapPack_setSizeWidth(*m.mapPack, 40);
        mapPack_setSizeHeight(*m.mapPack, 30);
        const Coordinate topLeft = map_getTopLeft(m);
        const Coordinate unitCell = coordinate_add(topLeft, Coordinate{20, -4}); // x 576, y 192
        const Coordinate treeCell = coordinate_add(topLeft, Coordinate{10, 5});  // x 120, y 180
        unit_setPos(*m.units, 0, unitCell);
        terrain_setPos(*m.terrain, 0, treeCell);
        const QImage picture = minimap_picture(m);
        QCOMPARE(picture.size(), QSize(80, 30));
        QCOMPARE(picture.pixel(576 / 24, 192 / 24), 0xFF000000u | MapRenderer::kUnitPen);
        QCOMPARE(picture.pixel(576 / 24 + 1, 192 / 24), 0xFF000000u | MapRenderer::kUnitPen);
        QCOMPARE(picture.pixel(120 / 24, 180 / 24), 0xFF000000u | MapRenderer::kTerrainPen);
        QCOMPARE(picture.pixel(0, 0), 0xFFFFFFFFu);
    }

    // The largest size a file can give makes a picture of a few megapixels,
    // of the map's shape, the objects still where they stand.
    void drawnPictureOfAHugeMapIsBounded()
    {
        const std::unique_ptr<Map> made = map_create(types);
        Map& m = *made;
        mapPack_setSizeWidth(*m.mapPack, 32767);
        mapPack_setSizeHeight(*m.mapPack, 32767);
        const Coordinate topLeft = map_getTopLeft(m);
        unit_setPos(*m.units, 0, coordinate_add(topLeft, Coordinate{20000, 0}));
        const QImage picture = minimap_picture(m);
        QVERIFY(picture.width() > 0 && picture.height() > 0);
        QVERIFY(static_cast<long long>(picture.width()) * picture.height() <= 4ll << 20);
        QVERIFY(std::abs(picture.width() - 2 * picture.height()) <= 2);
        const int scale = (2 * 32767 + picture.width() - 1) / picture.width();
        bool found = false;
        for (int y = 0; y < picture.height() && !found; ++y)
            for (int x = 0; x < picture.width() && !found; ++x)
                found = picture.pixel(x, y) == (0xFF000000u | MapRenderer::kUnitPen);
        QVERIFY2(found, qPrintable(QString("no unit dot at scale %1").arg(scale)));
    }
};

QTEST_MAIN(ZoomMinimapTest)
#include "ZoomMinimapTest.moc"
