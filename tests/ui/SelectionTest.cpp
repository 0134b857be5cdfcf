// Selecting on the map and the Edit menu's Cut, Copy, Paste and Clear, as a
// user works: Shift+drag a rectangle over a base, copy it through the
// system clipboard, paste it elsewhere with Ctrl+V, undo, redo, save and
// reopen; a plain click selects one object, Escape clears; Paste is gray
// while the clipboard holds no clip.
#include "ui/Resources.h"
#include "document/Map.h"
#include "document/Structure.h"
#include "document/edit/Clipboard.h"
#include "mapfile/MPR.h"
#include "support/QueuedShell.h"
#include "support/UiFixture.h"
#include "typedb/INF.h"
#include "ui/Commands.h"
#include "ui/MainWindow.h"
#include "ui/MapView.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace quib;

namespace {

const QString kCorpusMap = QStringLiteral(QUIB_CORPUS_DIR "/fs_cityscap.map");

int placedStructures(const Map& map)
{
    const Structures& s = map_getStructures(map);
    int n = 0;
    for (int i = 0; i < kStructureCapacity; ++i)
        n += structure_isActive(s, i) && structure_getBase(s, i) != 2 ? 1 : 0;
    return n;
}

} // namespace

class SelectionTest : public QObject, private test::MapWindowFixture {
    Q_OBJECT
private:

    MapView* view() { return window->mapView(); }
    QWidget* port() { return view()->viewport(); }
    Document& doc() { return window->document(); }
    const Map& map() { return doc().map(); }
    QPoint at(Coordinate c)
    {
        const ViewPoint p = view_cellCentre(view()->viewState(), map(), c);
        return {p.x, p.y};
    }
    QString selectionText() { return window->findChild<QLabel*>(QStringLiteral("selection"))->text(); }
    void shiftDrag(Coordinate from, Coordinate to)
    {
        QTest::mouseMove(port(), at(from));
        QTest::mousePress(port(), Qt::LeftButton, Qt::ShiftModifier, at(from));
        QTest::mouseMove(port(), at({from.u, to.v}));
        QTest::mouseMove(port(), at(to));
        QTest::mouseRelease(port(), Qt::LeftButton, Qt::ShiftModifier, at(to));
    }
    // A placed building and the cell two to the right and below of it, as
    // the corners of a rectangle of the base around it.
    std::pair<Coordinate, Coordinate> baseAround()
    {
        const Structures& s = map_getStructures(map());
        for (int i = 0; i < kStructureCapacity; ++i)
            if (structure_isActive(s, i) && structure_getBase(s, i) != 2) {
                const Coordinate c = structure_getPos(s, i);
                return {{c.u - 2, c.v - 2}, {c.u + 3, c.v + 3}};
            }
        return {};
    }
    void key(QKeySequence sequence)
    {
        // Shortcuts reach the window as the keyboard sends them.
        QTest::keySequence(window.get(), sequence);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(test::loadRunFolderTypes(types));
    }

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        mapPath = test::copyWritable(*dir, kCorpusMap, QStringLiteral("select.map"));
        QVERIFY(!mapPath.isEmpty());
        QGuiApplication::clipboard()->setText(QStringLiteral("not a clip"));
        window = test::newMainWindow(shell, types);
        QVERIFY(test::showAndWait(*window));
        window->activateWindow();
        window->openFile(mapPath.toStdString());
        const auto [first, last] = baseAround();
        view()->centreOn(Coordinate{(first.u + last.u) / 2, (first.v + last.v) / 2});
    }

    void cleanup()
    {
        doc().markSaved();
        window.reset();
    }

    // Shift+drag selects the rectangle and the status bar says what it
    // holds; Escape clears it; a plain click on a building selects it.
    void dragSelectsAndEscapeClears()
    {
        const auto [first, last] = baseAround();
        shiftDrag(first, last);
        QCOMPARE(view()->selection().cells, std::optional<CellRect>(CellRect{first, last}));
        const ClipCounts counts = selection_counts(map(), view()->selection(), mapView_shown(window->toggles()));
        QVERIFY(counts.objects[static_cast<std::size_t>(ObjectKind::Structure)] > 0);
        QVERIFY2(selectionText().startsWith(QStringLiteral("36 cells: ")), qPrintable(selectionText()));
        QVERIFY(selectionText().contains(QStringLiteral("building")));
        QCOMPARE(doc().undoStack().count(), 0); // selecting is no edit

        QTest::keyClick(view(), Qt::Key_Escape);
        QVERIFY(view()->selection().empty());
        QCOMPARE(selectionText(), QString());

        const Coordinate building{first.u + 2, first.v + 2};
        QTest::mouseMove(port(), at(building));
        QTest::mouseClick(port(), Qt::LeftButton, {}, at(building));
        QVERIFY(view()->selection().object.has_value());
        QCOMPARE(view()->selection().object->kind, ObjectKind::Structure);
        QCOMPARE(doc().undoStack().count(), 0); // a click moves nothing
    }

    // The whole round: copy a base, paste it elsewhere, one undo step each
    // way, save, reopen: the copies are in the file.
    void copyPasteUndoRedoSaveReopen()
    {
        QAction* paste = window->action(cmdPaste);
        QVERIFY(!paste->isEnabled()); // the clipboard holds no clip
        const auto [first, last] = baseAround();
        shiftDrag(first, last);
        const int before = placedStructures(map());
        const ClipCounts counts = selection_counts(map(), view()->selection(), mapView_shown(window->toggles()));
        const int copied = counts.objects[static_cast<std::size_t>(ObjectKind::Structure)];
        key(QKeySequence::Copy);
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("[QuibClip]")));
        QVERIFY(paste->isEnabled());
        QCOMPARE(doc().undoStack().count(), 0);

        // Paste with the cursor eight cells further along u.
        const Coordinate target{first.u + 8, first.v};
        QTest::mouseMove(port(), at(target));
        QCOMPARE(view()->curTile(), target);
        key(QKeySequence::Paste);
        QCOMPARE(doc().undoStack().count(), 1);
        QCOMPARE(QString::fromStdString(doc().undoStack().undoText()), QStringLiteral("Paste"));
        QCOMPARE(placedStructures(map()), before + copied);
        QVERIFY(window->statusBar()->currentMessage().startsWith(QStringLiteral("Pasted ")));
        // The pasted area is the selection now.
        QCOMPARE(view()->selection().cells->first, target);
        const std::string pasted = MPR_writeMapText(map());

        window->doCommand(cmdUndo);
        QCOMPARE(placedStructures(map()), before);
        window->doCommand(cmdRedo);
        QCOMPARE(MPR_writeMapText(map()), pasted);

        window->doCommand(cmdSave);
        QVERIFY(!doc().isModified());
        window->openFile(mapPath.toStdString());
        QCOMPARE(placedStructures(map()), before + copied);
        QCOMPARE(MPR_writeMapText(map()), pasted);
    }

    // Cut takes the selection away as one step and keeps it on the
    // clipboard; Delete clears the object under the cursor.
    void cutAndClear()
    {
        const auto [first, last] = baseAround();
        shiftDrag(first, last);
        const int before = placedStructures(map());
        const ClipCounts counts = selection_counts(map(), view()->selection(), mapView_shown(window->toggles()));
        window->doCommand(cmdCut);
        QCOMPARE(doc().undoStack().count(), 1);
        QCOMPARE(QString::fromStdString(doc().undoStack().undoText()), QStringLiteral("Cut"));
        QCOMPARE(placedStructures(map()),
                 before - counts.objects[static_cast<std::size_t>(ObjectKind::Structure)]);
        QVERIFY(window->action(cmdPaste)->isEnabled());
        window->doCommand(cmdUndo);
        QCOMPARE(placedStructures(map()), before);

        QTest::keyClick(view(), Qt::Key_Escape);
        const Coordinate building{first.u + 2, first.v + 2};
        QTest::mouseMove(port(), at(building));
        key(QKeySequence(Qt::Key_Delete));
        QCOMPARE(placedStructures(map()), before - 1);
        QCOMPARE(QString::fromStdString(doc().undoStack().undoText()), QStringLiteral("Clear"));
    }
};

QTEST_MAIN(SelectionTest)
#include "SelectionTest.moc"
