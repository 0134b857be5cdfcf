// The map check dock: F7 shows the findings of a corpus copy; edits that
// make problems show up after their change notices; a double click on a
// finding about a cell puts the cursor there; a save counts the problems
// in the status bar, the same ones the check of the saved file gives. A
// record's window opens through one entry point where the window exists.
#include "ui/Resources.h"
#include "document/Map.h"
#include "document/check/MapCheck.h"
#include "document/edit/Edits.h"
#include "mapfile/MPR.h"
#include "support/QueuedShell.h"
#include "support/UiFixture.h"
#include "typedb/INF.h"
#include "ui/CheckDock.h"
#include "ui/Commands.h"
#include "ui/MainWindow.h"
#include "ui/MapView.h"
#include "ui/windows/SettingsWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace quib;

class CheckDockTest : public QObject, private test::MapWindowFixture {
    Q_OBJECT
private:

    QTreeWidget* list() { return window->checkDock()->list(); }
    QStringList rows()
    {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list()->topLevelItem(i);
            out << QStringLiteral("[%1] %2: %3").arg(item->text(0), item->text(1), item->text(2));
        }
        return out;
    }
    static QStringList formatted(const std::vector<Finding>& findings)
    {
        QStringList out;
        for (const Finding& f : findings)
            out << QString::fromStdString(mapCheck_formatFinding(f));
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(test::loadRunFolderTypes(types));
    }

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        mapPath = test::copyWritable(*dir, test::corpusPath(QStringLiteral("mis_tsdemo1.map")), QStringLiteral("check.map"));
        QVERIFY(!mapPath.isEmpty());
        window = test::newMainWindow(shell, types);
        QVERIFY(test::showAndWait(*window));
        window->openFile(mapPath.toStdString());
    }

    void cleanup()
    {
        window->document().markSaved();
        window.reset();
    }

    void findingsFollowEditsAndSaves()
    {
        QCOMPARE(window->action(cmdCheckMap)->shortcut(), QKeySequence(Qt::Key_F7));
        window->doCommand(cmdCheckMap);
        QVERIFY(window->checkDock()->isVisible());
        QCOMPARE(list()->topLevelItemCount(), 0); // the corpus map is clean
        QCOMPARE(window->checkDock()->windowTitle(), QStringLiteral("Map check: no problems"));

        // Two problems, as a user makes them: a unit and a building off
        // the map's corner.
        Document& doc = window->document();
        const Coordinate off{1, 1};
        QVERIFY(edit::placeObject(doc, edit::ObjectKind::Unit, off, 0, 0));
        QVERIFY(edit::placeObject(doc, edit::ObjectKind::Structure, Coordinate{2, 1}, 0, 0));
        // The list follows after the change notices, not at once.
        QCOMPARE(list()->topLevelItemCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(list()->topLevelItemCount(), 2, 5000);
        QCOMPARE(rows(), formatted(mapCheck_findings(doc.map())));
        QVERIFY(rows().join('\n').contains(QStringLiteral("outside the map")));

        // A double click on the unit's row puts the cursor on its cell.
        int unitRow = -1;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            if (list()->topLevelItem(i)->text(0) == QStringLiteral("Units"))
                unitRow = i;
        QVERIFY(unitRow >= 0);
        const QRect r = list()->visualItemRect(list()->topLevelItem(unitRow));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(window->mapView()->curTile() == off, false); // a single click chooses nothing
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(window->mapView()->curTile(), off);

        // A save counts the problems; the saved file checks the same.
        window->doCommand(cmdSave);
        QVERIFY(!doc.isModified());
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("2 problems"));
        auto saved = map_create(types);
        QVERIFY(MPR_readMapFile(*saved, mapPath.toStdString()).ok());
        QCOMPARE(rows(), formatted(mapCheck_findings(*saved)));
    }

    // The entry point a finding about a record goes through opens the
    // window of that kind on that record, and tells where there is none.
    void recordWindowsOpenWhereTheyExist()
    {
        Document& doc = window->document();
        const auto unit = edit::placeObject(doc, edit::ObjectKind::Unit, Coordinate{60, 60}, 0, 0);
        QVERIFY(unit);
        const auto windowOf = [&](RecordKind kind) -> RecordWindow* {
            for (RecordWindow* w : window->findChildren<RecordWindow*>())
                if (w->kind() == kind)
                    return w;
            return nullptr;
        };
        // The windows are made when first asked for.
        QVERIFY(window->openRecordWindow(RecordKind::Unit, *unit));
        RecordWindow* shown = windowOf(RecordKind::Unit);
        QVERIFY(shown);
        QVERIFY(shown->isOpen());
        QCOMPARE(shown->slot(), *unit);
        shown->dismiss();
        // Team types have a window once the program has one.
        const bool teamtypes = window->openRecordWindow(RecordKind::Teamtype, 0);
        QCOMPARE(teamtypes, windowOf(RecordKind::Teamtype) != nullptr);
    }
};

QTEST_MAIN(CheckDockTest)
#include "CheckDockTest.moc"
