// The program from start to end, offscreen: start-up order, the main window
// with its title and menus, Exit and the close box, and the fatal path when
// the type database is missing.
#include "app/Quib.h"
#include "app/Splash.h"
#include "platform/QtShell.h"
#include "ui/MainWindow.h"
#include "ui/Wins.h"

#include <QAction>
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

// Records the message boxes instead of showing them; ends with an exception
// instead of ending the test program.
class TestShell : public QtShell {
public:
    QStringList boxes;

protected:
    void showBox(const QString& caption, const QString& text) override { boxes << caption + "|" + text; }
    [[noreturn]] void exitProgram(int status) override { throw ExitCalled{status}; }
};

// Calls `f` once the main window is shown (start-up processes events while
// the splash is up, so a timer may fire before that).
void whenShown(std::function<void()> f)
{
    QTimer::singleShot(10, [f = std::move(f)]() mutable {
        if (wins().mainWindow && wins().mainWindow->isVisible())
            f();
        else
            whenShown(std::move(f));
    });
}

int runProgram(TestShell& shell, std::vector<std::string>& trace, std::function<void()> whileRunning)
{
    whenShown(std::move(whileRunning));
    return quib_run(shell, &trace);
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QDir::setCurrent(QStringLiteral(QUIB_RUN_DIR)); }

    void startsInOrderShowsTheTitledWindowAndExits()
    {
        TestShell shell;
        std::vector<std::string> trace;
        QString title;
        QStringList menus;
        bool maximised = false;
        const int status = runProgram(shell, trace, [&] {
            MainWindow* w = wins().mainWindow;
            title = w->windowTitle();
            maximised = w->isMaximized();
            for (QAction* a : w->menuBar()->actions())
                menus << a->text();
            w->action(104)->trigger(); // File / Exit
        });
        QCOMPARE(status, 0);
        QCOMPARE(title, QStringLiteral("Quib 0.45(beta) - Untitled"));
        QVERIFY(maximised);
        QCOMPARE(menus, (QStringList{"&File", "&Edit", "&Map settings", "&View settings", "&Windows", "&Help"}));
        const std::vector<std::string> expected = {
            "splash shown",       "objectInfo_initialize", "INF_loadInformation", "wins_initialize",
            "MPR_initialize",     "wins_calcMainWindowScrollBars", "splash closed", "main window shown",
            "message loop ended", "wins_deinitialize", "objectInfo_deinitialize"};
        QCOMPARE(trace, expected);
        QVERIFY(shell.boxes.isEmpty());
        QCOMPARE(wins().mainWindow, nullptr);
        QVERIFY(!wins().mainMap);
    }

    void closeBoxEndsTheProgramToo()
    {
        TestShell shell;
        std::vector<std::string> trace;
        const int status = runProgram(shell, trace, [] { wins().mainWindow->close(); });
        QCOMPARE(status, 0);
        QCOMPARE(trace.back(), std::string("objectInfo_deinitialize"));
    }

    void menuCommandsHaveTheirAccelerators()
    {
        TestShell shell;
        std::vector<std::string> trace;
        QMap<int, QString> keys;
        runProgram(shell, trace, [&] {
            for (int c : {100, 101, 102, 103, 104, 200, 600})
                keys[c] = wins().mainWindow->action(c)->shortcut().toString();
            QAction* toggle = wins().mainWindow->action(400);
            const bool before = toggle->isChecked();
            toggle->trigger();
            QVERIFY(before && !toggle->isChecked() && !wins().showBuildings);
            wins().mainWindow->action(104)->trigger();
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

    void missingTypeDatabaseIsFatal()
    {
        QTemporaryDir empty;
        QDir::setCurrent(empty.path());
        TestShell shell;
        std::vector<std::string> trace;
        int status = -1;
        try {
            quib_run(shell, &trace);
        } catch (const ExitCalled& e) {
            status = e.status;
        }
        shell_install(nullptr);
        QCOMPARE(status, 1);
        QCOMPARE(shell.boxes,
                 QStringList{"Quib fatal error|Unable to find required file \"Quib.inf\".\nExiting."});
        QVERIFY(!QFile::exists(empty.filePath("Quib.inf")));
        QCOMPARE(trace.back(), std::string("objectInfo_initialize"));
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
        std::vector<std::string> trace;
        QStringList boxesWhileRunning;
        const int status = runProgram(shell, trace, [&] {
            boxesWhileRunning = shell.boxes;
            wins().mainWindow->action(104)->trigger(); // File / Exit
        });
        QCOMPARE(status, 0);
        QCOMPARE(boxesWhileRunning,
                 QStringList{"Quib error|The type database \"Quib.inf\" holds no entries: every one of its tables is "
                             "empty, so there is nothing to place on a map or to choose in the settings windows."});
        QCOMPARE(shell.boxes, boxesWhileRunning);
        QCOMPARE(trace.back(), std::string("objectInfo_deinitialize"));
    }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
