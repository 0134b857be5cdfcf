// File / Open, Save and Save As through the menus, with the file dialogs
// answered by the test.
#include "app/Quib.h"
#include "document/Map.h"
#include "document/MapPack.h"
#include "document/Unit.h"
#include "document/edit/Edits.h"
#include "mapfile/MPR.h"
#include "platform/QtShell.h"
#include "support/QueuedShell.h"
#include "support/UiChecks.h"
#include "support/UiFixture.h"
#include "ui/MainWindow.h"
#include "ui/MapView.h"
#include "ui/windows/NewMapWindow.h"
#include "ui/windows/SettingsWindows.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <sys/stat.h>

using namespace quib;

namespace {

// Answers the dialogs from queues and records the boxes and every title the
// main window shows.
class DialogShell : public test::QueuedShell, public QObject {
public:
    DialogShell() { qApp->installEventFilter(this); }
    ~DialogShell() override { qApp->removeEventFilter(this); }
    QStringList titles;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::WindowTitleChange && qobject_cast<MainWindow*>(o))
            titles << static_cast<QWidget*>(o)->windowTitle();
        return false;
    }
};

// A failing check inside `f` ends the program's loop at once.
using test::whenShown;

void command(int c) { test::mainWindow()->action(c)->trigger(); }

// The about window of the main window, or null.
QWidget* aboutWindow()
{
    for (QWidget* w : test::mainWindow()->findChildren<QWidget*>())
        if (w->isWindow() && w->windowTitle() == QStringLiteral("About QUIB"))
            return w;
    return nullptr;
}

const Map& shownMap() { return test::mainWindow()->document().map(); }

using test::readAll;

} // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QDir::setCurrent(QStringLiteral(QUIB_RUN_DIR)); }

    void openShowsProgressThenTheNameAndSaveWritesItBack()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath("mission.map");
        {
            QFile f(in);
            f.open(QIODevice::WriteOnly);
            f.write("[Kept]\r\nKey=Value\r\n\r\n[Map]\r\nTheater=SNOW\r\nSize=0,0,40,30\r\n\r\n");
        }
        DialogShell shell;
        shell.openAnswers.push_back(in.toStdString());
        QString titleAfterOpen, titleAfterSave;
        QByteArray saved;
        whenShown([&] {
            command(101); // Open
            titleAfterOpen = test::mainWindow()->windowTitle();
            QCOMPARE(mapPack_getTheater(map_getMapPack(shownMap())), std::string("SNOW"));
            command(102); // Save: the file is titled, so no question
            titleAfterSave = test::mainWindow()->windowTitle();
            saved = readAll(in);
            command(104);
        });
        quib_run(shell);
        QCOMPARE(titleAfterOpen, QStringLiteral("Quib 0.45(beta) - mission.map"));
        QVERIFY(shell.titles.contains(QStringLiteral("Quib 0.45(beta) - mission.map(0%)")));
        QVERIFY(shell.titles.contains(QStringLiteral("Quib 0.45(beta) - Packing (0%)")));
        QCOMPARE(titleAfterSave, QStringLiteral("Quib 0.45(beta) - mission.map"));
        QCOMPARE(shell.pathQuestions, 0);
        QVERIFY(saved.startsWith("[Kept]\r\nKey=Value\r\n\r\n[SpecialFlags]\r\n"));
        QVERIFY(saved.contains("Theater=SNOW\r\nSize=0,0,40,30\r\n"));
        QVERIFY(shell.boxes.isEmpty());
    }

    void saveOfAnUntitledMapAsksAndCancelWritesNothing()
    {
        QTemporaryDir dir;
        DialogShell shell;
        shell.pathAnswers.push_back(std::nullopt);
        shell.pathAnswers.push_back(dir.filePath("new.mpr").toStdString());
        bool untitledAfterCancel = false;
        QString title;
        whenShown([&] {
            command(102); // Save of "Untitled" asks; cancelled
            untitledAfterCancel = test::mainWindow()->document().isUntitled();
            command(103); // Save As
            title = test::mainWindow()->windowTitle();
            command(104);
        });
        quib_run(shell);
        QVERIFY(untitledAfterCancel);
        QCOMPARE(shell.pathQuestions, 2);
        QVERIFY(QFile::exists(dir.filePath("new.mpr")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        QCOMPARE(title, QStringLiteral("Quib 0.45(beta) - new.mpr"));
    }

    // Save As to a named pipe is refused with a message: the pipe stays a
    // pipe (nothing waits on a reader), the map stays untitled.
    void saveAsToAPipeIsRefused()
    {
        QTemporaryDir dir;
        const std::string pipe = dir.filePath("pipe.mpr").toStdString();
        QVERIFY(::mkfifo(pipe.c_str(), 0600) == 0);
        DialogShell shell;
        shell.pathAnswers.push_back(pipe);
        bool untitled = false;
        whenShown([&] {
            command(103); // Save As
            untitled = test::mainWindow()->document().isUntitled();
            command(104);
        });
        quib_run(shell);
        QVERIFY(untitled);
        QCOMPARE(shell.boxes.size(), 1);
        QVERIFY2(shell.boxes[0].contains(QStringLiteral("is a pipe, not a file")), qPrintable(shell.boxes[0]));
        struct stat st {};
        QVERIFY(::lstat(pipe.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    }

    // A loaded document hides the windows that showed the old one; a load
    // that fails leaves them.
    void loadHidesTheSettingsWindows()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath("shown.map");
        {
            QFile f(in);
            f.open(QIODevice::WriteOnly);
            f.write("[Map]\r\nTheater=SNOW\r\n\r\n");
        }
        DialogShell shell;
        shell.openAnswers.push_back(std::string("/nonexistent/folder/x.map"));
        shell.openAnswers.push_back(in.toStdString());
        bool shownAfterFailure = false, shownAfterLoad = true;
        whenShown([&] {
            command(600); // About
            command(101); // the missing file
            shownAfterFailure = aboutWindow() && aboutWindow()->isVisible();
            command(101);
            shownAfterLoad = aboutWindow() && aboutWindow()->isVisible();
            command(104);
        });
        quib_run(shell);
        QVERIFY(shownAfterFailure);
        QVERIFY(!shownAfterLoad);
        QCOMPARE(shell.boxes.size(), 1);
    }

    // A new or opened map starts at its visible area's top-left (the map's
    // top-left where it has none), not where the last map was scrolled to.
    void newAndOpenStartAtTheMapsTopLeft()
    {
        QTemporaryDir dir;
        const QString withArea = dir.filePath("area.map"), without = dir.filePath("plain.map");
        for (const auto& [path, local] : {std::pair{withArea, "LocalSize=3,5,150,150\r\n"}, std::pair{without, ""}}) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray("[Map]\r\nTheater=SNOW\r\nSize=0,0,200,200\r\n") + local + "\r\n");
        }
        DialogShell shell;
        for (const QString& p : {withArea, without, withArea})
            shell.openAnswers.push_back(p.toStdString());
        QList<QPoint> seen;
        whenShown([&] {
            MapView* view = test::mainWindow()->mapView();
            const auto scrolled = [&] { return QPoint(view->viewState().sx, view->viewState().sy); };
            for (int c : {101, 101, 100, 101}) { // Open, Open, New, Open
                view->setScroll(40, 50);
                QCOMPARE(scrolled(), QPoint(40, 50));
                command(c);
                if (c == 100) // File / New opens "New map"; its button makes the map
                    static_cast<NewMapWindow*>(test::mainWindow()->settingsWindows().forCommand(c))->createButton()->click();
                seen << scrolled();
            }
            command(104);
        });
        quib_run(shell);
        QCOMPARE(seen, (QList<QPoint>{{3, 5}, {0, 0}, {0, 0}, {3, 5}}));
    }

    // Edit / Undo takes the last step of the edit layer back, and the
    // document is unchanged again.
    void undoTakesBackTheLastEdit()
    {
        DialogShell shell;
        bool modifiedAfterEdit = false, modifiedAfterUndo = true;
        int unitsAfterEdit = 0, unitsAfterUndo = -1;
        whenShown([&] {
            const edit::Editor editor = test::mainWindow()->editor();
            const Document& doc = editor.document();
            edit::placeObject(editor, edit::ObjectKind::Unit, {3, 4}, 0, 0);
            modifiedAfterEdit = doc.isModified();
            unitsAfterEdit = unit_isActive(map_getUnits(doc.map()), 0);
            command(200); // Edit / Undo
            modifiedAfterUndo = doc.isModified();
            unitsAfterUndo = unit_isActive(map_getUnits(doc.map()), 0);
            command(104);
        });
        quib_run(shell);
        QVERIFY(modifiedAfterEdit);
        QCOMPARE(unitsAfterEdit, 1);
        QVERIFY(!modifiedAfterUndo);
        QCOMPARE(unitsAfterUndo, 0);
    }

    void openOfAMissingFileReportsAndKeepsTheDocument()
    {
        DialogShell shell;
        shell.openAnswers.push_back(std::string("/nonexistent/folder/x.map"));
        QString title;
        whenShown([&] {
            command(101);
            title = test::mainWindow()->windowTitle();
            command(104);
        });
        quib_run(shell);
        QCOMPARE(shell.boxes.size(), 1);
        QVERIFY(shell.boxes[0].startsWith("Quib error|Unable to load file \"x.map\""));
        QCOMPARE(title, QStringLiteral("Quib 0.45(beta) - Untitled"));
    }

    // A folder opened by mistake is reported and the map on screen stays;
    // a file whose overlay pack is kept as read is told of once, after it
    // is loaded, and saved with the pack as it was.
    void openOfAFolderKeepsTheMapAndAKeptPackIsToldOnce()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath("good.map");
        const QString packed = dir.filePath("packed.map");
        const QByteArray pack = "[OverlayPack]\r\n1=BAD*PACK\r\n2=AAAA\r\n\r\n";
        {
            QFile f(good);
            f.open(QIODevice::WriteOnly);
            f.write("[Map]\r\nTheater=SNOW\r\n\r\n");
            QFile g(packed);
            g.open(QIODevice::WriteOnly);
            g.write("[Map]\r\nTheater=DESERT\r\n\r\n" + pack);
        }
        DialogShell shell;
        shell.openAnswers.push_back(good.toStdString());
        shell.openAnswers.push_back(dir.path().toStdString());
        shell.openAnswers.push_back(packed.toStdString());
        QString titleAfterFolder, titleAfterPacked;
        std::string theaterAfterFolder;
        qsizetype boxesAfterFolder = 0;
        QByteArray saved;
        whenShown([&] {
            command(101);
            command(101); // the folder
            titleAfterFolder = test::mainWindow()->windowTitle();
            theaterAfterFolder = mapPack_getTheater(map_getMapPack(shownMap()));
            boxesAfterFolder = shell.boxes.size();
            command(101);
            titleAfterPacked = test::mainWindow()->windowTitle();
            command(102);
            saved = readAll(packed);
            command(104);
        });
        quib_run(shell);
        QCOMPARE(boxesAfterFolder, 1);
        QVERIFY2(shell.boxes[0].endsWith(". Is a directory."), qPrintable(shell.boxes[0]));
        QCOMPARE(titleAfterFolder, QStringLiteral("Quib 0.45(beta) - good.map"));
        QCOMPARE(theaterAfterFolder, std::string("SNOW"));
        QCOMPARE(shell.boxes.size(), 2);
        QVERIFY2(shell.boxes[1].contains("[OverlayPack] does not decode cleanly"), qPrintable(shell.boxes[1]));
        QCOMPARE(titleAfterPacked, QStringLiteral("Quib 0.45(beta) - packed.map"));
        QVERIFY(saved.contains("\r\n" + pack));
    }
};

QTEST_MAIN(FileCommandsTest)
#include "FileCommandsTest.moc"
