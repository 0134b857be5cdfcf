// Editing on the map with the mouse and the menus: the popup chosen by the
// object at the cell, creating (from the popup and from a palette
// selection), dragging, sliding, deleting, waypoint numbers, tunnel steps,
// the press that closes a menu, the toggles, undo and redo through the Edit
// menu, the modified title and the question before unsaved work goes.
#include "app/Quib.h"
#include "ui/Resources.h"
#include "document/Aircraft.h"
#include "document/Celltags.h"
#include "document/Infantry.h"
#include "document/Map.h"
#include "document/OverlayPack.h"
#include "document/Structure.h"
#include "document/TeamTypes.h"
#include "document/Terrain.h"
#include "document/Tube.h"
#include "document/Unit.h"
#include "document/Waypoint.h"
#include "document/edit/Edits.h"
#include "mapfile/MPR.h"
#include "platform/QtShell.h"
#include "support/QueuedShell.h"
#include "support/UiFixture.h"
#include "support/UiChecks.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "ui/Commands.h"
#include "ui/MainWindow.h"
#include "ui/MapView.h"
#include "ui/windows/NewMapWindow.h"
#include "ui/windows/SettingsWindows.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>
#include <memory>

using namespace quib;

Q_DECLARE_METATYPE(quib::edit::ObjectKind)
Q_DECLARE_METATYPE(quib::MapPopup)
Q_DECLARE_METATYPE(quib::SaveAnswer)

namespace {


const QString kCorpusMap = QStringLiteral(QUIB_CORPUS_DIR "/fs_cityscap.map");

using test::readAll;

// What the writer makes of the map now, without touching the document's file.
QByteArray written(const Map& map, const QString& path) { return test::savedBytes(map, path); }

// The action of `command` in `menu` or its submenus, or null.
QAction* findAction(QMenu* menu, int command)
{
    if (!menu)
        return nullptr;
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            if (QAction* found = findAction(a->menu(), command))
                return found;
        } else if (!a->isSeparator() && a->data().toInt() == command) {
            return a;
        }
    }
    return nullptr;
}

void collectCommands(QMenu* menu, std::vector<int>& out)
{
    for (QAction* a : menu->actions()) {
        if (a->menu())
            collectCommands(a->menu(), out);
        else if (!a->isSeparator())
            out.push_back(a->data().toInt());
    }
}

QStringList submenuTitles(QMenu* menu)
{
    QStringList titles;
    for (QAction* a : menu->actions())
        if (a->menu())
            titles << a->text();
    return titles;
}

// A create command, a way to fill its table, and what the status bar says
// when the table is full.
struct FullTableCase {
    int command;
    void (*fill)(Map&);
    const char* message;
};

const FullTableCase kFullTables[] = {
    {cmdCreateBuilding,
     [](Map& m) {
         for (int i = 0; i < kStructureCapacity; ++i)
             if (!structure_isActive(map_getStructures(m), i))
                 structure_setPos(map_getStructures(m), i, {1, 1});
     },
     "The building table is full (16,384 buildings)"},
    {cmdCreateUnit,
     [](Map& m) {
         for (int i = 0; i < kUnitCapacity; ++i)
             if (!unit_isActive(map_getUnits(m), i))
                 unit_setPos(map_getUnits(m), i, {1, 1});
     },
     "The unit table is full (16,384 units)"},
    {cmdCreateInfantry,
     [](Map& m) {
         for (int i = 0; i < kInfantryCapacity; ++i)
             if (!infantry_isActive(map_getInfantry(m), i))
                 infantry_setPos(map_getInfantry(m), i, {1, 1});
     },
     "The infantry table is full (16,384 infantry)"},
    {cmdCreateAircraft,
     [](Map& m) {
         for (int i = 0; i < kAircraftCapacity; ++i)
             if (!aircraft_isActive(map_getAircrafts(m), i))
                 aircraft_setPos(map_getAircrafts(m), i, {1, 1});
     },
     "The aircraft table is full (16,384 aircraft)"},
    {cmdCreateWaypoint,
     [](Map& m) {
         for (int i = 0; i < kWaypointCapacity; ++i)
             if (!waypoint_isActive(map_getWaypoints(m), i))
                 waypoint_setPos(map_getWaypoints(m), i, {1, 1});
     },
     "The waypoint table is full (702 waypoints)"},
    {cmdCreateTerrain,
     [](Map& m) {
         for (int i = 0; i < kTerrainCapacity; ++i)
             if (!terrain_isActive(map_getTerrain(m), i))
                 terrain_setPos(map_getTerrain(m), i, {1, 1});
     },
     "The terrain object table is full (16,384 terrain objects)"},
    {cmdCreateTube,
     [](Map& m) {
         for (int i = 0; i < kTubeCapacity; ++i)
             if (!tube_isActive(map_getTubes(m), i))
                 tube_setStart(map_getTubes(m), i, {1, 1});
     },
     "The tunnel table is full (1,000 tunnels)"},
    {cmdCreateCelltag,
     [](Map& m) {
         for (int i = 0; i < kCelltagCapacity; ++i)
             if (!celltag_isActive(map_getCelltags(m), i))
                 celltag_setPos(map_getCelltags(m), i, {1, 1});
     },
     "The cell tag table is full (16,384 cell tags)"},
};

} // namespace

class EditingTest : public QObject, private test::MapWindowFixture {
    Q_OBJECT
private:

    MainWindow& w() { return *window; }
    MapView* view() { return window->mapView(); }
    QWidget* port() { return view()->viewport(); }
    Document& doc() { return window->document(); }
    Map& map() { return doc().map(); }

    QPoint at(Coordinate c)
    {
        const ViewPoint p = view_cellCentre(view()->viewState(), map(), c);
        return {p.x, p.y};
    }
    Pick pickAt(Coordinate c) { return view_objectAt(map(), mapView_shown(w().toggles()), c); }

    // A cell on screen whose square of cells of `radius` around it is empty.
    Coordinate emptyCell(int radius = 3)
    {
        const ViewState& v = view()->viewState();
        for (int y = 120; y < port()->height() - 120; y += 12)
            for (int x = 120; x < port()->width() - 120; x += 24) {
                const Coordinate c = view_cellAt(v, map(), x, y);
                bool empty = true;
                for (int du = -radius; du <= radius && empty; ++du)
                    for (int dv = -radius; dv <= radius && empty; ++dv)
                        empty = pickAt({c.u + du, c.v + dv}).kind == ObjectKind::None;
                if (empty && view_cellAt(v, map(), at(c).x(), at(c).y()) == c)
                    return c;
            }
        return {-1, -1};
    }

    void moveTo(Coordinate c) { QTest::mouseMove(port(), at(c)); }
    void click(Coordinate c, Qt::MouseButton button = Qt::LeftButton)
    {
        moveTo(c);
        QTest::mouseClick(port(), button, {}, at(c));
    }
    // Left press at the first cell, moves through the others, release at
    // the last.
    void drag(const std::vector<Coordinate>& path)
    {
        moveTo(path.front());
        QTest::mousePress(port(), Qt::LeftButton, {}, at(path.front()));
        for (std::size_t i = 1; i < path.size(); ++i)
            QTest::mouseMove(port(), at(path[i]));
        QTest::mouseRelease(port(), Qt::LeftButton, {}, at(path.back()));
    }
    QMenu* popupAt(Coordinate c)
    {
        click(c, Qt::RightButton);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    // Chooses `command` from the popup at `c`; false when it is not there.
    bool choose(Coordinate c, int command)
    {
        QMenu* menu = popupAt(c);
        QAction* a = findAction(menu, command);
        if (menu)
            menu->hide();
        if (!a)
            return false;
        a->trigger();
        return true;
    }
    void menuCommand(int command) { w().action(command)->trigger(); }
    int steps() { return doc().undoStack().index(); }

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<edit::ObjectKind>();
        QVERIFY(test::loadRunFolderTypes(types));
    }

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        mapPath = dir->filePath(QStringLiteral("edit.map"));
        QVERIFY(QFile::copy(kCorpusMap, mapPath));
        shell.saveAnswers.clear();
        shell.openAnswers.clear();
        shell.pathAnswers.clear();
        shell.saveQuestions.clear();
        shell.boxes.clear();
        window = test::newMainWindow(shell, types);
        QVERIFY(test::showAndWait(*window));
        window->openFile(mapPath.toStdString());
        QCOMPARE(doc().fileName(), std::string("edit.map"));
        view()->setScroll(40, 50);
    }

    void cleanup()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->hide();
        window.reset();
        dir.reset();
    }

    void rightClickOpensThePopupOfTheKind_data()
    {
        QTest::addColumn<edit::ObjectKind>("kind");
        QTest::addColumn<bool>("overlayMode");
        QTest::addColumn<MapPopup>("popup");
        QTest::newRow("empty") << edit::ObjectKind::None << false << MapPopup::Main;
        QTest::newRow("building") << edit::ObjectKind::Structure << false << MapPopup::Object;
        QTest::newRow("unit") << edit::ObjectKind::Unit << false << MapPopup::Object;
        QTest::newRow("infantry") << edit::ObjectKind::Infantry << false << MapPopup::Object;
        QTest::newRow("aircraft") << edit::ObjectKind::Aircraft << false << MapPopup::Object;
        QTest::newRow("terrain") << edit::ObjectKind::Terrain << false << MapPopup::Object;
        QTest::newRow("celltag") << edit::ObjectKind::Celltag << false << MapPopup::Object;
        QTest::newRow("waypoint") << edit::ObjectKind::Waypoint << false << MapPopup::Waypoint;
        QTest::newRow("tunnel") << edit::ObjectKind::Tube << false << MapPopup::Tube;
        QTest::newRow("unit, overlay mode") << edit::ObjectKind::Unit << true << MapPopup::Overlay;
        QTest::newRow("empty, overlay mode") << edit::ObjectKind::None << true << MapPopup::Overlay;
    }
    void rightClickOpensThePopupOfTheKind()
    {
        QFETCH(edit::ObjectKind, kind);
        QFETCH(bool, overlayMode);
        QFETCH(MapPopup, popup);
        const Coordinate c = emptyCell();
        if (kind != edit::ObjectKind::None)
            QVERIFY(edit::placeObject(doc(), kind, c));
        if (overlayMode)
            QVERIFY(choose(emptyCell(), cmdEditOverlay));
        QCOMPARE(view()->overlayMode(), overlayMode);
        QMenu* shown = popupAt(c);
        QVERIFY(shown);
        QCOMPARE(shown, w().popupMenu(static_cast<int>(popup)));
        QVERIFY(view()->menuSelecting());
        // Moving over the open menu leaves the cell of its commands.
        QTest::mouseMove(port(), at(c) + QPoint(96, 48));
        QCOMPARE(view()->curTile(), c);
        shown->hide();
        if (overlayMode) {
            QVERIFY(choose(c, cmdStopOverlay));
            QVERIFY(!view()->overlayMode());
        }
    }

    void createFromThePopup_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<edit::ObjectKind>("kind");
        QTest::addColumn<QString>("undoText");
        QTest::newRow("building") << int(cmdCreateBuilding) << edit::ObjectKind::Structure << "&Undo Create building\tCtrl+Z";
        QTest::newRow("unit") << int(cmdCreateUnit) << edit::ObjectKind::Unit << "&Undo Create unit\tCtrl+Z";
        QTest::newRow("infantry") << int(cmdCreateInfantry) << edit::ObjectKind::Infantry << "&Undo Create infantry\tCtrl+Z";
        QTest::newRow("aircraft") << int(cmdCreateAircraft) << edit::ObjectKind::Aircraft << "&Undo Create aircraft\tCtrl+Z";
        QTest::newRow("waypoint") << int(cmdCreateWaypoint) << edit::ObjectKind::Waypoint << "&Undo Create waypoint\tCtrl+Z";
        QTest::newRow("terrain") << int(cmdCreateTerrain) << edit::ObjectKind::Terrain << "&Undo Create terrain object\tCtrl+Z";
        QTest::newRow("tunnel") << int(cmdCreateTube) << edit::ObjectKind::Tube << "&Undo Create tunnel\tCtrl+Z";
        QTest::newRow("celltag") << int(cmdCreateCelltag) << edit::ObjectKind::Celltag << "&Undo Create cell tag\tCtrl+Z";
    }
    void createFromThePopup()
    {
        QFETCH(int, command);
        QFETCH(edit::ObjectKind, kind);
        QFETCH(QString, undoText);
        // A palette selection of another kind does not give the type.
        w().paletteSelection() = PaletteSelection{command == cmdCreateUnit ? 500 : 503, 2, 1};
        const Coordinate c = emptyCell();
        QVERIFY(choose(c, command));
        const Pick pick = pickAt(c);
        QCOMPARE(static_cast<int>(pick.kind), static_cast<int>(kind));
        QCOMPARE(edit::objectPosition(map(), kind, pick.index), std::optional<Coordinate>(c));
        QCOMPARE(steps(), 1);
        QCOMPARE(w().action(cmdUndo)->text(), undoText);
        QVERIFY(w().action(cmdUndo)->isEnabled());
        QCOMPARE(w().paletteSelection().count, 1);
        QVERIFY(!view()->menuSelecting());
        if (kind == edit::ObjectKind::Unit) {
            QCOMPARE(unit_getType(map_getUnits(map()), pick.index), 0);
            QCOMPARE(int(unit_getOwner(map_getUnits(map()), pick.index)), w().houseDisplayed());
        }
    }

    // Count 2 in a unit palette: two clicks place two units of the type,
    // owned by the displayed house; the third click drags as usual.
    void paletteCountPlacesThenDragsAgain()
    {
        const Coordinate a = emptyCell(), b{a.u + 2, a.v}, c{a.u - 2, a.v + 2};
        w().paletteSelection() = PaletteSelection{504, 3, 2};
        click(a);
        click(b);
        QCOMPARE(w().paletteSelection().count, 0);
        const Units& units = map_getUnits(map());
        for (Coordinate cell : {a, b}) {
            const Pick pick = pickAt(cell);
            QCOMPARE(pick.kind, ObjectKind::Unit);
            QCOMPARE(unit_getType(units, pick.index), 3);
            QCOMPARE(int(unit_getOwner(units, pick.index)), w().houseDisplayed());
        }
        QCOMPARE(steps(), 2);
        // The third click on empty ground slides; on a unit it moves it.
        const ViewState& v = view()->viewState();
        drag({c, {c.u + 1, c.v}});
        QCOMPARE((std::array{v.sx, v.sy}), (std::array{41, 51}));
        QCOMPARE(steps(), 2);
        view()->setScroll(40, 50);
        const int slot = pickAt(a).index;
        drag({a, {a.u, a.v + 1}});
        QCOMPARE(unit_getPos(units, slot), (Coordinate{a.u, a.v + 1}));
        QCOMPARE(steps(), 3);
    }

    // A create on a full table makes nothing, keeps the selection's count
    // and says so in the status bar.
    void createOnAFullTableSaysSo()
    {
        Units& units = map_getUnits(map());
        for (int i = 0; i < kUnitCapacity; ++i)
            if (!unit_isActive(units, i))
                unit_setPos(units, i, {1, 1});
        const Coordinate c = emptyCell();
        w().paletteSelection() = PaletteSelection{503, 1, 2};
        click(c);
        QCOMPARE(w().paletteSelection().count, 2);
        QCOMPARE(steps(), 0);
        QCOMPARE(w().statusBar()->currentMessage(), QStringLiteral("The unit table is full (16,384 units)"));
        w().paletteSelection() = {};
        QVERIFY(choose(c, cmdCreateUnit));
        QCOMPARE(steps(), 0);
        QCOMPARE(w().statusBar()->currentMessage(), QStringLiteral("The unit table is full (16,384 units)"));
    }

    // Every create command on its full table: nothing made, and the status
    // bar names the table and its size.
    void createOnEveryFullTableNamesTheTable_data()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < std::size(kFullTables); ++i)
            QTest::newRow(kFullTables[i].message) << static_cast<int>(i);
    }
    void createOnEveryFullTableNamesTheTable()
    {
        QFETCH(int, index);
        const FullTableCase& k = kFullTables[index];
        const Coordinate c = emptyCell();
        k.fill(map());
        w().statusBar()->clearMessage();
        QVERIFY(choose(c, k.command));
        QCOMPARE(steps(), 0);
        QCOMPARE(w().statusBar()->currentMessage(), QString::fromLatin1(k.message));
    }

    // A drag is one undo step however many cells it passes; the object moves
    // by the mouse's steps.
    void dragMovesAnObjectAsOneStep()
    {
        const Coordinate a = emptyCell();
        const int slot = *edit::placeObject(doc(), edit::ObjectKind::Unit, a);
        const int before = steps();
        drag({a, {a.u + 1, a.v}, {a.u + 2, a.v}, {a.u + 2, a.v + 1}});
        QCOMPARE(unit_getPos(map_getUnits(map()), slot), (Coordinate{a.u + 2, a.v + 1}));
        QCOMPARE(steps(), before + 1);
        QVERIFY(!view()->isMoving());
        QCOMPARE(w().action(cmdUndo)->text(), QStringLiteral("&Undo Move unit\tCtrl+Z"));
        menuCommand(cmdUndo);
        QCOMPARE(unit_getPos(map_getUnits(map()), slot), a);
        QCOMPARE(w().action(cmdRedo)->text(), QStringLiteral("&Redo Move unit\tCtrl+Y"));
        // A click without a move leaves no step.
        click(a);
        QCOMPARE(steps(), before);
    }

    // A tunnel follows the mouse only when grabbed by its start cell.
    void tunnelMovesOnlyByItsStartCell()
    {
        const Coordinate s = emptyCell();
        const int t = *edit::placeObject(doc(), edit::ObjectKind::Tube, s);
        QVERIFY(edit::insertTubeSegment(doc(), t, 0));
        QVERIFY(edit::insertTubeSegment(doc(), t, 1)); // two steps along -v
        const Coordinate second{s.u, s.v - 1};
        QCOMPARE(pickAt(second), (Pick{ObjectKind::Tube, t}));
        const int before = steps();
        drag({second, {second.u + 1, second.v}, {second.u + 2, second.v}});
        QCOMPARE(tube_getStart(map_getTubes(map()), t), s);
        QCOMPARE(steps(), before);
        drag({s, {s.u + 1, s.v}, {s.u + 2, s.v}});
        QCOMPARE(tube_getStart(map_getTubes(map()), t), (Coordinate{s.u + 2, s.v}));
        QCOMPARE(steps(), before + 1);
    }

    // Sliding at the ends of the ranges stays in them.
    void slidingIsClampedToTheRanges()
    {
        const ViewState& v = view()->viewState();
        view()->setScroll(0, 0);
        const Coordinate c = emptyCell(0);
        drag({c, {c.u - 1, c.v}, {c.u - 2, c.v}});
        QCOMPARE((std::array{v.sx, v.sy}), (std::array{0, 0}));
        view()->setScroll(v.maxX, v.maxY);
        const Coordinate d = emptyCell(0);
        drag({d, {d.u + 1, d.v}, {d.u + 2, d.v}});
        QCOMPARE((std::array{v.sx, v.sy}), (std::array{v.maxX, v.maxY}));
        QCOMPARE(steps(), 0);
    }

    void deleteFromThePopup_data()
    {
        QTest::addColumn<edit::ObjectKind>("kind");
        QTest::newRow("building") << edit::ObjectKind::Structure;
        QTest::newRow("unit") << edit::ObjectKind::Unit;
        QTest::newRow("terrain") << edit::ObjectKind::Terrain;
        QTest::newRow("celltag") << edit::ObjectKind::Celltag;
        QTest::newRow("waypoint") << edit::ObjectKind::Waypoint;
        QTest::newRow("tunnel") << edit::ObjectKind::Tube;
    }
    void deleteFromThePopup()
    {
        QFETCH(edit::ObjectKind, kind);
        const Coordinate c = emptyCell();
        const int slot = *edit::placeObject(doc(), kind, c);
        QVERIFY(choose(c, cmdDelete));
        QCOMPARE(pickAt(c).kind, ObjectKind::None);
        QCOMPARE(edit::objectPosition(map(), kind, slot), std::nullopt);
        menuCommand(cmdUndo);
        QCOMPARE(static_cast<int>(pickAt(c).kind), static_cast<int>(kind));
        // Properties leaves the document as it is.
        const int before = steps();
        if (kind != edit::ObjectKind::Waypoint && kind != edit::ObjectKind::Tube)
            QVERIFY(choose(c, cmdProperties));
        QCOMPARE(steps(), before);
        QCOMPARE(static_cast<int>(pickAt(c).kind), static_cast<int>(kind));
    }

    void changeIdReachesEveryWaypointNumber()
    {
        QMenu* menu = w().popupMenu(static_cast<int>(MapPopup::Waypoint));
        QCOMPARE(submenuTitles(menu), QStringList{QStringLiteral("Change ID to")});
        QMenu* ids = menu->actions().front()->menu();
        QStringList expected;
        for (int n = 0; n < 100; n += 10)
            expected << QStringLiteral("%1-%2").arg(n).arg(n + 9);
        for (int n = 100; n < 700; n += 100)
            expected << QStringLiteral("%1-%2").arg(n).arg(n + 99);
        expected << QStringLiteral("700-701");
        QCOMPARE(submenuTitles(ids), expected);
        QMenu* sixHundreds = ids->actions()[15]->menu();
        QCOMPARE(submenuTitles(sixHundreds).front(), QStringLiteral("600-609"));
        QCOMPARE(submenuTitles(sixHundreds).back(), QStringLiteral("690-699"));
        std::vector<int> commands;
        collectCommands(ids, commands);
        std::vector<int> every;
        for (int n = 0; n < kWaypointNumbers; ++n)
            every.push_back(waypointCommand(n));
        QCOMPARE(commands, every);
        QCOMPARE(findAction(ids, waypointCommand(650))->text(), QStringLiteral("650"));
    }

    // "Change ID to" marks the numbers in use; the waypoint takes the number
    // chosen (a waypoint of that number elsewhere moves here), and the
    // status bar says what became of both numbers.
    void renumberAWaypoint_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("taken"); // `to` is in use at another cell
        QTest::newRow("3 to 5") << 3 << 5 << false;
        QTest::newRow("3 to 3") << 3 << 3 << false;
        QTest::newRow("650 to 12") << 650 << 12 << false;
        QTest::newRow("12 to 701") << 12 << 701 << false;
        QTest::newRow("650 onto 5, in use, named by a team type") << 650 << 5 << true;
    }
    void renumberAWaypoint()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, taken);
        Waypoints& wp = map_getWaypoints(map());
        const Coordinate c = emptyCell();
        // The numbers in use elsewhere keep their own cells unless taken.
        waypoint_setActive(wp, from, 0);
        const Coordinate elsewhere{c.u + 5, c.v - 2};
        edit::apply(doc(), "fixture", {{DocPart::Waypoints, from}, {DocPart::Waypoints, to}}, [&](Map& m) {
            waypoint_setPos(map_getWaypoints(m), from, c);
            if (from != to) {
                waypoint_setActive(map_getWaypoints(m), to, 0);
                if (taken)
                    waypoint_setPos(map_getWaypoints(m), to, elsewhere);
            }
        });
        if (taken) {
            const auto team = edit::createTeamtype(doc());
            QVERIFY(team);
            teamtype_setWaypoint(map_getTeamtypes(map()), *team, static_cast<std::int16_t>(from));
        }
        doc().markSaved();
        const int before = steps();
        w().statusBar()->clearMessage();
        // The menu marks the waypoint's own number and the numbers in use.
        QMenu* menu = popupAt(c);
        QVERIFY(menu);
        QCOMPARE(findAction(menu, waypointCommand(from))->text(), QStringLiteral("%1 (this waypoint)").arg(from));
        if (from != to)
            QCOMPARE(findAction(menu, waypointCommand(to))->text(),
                     taken ? QStringLiteral("%1 (in use)").arg(to) : QString::number(to));
        QAction* item = findAction(menu, waypointCommand(to));
        menu->hide();
        item->trigger();
        QCOMPARE(pickAt(c), (Pick{ObjectKind::Waypoint, to}));
        QCOMPARE(waypoint_getPos(wp, to), c);
        QCOMPARE(bool(waypoint_isActive(wp, from)), from == to);
        QCOMPARE(steps(), before + (from == to ? 0 : 1));
        const QString status = w().statusBar()->currentMessage();
        if (from == to)
            QVERIFY2(!status.contains(QStringLiteral("now waypoint")), qPrintable(status)); // the cell, as before
        else if (taken)
            QCOMPARE(status, QStringLiteral("waypoint %1 moved here from %2,%3; waypoint %4 removed \u2014 1 script line names it")
                                 .arg(to).arg(elsewhere.u).arg(elsewhere.v).arg(from));
        else
            QVERIFY2(status.startsWith(QStringLiteral("waypoint %1 is now waypoint %2").arg(from).arg(to)), qPrintable(status));
    }

    void tunnelStepsFromThePopup_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("atStep"); // the step whose cell is clicked
        QTest::addColumn<QList<int>>("directions");
        QTest::newRow("insert at the end") << int(cmdTubeInsert) << 2 << QList<int>{0, 0, 0};
        QTest::newRow("remove the second") << int(cmdTubeRemove) << 1 << QList<int>{0};
        QTest::newRow("turn clockwise") << int(cmdTubeTurnClockwise) << 0 << QList<int>{1, 0};
        QTest::newRow("turn counterclockwise") << int(cmdTubeTurnCounterclockwise) << 1 << QList<int>{0, 7};
    }
    void tunnelStepsFromThePopup()
    {
        QFETCH(int, command);
        QFETCH(int, atStep);
        QFETCH(QList<int>, directions);
        const Coordinate s = emptyCell();
        const int t = *edit::placeObject(doc(), edit::ObjectKind::Tube, s);
        QVERIFY(edit::insertTubeSegment(doc(), t, 0));
        QVERIFY(edit::insertTubeSegment(doc(), t, 1)); // steps 0, 0: along -v
        QVERIFY(choose(tube_getTubePos(map_getTubes(map()), t, atStep), command));
        QList<int> now;
        for (int k = 0; k < kTubeSteps && tube_getDirection(map_getTubes(map()), t, k) >= 0; ++k)
            now << tube_getDirection(map_getTubes(map()), t, k);
        QCOMPARE(now, directions);
    }

    // A menu closed with Escape (or by choosing nothing) swallows no click:
    // the next left press places at once. A press on the map while a menu is
    // open only closes the menu; the one after acts. The menu bar's menus
    // likewise.
    void aClosedMenuSwallowsNoClick_data()
    {
        QTest::addColumn<bool>("menuBar");
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("popup, Escape") << false << true;
        QTest::newRow("popup, press on the map") << false << false;
        QTest::newRow("menu bar, Escape") << true << true;
    }
    void aClosedMenuSwallowsNoClick()
    {
        QFETCH(bool, menuBar);
        QFETCH(bool, byEscape);
        const Coordinate c = emptyCell();
        w().paletteSelection() = PaletteSelection{503, 1, 1};
        QMenu* menu = nullptr;
        if (menuBar) {
            moveTo(c);
            menu = qobject_cast<QMenu*>(w().action(cmdUndo)->parent());
            QVERIFY(menu);
            menu->popup(QPoint(0, 0));
        } else {
            menu = popupAt(c);
        }
        QVERIFY(menu && menu->isVisible());
        QVERIFY(view()->menuSelecting());
        if (byEscape) {
            QTest::keyClick(menu, Qt::Key_Escape);
        } else {
            // An open popup takes every press; one outside it closes it and
            // goes no further.
            const QPoint outside = menu->mapFromGlobal(port()->mapToGlobal(at(c))) - QPoint(30, 30);
            QVERIFY(!menu->rect().contains(outside));
            QTest::mouseClick(menu, Qt::LeftButton, {}, outside);
            QCoreApplication::processEvents();
            QCOMPARE(pickAt(c).kind, ObjectKind::None);
            QCOMPARE(w().paletteSelection().count, 1);
        }
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(!view()->menuSelecting());
        click(c);
        QCOMPARE(pickAt(c).kind, ObjectKind::Unit);
        QCOMPARE(w().paletteSelection().count, 0);
    }

    // Every toggle's check mark follows it, overlay and transparency too.
    void togglesAndTheirCheckMarks()
    {
        for (int c = cmdToggleFirst; c <= cmdToggleLast; ++c) {
            QAction* a = w().action(c);
            QVERIFY(a->isCheckable());
            QVERIFY2(a->isChecked(), qPrintable(a->text()));
            menuCommand(c);
            QVERIFY2(!a->isChecked(), qPrintable(a->text()));
            ViewToggles off = w().toggles();
            QCOMPARE(*off.flag(c), false);
            menuCommand(c);
            QVERIFY(a->isChecked());
            ViewToggles on = w().toggles();
            QCOMPARE(*on.flag(c), true);
        }
    }

    // Edits of every kind through mouse and menus, then undone through the
    // Edit menu: the file is written as it was read; redone: as edited.
    void undoAndRedoEveryKindOfEditEndWhereTheyBegan()
    {
        const QByteArray original = written(map(), dir->filePath(QStringLiteral("original.map")));
        QVERIFY(!w().action(cmdUndo)->isEnabled());
        QCOMPARE(w().action(cmdUndo)->text(), QStringLiteral("&Undo\tCtrl+Z"));
        QVERIFY(!w().action(cmdRedo)->isEnabled());
        // Paste is gray while the clipboard holds no clip; Cut, Copy and
        // Clear act on the selection or the object under the cursor.
        QVERIFY(!w().action(cmdPaste)->isEnabled());
        for (int c : {cmdCut, cmdCopy, cmdClear})
            QVERIFY(w().action(c)->isEnabled());

        const Coordinate a = emptyCell(4);
        // Around a cell a, on the sides a building there does not cover.
        QVERIFY(choose(a, cmdCreateBuilding));
        w().paletteSelection() = PaletteSelection{503, 2, 1};
        click({a.u - 3, a.v}); // a unit from the palette
        drag({{a.u - 3, a.v}, {a.u - 3, a.v + 1}, {a.u - 3, a.v + 2}});
        QVERIFY(choose({a.u, a.v - 3}, cmdCreateWaypoint));
        QVERIFY(choose({a.u, a.v - 3}, waypointCommand(650)));
        QVERIFY(choose({a.u - 3, a.v - 3}, cmdCreateTube));
        QVERIFY(choose({a.u - 3, a.v - 3}, cmdTubeInsert));
        QVERIFY(choose({a.u - 3, a.v - 3}, cmdTubeTurnClockwise));
        QVERIFY(choose(a, cmdDelete)); // the building
        QVERIFY(choose({a.u - 2, a.v - 1}, cmdCreateCelltag));
        const int made = steps();
        QCOMPARE(made, 10);
        const QByteArray edited = written(map(), dir->filePath(QStringLiteral("edited.map")));
        QVERIFY(edited != original);

        for (int i = 0; i < made; ++i) {
            QVERIFY(w().action(cmdUndo)->isEnabled());
            menuCommand(cmdUndo);
        }
        QVERIFY(!w().action(cmdUndo)->isEnabled());
        QVERIFY(!doc().isModified());
        QCOMPARE(written(map(), dir->filePath(QStringLiteral("undone.map"))), original);
        menuCommand(cmdSave);
        QCOMPARE(readAll(mapPath), original);
        for (int i = 0; i < made; ++i)
            menuCommand(cmdRedo);
        QVERIFY(!w().action(cmdRedo)->isEnabled());
        QCOMPARE(written(map(), dir->filePath(QStringLiteral("redone.map"))), edited);
        // Saved and read again, the edits stay.
        menuCommand(cmdSave);
        w().openFile(mapPath.toStdString());
        QVERIFY(!doc().isModified());
        QCOMPARE(written(map(), dir->filePath(QStringLiteral("reopened.map"))), edited);
    }

    // The title marks a changed document; undoing back to the clean point
    // and saving clear the mark.
    void titleMarksTheChangedDocument()
    {
        const QString clean = QStringLiteral("Quib 0.45(beta) - edit.map");
        QCOMPARE(w().windowTitle(), clean);
        const Coordinate c = emptyCell();
        QVERIFY(choose(c, cmdCreateUnit));
        QCOMPARE(w().windowTitle(), clean + "*");
        menuCommand(cmdUndo);
        QCOMPARE(w().windowTitle(), clean);
        menuCommand(cmdRedo);
        QCOMPARE(w().windowTitle(), clean + "*");
        menuCommand(cmdSave);
        QCOMPARE(w().windowTitle(), clean);
        menuCommand(cmdUndo);
        QCOMPARE(w().windowTitle(), clean + "*");
    }

    // The accelerators of Undo and Redo act through the same items, and
    // only while they have a step.
    void undoAndRedoKeys()
    {
        QCOMPARE(w().action(cmdRedo)->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
        w().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const Coordinate c = emptyCell();
        QVERIFY(choose(c, cmdCreateUnit));
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pickAt(c).kind, ObjectKind::None);
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier); // nothing left to undo
        QCOMPARE(steps(), 0);
        QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(pickAt(c).kind, ObjectKind::Unit);
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(pickAt(c).kind, ObjectKind::Unit);
        QCOMPARE(steps(), 1);
    }

    // In overlay mode the left button paints: it neither drags objects nor
    // slides the view, and the stroke ends with the release.
    void overlayModePaintsInsteadOfDragging()
    {
        const Coordinate c = emptyCell();
        const int slot = *edit::placeObject(doc(), edit::ObjectKind::Unit, c);
        QVERIFY(choose(emptyCell(), cmdEditOverlay));
        const int before = steps();
        moveTo(c);
        QTest::mousePress(port(), Qt::LeftButton, {}, at(c));
        QVERIFY(view()->isPainting());
        QTest::mouseMove(port(), at({c.u + 1, c.v}));
        QTest::mouseMove(port(), at({c.u + 2, c.v}));
        QTest::mouseRelease(port(), Qt::LeftButton, {}, at({c.u + 2, c.v}));
        QVERIFY(!view()->isPainting());
        QCOMPARE(unit_getPos(map_getUnits(map()), slot), c);
        QCOMPARE((std::array{view()->viewState().sx, view()->viewState().sy}), (std::array{40, 50}));
        QVERIFY(steps() <= before + 1); // one stroke, one step at most
        QVERIFY(choose(c, cmdStopOverlay));
        QVERIFY(!view()->overlayMode());
    }

    // A stroke with the raw overlay value over three cells: each cell gets
    // the value, the stroke is one step, and undo takes the whole stroke back.
    void aPaintStrokeIsOneUndoStep()
    {
        const Coordinate c = emptyCell();
        QVERIFY(choose(c, cmdEditOverlay));
        QVERIFY(choose(c, 2048 + 0x1B));
        const int before = steps();
        const std::vector<Coordinate> cells = {c, {c.u + 1, c.v}, {c.u + 2, c.v}};
        moveTo(cells[0]);
        QTest::mousePress(port(), Qt::LeftButton, {}, at(cells[0]));
        QTest::mouseMove(port(), at(cells[1]));
        QTest::mouseMove(port(), at(cells[2]));
        QTest::mouseRelease(port(), Qt::LeftButton, {}, at(cells[2]));
        for (const Coordinate& cell : cells)
            QCOMPARE(int(overlayPack_getPos(*map().overlayPack, cell)), 0x1B);
        QCOMPARE(steps(), before + 1);
        window->action(cmdUndo)->trigger();
        for (const Coordinate& cell : cells)
            QCOMPARE(int(overlayPack_getPos(*map().overlayPack, cell)), 255);
        QVERIFY(choose(c, cmdStopOverlay));
    }

    // File / Open and File / New with unsaved work: the question, and what
    // each answer does.
    void openAndNewAskBeforeUnsavedWorkGoes_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<SaveAnswer>("answer");
        QTest::addColumn<bool>("failingSave");
        for (int c : {int(cmdOpen), int(cmdNew)}) {
            const char* name = c == cmdOpen ? "open" : "new";
            QTest::addRow("%s, save", name) << c << SaveAnswer::Save << false;
            QTest::addRow("%s, discard", name) << c << SaveAnswer::Discard << false;
            QTest::addRow("%s, cancel", name) << c << SaveAnswer::Cancel << false;
            QTest::addRow("%s, failing save", name) << c << SaveAnswer::Save << true;
        }
    }
    void openAndNewAskBeforeUnsavedWorkGoes()
    {
        QFETCH(int, command);
        QFETCH(SaveAnswer, answer);
        QFETCH(bool, failingSave);
        const QByteArray original = readAll(mapPath);
        const QString other = dir->filePath(QStringLiteral("other.map"));
        QVERIFY(QFile::copy(kCorpusMap, other));
        const Coordinate c = emptyCell();
        QVERIFY(choose(c, cmdCreateUnit));
        if (failingSave)
            QVERIFY(QFile::remove(mapPath) && QDir().mkdir(mapPath)); // a folder cannot be written as a file
        shell.saveAnswers.push_back(answer);
        shell.openAnswers.push_back(other.toStdString());
        // File / New opens "New map"; its "Create new map" asks and makes the map.
        const auto fileCommand = [&](int c) {
            menuCommand(c);
            if (c == cmdNew)
                static_cast<NewMapWindow*>(w().settingsWindows().forCommand(cmdNew))->createButton()->click();
        };
        fileCommand(command);
        QCOMPARE(shell.saveQuestions, std::vector<std::string>{"edit.map"});
        const bool goesOn = answer != SaveAnswer::Cancel && !failingSave;
        if (goesOn) {
            QCOMPARE(doc().fileName(), std::string(command == cmdOpen ? "other.map" : "Untitled"));
            QVERIFY(!doc().isModified());
            QCOMPARE(steps(), 0);
        } else {
            QCOMPARE(doc().fileName(), std::string("edit.map"));
            QVERIFY(doc().isModified());
            QCOMPARE(pickAt(c).kind, ObjectKind::Unit);
            QCOMPARE(shell.openAnswers.size(), std::size_t(1)); // no dialog
        }
        QCOMPARE(shell.boxes.size(), failingSave ? 1 : 0);
        if (!failingSave) {
            const bool saved = answer == SaveAnswer::Save;
            QCOMPARE(readAll(mapPath) != original, saved);
        }
        // Unchanged work is not asked about.
        if (goesOn) {
            fileCommand(command);
            QCOMPARE(shell.saveQuestions.size(), std::size_t(1));
        }
    }
};

QTEST_MAIN(EditingTest)
#include "EditingTest.moc"
