// The program from start to end, offscreen: the start-up order as its
// effects show it (the splash is up while the type database loads and gone
// before the main window shows), the main window with its title and menus,
// Exit and the close box, and the fatal path when the type database is
// missing.
#include "app/Quib.h"
#include "app/Splash.h"
#include "platform/QtShell.h"
#include "support/UiChecks.h"
#include "typedb/ObjectInfo.h"
#include "document/Map.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QScreen>
#include <QtTest>

using namespace quib;

namespace {

struct ExitCalled {
    int status;
};

// A splash window that is on the screen now.
bool splashVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Splash*>(w) && w->isVisible())
            return true;
    return false;
}

bool splashExists()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Splash*>(w))
            return true;
    return false;
}

// What the program showed at the moments that matter.
struct Seen {
    int mainWindowShows = 0;
    bool splashAtMainWindowShow = false;
    QString titleAtMainWindowShow;
    bool boxWithoutMainWindow = false; // a box shown before the main window existed
    bool splashAtBox = false;
};

// Records the message boxes instead of showing them; ends with an exception
// instead of ending the test program; notes what is on the screen when a
// box shows.
class TestShell : public QtShell {
public:
    QStringList boxes;
    Seen seen;

protected:
    void showBox(const QString& caption, const QString& text) override
    {
        boxes << caption + "|" + text;
        seen.boxWithoutMainWindow = !test::mainWindow();
        seen.splashAtBox = splashVisible();
    }
    [[noreturn]] void exitProgram(int status) override { throw ExitCalled{status}; }
};

// Notes the splash and the title at the moment the main window is shown.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(Seen& seen) : seen_(seen) { qApp->installEventFilter(this); }
    ~ShowWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o == test::mainWindow()) {
            ++seen_.mainWindowShows;
            seen_.splashAtMainWindowShow = splashVisible();
            seen_.titleAtMainWindowShow = test::mainWindow()->windowTitle();
        }
        return false;
    }

private:
    Seen& seen_;
};

int runProgram(TestShell& shell, std::function<void()> whileRunning)
{
    ShowWatcher watcher(shell.seen);
    test::whenShown(std::move(whileRunning));
    return quib_run(shell);
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QDir::setCurrent(QStringLiteral(QUIB_RUN_DIR)); }

    void startsInOrderShowsTheTitledWindowAndExits()
    {
        TestShell shell;
        QString title;
        QStringList menus;
        bool maximised = false, splashGone = false;
        int buildingsWhileRunning = 0;
        const int status = runProgram(shell, [&] {
            MainWindow* w = test::mainWindow();
            title = w->windowTitle();
            maximised = w->isMaximized();
            splashGone = !splashExists();
            buildingsWhileRunning = objectInfo_numBuildings(map_getTypes(w->document().map()));
            for (QAction* a : w->menuBar()->actions())
                menus << a->text();
            w->action(104)->trigger(); // File / Exit
        });
        QCOMPARE(status, 0);
        // The map document uses the loaded type database.
        QVERIFY(buildingsWhileRunning > 0);
        // The splash is gone before the main window shows, and the window
        // shows once, already titled.
        QCOMPARE(shell.seen.mainWindowShows, 1);
        QVERIFY(!shell.seen.splashAtMainWindowShow);
        QCOMPARE(shell.seen.titleAtMainWindowShow, QStringLiteral("Quib 0.45(beta) - Untitled"));
        QVERIFY(splashGone);
        QCOMPARE(title, QStringLiteral("Quib 0.45(beta) - Untitled"));
        QVERIFY(maximised);
        QCOMPARE(menus, (QStringList{"&File", "&Edit", "&Map settings", "&View settings", "&Windows", "&Help"}));
        QVERIFY(shell.boxes.isEmpty());
        // Shutdown took the windows and the document down.
        QCOMPARE(test::mainWindow(), nullptr); // and with it the document
    }

    void closeBoxEndsTheProgramToo()
    {
        TestShell shell;
        const int status = runProgram(shell, [] { test::mainWindow()->close(); });
        QCOMPARE(status, 0);
        QCOMPARE(test::mainWindow(), nullptr); // and with it the document
    }

    void menuCommandsHaveTheirAccelerators()
    {
        TestShell shell;
        QMap<int, QString> keys;
        runProgram(shell, [&] {
            for (int c : {100, 101, 102, 103, 104, 200, 600})
                keys[c] = test::mainWindow()->action(c)->shortcut().toString();
            QAction* toggle = test::mainWindow()->action(400);
            const bool before = toggle->isChecked();
            toggle->trigger();
            QVERIFY(before && !toggle->isChecked() && !test::mainWindow()->toggles().showBuildings);
            test::mainWindow()->action(104)->trigger();
        });
        QCOMPARE(keys[100], QStringLiteral("Ctrl+N"));
        QCOMPARE(keys[101], QStringLiteral("Ctrl+O"));
        QCOMPARE(keys[102], QStringLiteral("Ctrl+S"));
        QCOMPARE(keys[103], QStringLiteral("Ctrl+Alt+S"));
        QCOMPARE(keys[104], QStringLiteral("Ctrl+Q"));
        QCOMPARE(keys[200], QStringLiteral("Ctrl+Z"));
        QCOMPARE(keys[600], QStringLiteral("Ctrl+A"));
    }

    void splashShowsItsPictureCentred()
    {
        QImage picture(QStringLiteral("gfx/splash.bmp"));
        QCOMPARE(picture.size(), QSize(344, 136));
        Splash splash(picture);
        splash.show();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(splash.geometry(), QRect(screen.width() / 2 - 172, screen.height() / 2 - 68, 344, 136));
        const QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown, picture.convertToFormat(QImage::Format_RGB32));
        shown.save(QDir::temp().filePath(QStringLiteral("quib-splash.png")));
    }

    // A type database that is not there is fatal; the box names the folder
    // looked in, and stands alone: the splash is gone, no main window yet.
    void missingTypeDatabaseIsFatal()
    {
        QTemporaryDir empty;
        QDir::setCurrent(empty.path());
        const QString folder = QDir(empty.path()).canonicalPath();
        const struct {
            const char* typesPath;
            QString lookedIn;
        } cases[] = {
            {"Quib.inf", folder},
            {"nowhere/types.inf", folder + "/nowhere"},
        };
        for (const auto& c : cases) {
            TestShell shell;
            int status = -1;
            try {
                quib_run(shell, nullptr, {}, c.typesPath);
            } catch (const ExitCalled& e) {
                status = e.status;
            }
            QCOMPARE(status, 1);
            QCOMPARE(shell.boxes,
                     QStringList{QStringLiteral("Quib fatal error|Unable to find required file \"%1\".\nExiting.\n\n"
                                                "Quib looked for it in the folder %2. Start Quib in the folder that "
                                                "holds it, or name the type database with quib --inf PATH.")
                                     .arg(QString::fromLatin1(c.typesPath), c.lookedIn)});
            QVERIFY(!QFile::exists(empty.filePath("Quib.inf")));
            QVERIFY(shell.seen.boxWithoutMainWindow);
            QVERIFY(!shell.seen.splashAtBox);
        }
    }

    // `quib --inf PATH [FILE]`: another type database; its pictures come from
    // gfx/ beside it.
    void commandLineNamesTheDatabaseAndTheFile()
    {
        const struct {
            std::vector<std::string> args;
            bool ok;
            const char* types;
            const char* open;
        } cases[] = {
            {{}, true, "Quib.inf", ""},
            {{"m.map"}, true, "Quib.inf", "m.map"},
            {{"--inf", "/db/Full.inf", "m.map"}, true, "/db/Full.inf", "m.map"},
            {{"m.map", "--inf", "/db/Full.inf"}, true, "/db/Full.inf", "m.map"},
            {{"--inf"}, false, "Quib.inf", ""},
            {{"a.map", "b.map"}, false, "Quib.inf", "a.map"},
        };
        for (const auto& c : cases) {
            QuibArgs parsed;
            QCOMPARE(quib_parseArgs(c.args, parsed), c.ok);
            QCOMPARE(parsed.error.empty(), c.ok);
            if (c.ok) {
                QCOMPARE(parsed.typesPath, std::string(c.types));
                QCOMPARE(parsed.openPath, std::string(c.open));
            }
        }
        // Started in a folder without a database, with --inf naming the run
        // folder's: the window comes up with that database's types.
        QTemporaryDir empty;
        QDir::setCurrent(empty.path());
        TestShell shell;
        int buildings = 0;
        test::whenShown([&] {
            buildings = objectInfo_numBuildings(map_getTypes(test::mainWindow()->document().map()));
            test::mainWindow()->close();
        });
        QCOMPARE(quib_run(shell, nullptr, {}, QUIB_RUN_DIR "/Quib.inf"), 0);
        QVERIFY(shell.boxes.isEmpty());
        QVERIFY(buildings > 0);
    }

    void typeDatabaseWithoutEntriesIsReportedOnceAndEditingGoesOn()
    {
        QTemporaryDir folder;
        QFile inf(folder.filePath(QStringLiteral("Quib.inf")));
        QVERIFY(inf.open(QIODevice::WriteOnly));
        inf.write("[Colors]\r\n\r\n[Buildings]\r\n\r\n");
        inf.close();
        QDir::setCurrent(folder.path());
        TestShell shell;
        QStringList boxesWhileRunning;
        const int status = runProgram(shell, [&] {
            boxesWhileRunning = shell.boxes;
            test::mainWindow()->action(104)->trigger(); // File / Exit
        });
        QCOMPARE(status, 0);
        QCOMPARE(boxesWhileRunning,
                 QStringList{"Quib error|The type database \"Quib.inf\" holds no entries: every one of its tables is "
                             "empty, so there is nothing to place on a map or to choose in the settings windows."});
        QCOMPARE(shell.boxes, boxesWhileRunning);
    }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
