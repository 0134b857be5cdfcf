// The main window's map view: the frame it paints (the same pixels as
// `quib-tool render`), the cell under the mouse and the status bar, the
// scroll bars, wheel and keys, sliding on empty ground, the toggles.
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
#include "document/edit/Edits.h"
#include "document/view/Picking.h"
#include "document/view/ViewGeometry.h"
#include "platform/QtShell.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "ui/Commands.h"
#include "ui/MainWindow.h"
#include "ui/MapView.h"
#include "ui/Palettes.h"
#include "support/CorpusWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>
#include <vector>

using namespace quib;

class MapViewTest : public QObject, private test::CorpusWindow {
    Q_OBJECT
private:
    void moveTo(QPoint at) { QTest::mouseMove(port(), at); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(loadTypes()); }

    void init()
    {
        QVERIFY(openWindow());
    }
    void cleanup() { window.reset(); }

    void rangesFollowTheMapAndTheSize()
    {
        const ViewState& v = view()->viewState();
        QCOMPARE(v.width, port()->width());
        QCOMPARE(v.horzTiles, port()->width() / 48);
        QCOMPARE(view()->horizontalScrollBar()->maximum(), 160 - v.horzTiles - 1);
        QCOMPARE(view()->verticalScrollBar()->maximum(), 125 - v.vertTiles - 1);
        QCOMPARE(view()->horizontalScrollBar()->pageStep(), v.horzTiles);
        // The end of the range, wherever it lies.
        view()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(v.sy, view()->verticalScrollBar()->maximum());
        view()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(v.sy, view()->verticalScrollBar()->maximum() - v.vertTiles);
    }

    void wheelAndKeysScroll()
    {
        const ViewState& v = view()->viewState();
        view()->setScroll(30, 30);
        const QPoint at(100, 100);
        QWheelEvent down(at, port()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(port(), &down);
        QCOMPARE((std::array{v.sx, v.sy}), (std::array{30, 33}));
        QWheelEvent sideways(at, port()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(port(), &sideways);
        QCOMPARE((std::array{v.sx, v.sy}), (std::array{33, 33}));
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key_Left);
        QTest::keyClick(view(), Qt::Key_PageDown);
        QCOMPARE((std::array{v.sx, v.sy}), (std::array{32, 33 + v.vertTiles}));
    }

    void mouseKeepsTheCellAndTheStatusBar()
    {
        view()->setScroll(40, 50);
        const ViewState& v = view()->viewState();
        moveTo({200, 0});
        const Coordinate expected = coordinate_add(map_getTopLeft(window->document().map()),
                                                   Coordinate{v.sx + v.sy + 4, v.sy - v.sx - 4});
        QCOMPARE(view()->curTile(), expected);
        const QString text = QStringLiteral("%1, %2 (%3)").arg(expected.u).arg(expected.v).arg(coordinate_toCellNumber(expected));
        QVERIFY2(window->statusBar()->currentMessage().startsWith(text), qPrintable(window->statusBar()->currentMessage()));
    }

    void statusTellsThePickAndTogglesHideIt()
    {
        // The first waypoint of the map, under the mouse.
        const Map& map = window->document().map();
        int n = 0;
        while (!waypoint_isActive(*map.waypoints, n))
            ++n;
        const Coordinate cell = waypoint_getPos(*map.waypoints, n);
        const ViewState& v = view()->viewState();
        // Scroll so that the cell is near the middle of the view.
        const Coordinate rel = coordinate_sub(cell, map_getTopLeft(map));
        view()->setScroll((rel.u - rel.v) / 2 - v.horzTiles / 2, (rel.u + rel.v) / 2 - v.vertTiles / 2);
        const ViewPoint c = view_cellCentre(v, map, cell);
        QVERIFY(port()->rect().contains(c.x, c.y));
        moveTo({c.x, c.y});
        QCOMPARE(view()->curTile(), cell);
        QVERIFY2(window->statusBar()->currentMessage().endsWith(QStringLiteral("waypoint %1").arg(n)),
                 qPrintable(window->statusBar()->currentMessage()));
        window->action(cmdToggleFirst + 5)->trigger(); // waypoints
        QVERIFY(!window->statusBar()->currentMessage().contains(QStringLiteral("waypoint")));
        QCOMPARE(view_objectAt(map, mapView_shown(window->toggles()), cell).kind == ObjectKind::Waypoint, false);
    }

    // Off the map the status bar names no cell; on it, a picked object is
    // named with its type's full name as well.
    void statusNamesNoCellOffTheMapAndTheFullName()
    {
        {
            // A map of 10 x 10 cells leaves most of the window off the map.
            QTemporaryDir dir;
            const QString small = dir.filePath(QStringLiteral("small.map"));
            QFile f(small);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Map]\r\nTheater=SNOW\r\nSize=0,0,10,10\r\n\r\n");
            f.close();
            window->openFile(small.toStdString());
            moveTo({port()->width() - 2, port()->height() - 2});
            QVERIFY(!view_onMap(view()->viewState(), window->document().map(), view()->curTile()));
            QCOMPARE(window->statusBar()->currentMessage(), QString());
            moveTo({24, 24});
            QVERIFY(window->statusBar()->currentMessage().startsWith(QStringLiteral("%1, %2 (").arg(view()->curTile().u).arg(view()->curTile().v)));
            window->openFile(corpusMap.toStdString());
        }
        // A structure of a named type (the sample database knows few of the
        // map's), placed on a free cell, under the mouse.
        const Map& map = window->document().map();
        const ShownKinds shown = mapView_shown(window->toggles());
        const ViewState& v = view()->viewState();
        std::optional<Coordinate> free;
        for (int y = 120; y < port()->height() - 120 && !free; y += 12)
            for (int x = 120; x < port()->width() - 120 && !free; x += 24) {
                const Coordinate c = view_cellAt(v, map, x, y);
                bool empty = true;
                for (int du = -3; du <= 3 && empty; ++du)
                    for (int dv = -3; dv <= 3 && empty; ++dv)
                        empty = view_objectAt(map, shown, {c.u + du, c.v + dv}).kind == ObjectKind::None;
                if (empty)
                    free = c;
            }
        QVERIFY(free);
        const std::optional<int> n = edit::placeObject(window->document(), edit::ObjectKind::Structure, *free, 1);
        QVERIFY(n);
        const std::string name = objectInfo_types(map_getTypes(map), ObjectTable::Buildings)[1].name;
        const ViewPoint c = view_cellCentre(v, map, *free);
        moveTo({c.x, c.y});
        const QString status = window->statusBar()->currentMessage();
        QVERIFY2(status.contains(QStringLiteral("structure %1 ").arg(*n)), qPrintable(status));
        QVERIFY2(status.endsWith(QStringLiteral(" (%1)").arg(QString::fromStdString(name))), qPrintable(status));
    }

    // A palette opens over the map's right edge, below the menu bar.
    void palettesOpenBesideTheMapNotOverTheMenuBar()
    {
        window->action(cmdPaletteFirst)->trigger();
        QWidget* palette = window->palettes().window(cmdPaletteFirst);
        QVERIFY(palette && palette->isVisible());
        const QRect map(port()->mapToGlobal(QPoint(0, 0)), port()->size());
        const int menuBottom = window->menuBar()->mapToGlobal(QPoint(0, window->menuBar()->height())).y();
        const QRect frame = palette->frameGeometry();
        QVERIFY2(frame.top() >= menuBottom && map.contains(frame.topLeft()) && frame.right() <= map.right() &&
                     frame.right() > map.right() - 100,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        palette->close();
    }

    // The middle button grabs the map: the content follows the pointer, by
    // whole scroll steps, and the release lets go.
    void middleButtonGrabsTheMap()
    {
        view()->setScroll(40, 50);
        const ViewState& v = view()->viewState();
        const QPoint at(400, 300);
        moveTo(at);
        QTest::mousePress(port(), Qt::MiddleButton, {}, at);
        QVERIFY(view()->isGrabbing());
        // Two cell widths left and three cell heights up: the map moves with
        // the pointer, so the view scrolls right and down.
        QMouseEvent move(QEvent::MouseMove, at - QPoint(2 * 48 + 10, 3 * 24 + 5), port()->mapToGlobal(at - QPoint(106, 77)),
                         Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(port(), &move);
        QCOMPARE((std::array{v.sx, v.sy}), (std::array{42, 53}));
        QTest::mouseRelease(port(), Qt::MiddleButton, {}, at - QPoint(106, 77));
        QVERIFY(!view()->isGrabbing());
        QTest::mouseMove(port(), at);
        QCOMPARE((std::array{v.sx, v.sy}), (std::array{42, 53}));
        QCOMPARE(window->document().undoStack().count(), 0); // nothing edited
    }

    void leftDragOnEmptyGroundSlides()
    {
        view()->setScroll(40, 50);
        const ViewState& v = view()->viewState();
        // Find an empty cell near the middle.
        QPoint at(400, 300);
        const Map& map = window->document().map();
        while (view_objectAt(map, mapView_shown(window->toggles()), view_cellAt(v, map, at.x(), at.y())).kind != ObjectKind::None)
            at += QPoint(48, 0);
        moveTo(at);
        QTest::mousePress(port(), Qt::LeftButton, {}, at);
        // One cell step in +u: 24 right and 12 down.
        QTest::mouseMove(port(), at + QPoint(24, 12));
        QCOMPARE((std::array{v.sx, v.sy}), (std::array{41, 51}));
        QTest::mouseRelease(port(), Qt::LeftButton, {}, at + QPoint(24, 12));
        QTest::mouseMove(port(), at + QPoint(48, 24));
        QCOMPARE((std::array{v.sx, v.sy}), (std::array{41, 51}));
    }

    // What the view paints is always the frame of the state now, whatever
    // changed (a paint with nothing changed copies the frame drawn before):
    // after each step the painted pixels equal a frame drawn anew, but for
    // the yellow mark of the object under edit.
    void paintsTheFrameOfTheStateNow()
    {
        view()->setScroll(40, 50);
        // A cell in the middle of the view.
        const Coordinate cell =
            view_cellAt(view()->viewState(), window->document().map(), port()->width() / 2, port()->height() / 2);
        const std::optional<int> unit = edit::placeObject(window->editor(), edit::ObjectKind::Unit, cell);
        QVERIFY(unit);
        struct Step {
            const char* what;
            std::function<void()> act;
            bool marked;
        };
        const std::vector<Step> steps = {
            {"as opened", [] {}, false},
            {"another unit placed",
             [&] { edit::placeObject(window->editor(), edit::ObjectKind::Unit, Coordinate{cell.u, cell.v + 2}); }, false},
            {"the unit marked", [&] { view()->setMarked(Pick{ObjectKind::Unit, *unit}); }, true},
            {"the marked unit moved",
             [&] { edit::moveObject(window->editor(), edit::ObjectKind::Unit, *unit, Coordinate{cell.u + 2, cell.v}); },
             true},
            {"the move undone", [&] { window->doCommand(cmdUndo); }, true},
            {"the mark gone", [&] { view()->setMarked(Pick{}); }, false},
            {"scrolled", [&] { view()->setScroll(41, 52); }, false},
            {"units hidden", [&] { window->doCommand(cmdToggleUnits); }, false},
            {"zoomed out", [&] { window->doCommand(cmdZoomOut); }, false},
        };
        const QRgb mark = qRgb(255, 230, 0);
        for (const Step& step : steps) {
            step.act();
            const QImage shown = port()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage drawn = view()->frame().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shown.size(), drawn.size());
            int marks = 0, others = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (shown.pixel(x, y) != drawn.pixel(x, y))
                        ++(shown.pixel(x, y) == mark ? marks : others);
            QVERIFY2(others == 0, step.what);
            QVERIFY2((marks > 0) == step.marked, step.what);
        }
    }

    void samePixelsAsTheCommandLine()
    {
        view()->setScroll(40, 50);
        const QImage painted = view()->frame();
        QVERIFY(!painted.isNull());
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("frame.png"));
        const QString size = QStringLiteral("%1x%2").arg(painted.width()).arg(painted.height());
        // The PNG level changes the file, never a pixel.
        for (const QStringList& level : {QStringList{}, QStringList{QStringLiteral("--png-level"), QStringLiteral("0")},
                                         QStringList{QStringLiteral("--png-level"), QStringLiteral("9")}}) {
            QProcess tool;
            tool.setWorkingDirectory(QStringLiteral(QUIB_RUN_DIR));
            tool.start(QStringLiteral(QUIB_TOOL), QStringList{QStringLiteral("render"), corpusMap, out,
                                                              QStringLiteral("--size"), size, QStringLiteral("--scroll"),
                                                              QStringLiteral("40,50")} +
                                                      level);
            QVERIFY(tool.waitForFinished(60000));
            QCOMPARE(tool.exitCode(), 0);
            QImage drawn(out);
            QVERIFY2(!drawn.isNull(), qPrintable(level.join(u' ')));
            QCOMPARE(drawn.convertToFormat(QImage::Format_RGB32), painted.convertToFormat(QImage::Format_RGB32));
        }
    }
};

QTEST_MAIN(MapViewTest)
#include "MapViewTest.moc"
