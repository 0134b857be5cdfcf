// Autosave and recovery with the real main window: changes and no clean
// exit leave a recovery file that the next start offers; Recover gives the
// same document (saved bytes equal) under its original name, and File /
// Save writes it to the original place; Discard removes the file, Later
// keeps it; a clean exit leaves nothing; an autosave without changes since
// the last one writes nothing; an unwritable recovery folder is told once
// in the status bar and editing goes on; a run ended by a fatal signal
// leaves its last autosave (this program run again as a child that
// autosaves and then dies).
#include "ui/Resources.h"
#include "document/Map.h"
#include "document/edit/Edits.h"
#include "mapfile/MPR.h"
#include "mapfile/Recovery.h"
#include "support/QueuedShell.h"
#include "support/UiFixture.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "ui/Autosave.h"
#include "ui/Commands.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace quib;

namespace {

class RecoveryShell : public test::QueuedShell {
public:
    std::deque<RecoverAnswer> recoverAnswers;
    QStringList recoverQuestions;
    RecoverAnswer askRecover(std::string_view name, std::string_view time) override
    {
        recoverQuestions << QString::fromStdString(std::string(name)) + "|" + QString::fromStdString(std::string(time));
        return test::takeAnswer(recoverAnswers, RecoverAnswer::Later);
    }
};

// The child's part: open the map, edit it, autosave, write the edited
// text beside the map, then die by the signal given.
constexpr const char* kChildMap = "QUIB_RECOVERY_CHILD_MAP";
constexpr const char* kChildSignal = "QUIB_RECOVERY_CHILD_SIGNAL";

int editAutosaveAndDie()
{
    QDir::setCurrent(QStringLiteral(QUIB_RUN_DIR));
    TypeDatabase types;
    if (!INF_loadInformationFrom(types, "Quib.inf"))
        return 2;
    test::QueuedShell shell;
    test::TestMainWindow w(shell, types);
    const std::string map = qEnvironmentVariable(kChildMap).toStdString();
    w.openFile(map);
    edit::placeObject(w.document(), edit::ObjectKind::Infantry, Coordinate{58, 62}, 0, 0);
    edit::setOverlay(w.document(), Coordinate{57, 62}, 3, 0);
    if (!w.autosave().saveNow())
        return 3;
    std::ofstream(map + ".expected", std::ios::binary) << MPR_writeMapText(w.document().map());
    std::raise(qEnvironmentVariableIntValue(kChildSignal));
    return 4; // not reached
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
private:
    RecoveryShell shell;
    TypeDatabase types;
    std::unique_ptr<QTemporaryDir> data;
    QString mapPath;
    std::filesystem::path folder;

    std::unique_ptr<test::TestMainWindow> start()
    {
        auto w = std::make_unique<test::TestMainWindow>(shell, types);
        w->resize(800, 600);
        return w;
    }
    // A window with the map open and edited, autosaved, then gone without
    // a clean exit (as after a crash); answers the map's text as edited.
    std::string editAndLeave()
    {
        auto w = start();
        w->openFile(mapPath.toStdString());
        edit::placeObject(w->document(), edit::ObjectKind::Unit, Coordinate{60, 60}, 0, 0);
        edit::placeObject(w->document(), edit::ObjectKind::Waypoint, Coordinate{61, 60});
        const std::string edited = MPR_writeMapText(w->document().map());
        if (!w->autosave().saveNow())
            return {};
        return edited;
    }
    std::size_t filesLeft() { return recovery_list(folder).size(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(test::loadRunFolderTypes(types));
    }

    void init()
    {
        data = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", data->path().toLocal8Bit());
        folder = std::filesystem::path(data->path().toStdString()) / "Quib" / "recovery";
        mapPath = test::copyWritable(*data, test::corpusPath(QStringLiteral("mis_tsdemo1.map")), QStringLiteral("recover.map"));
        QVERIFY(!mapPath.isEmpty());
        shell.recoverAnswers.clear();
        shell.recoverQuestions.clear();
        shell.saveAnswers.clear();
    }

    void recoverGivesTheSameDocumentUnderItsName()
    {
        const std::string edited = editAndLeave();
        QVERIFY(!edited.empty());
        QCOMPARE(filesLeft(), std::size_t{1});
        const QByteArray original = test::readAll(mapPath);

        shell.recoverAnswers = {RecoverAnswer::Recover};
        auto w = start();
        QVERIFY(w->offerRecovery());
        QCOMPARE(shell.recoverQuestions.size(), 1);
        QVERIFY(shell.recoverQuestions[0].startsWith(QStringLiteral("recover.map|")));
        Document& doc = w->document();
        QCOMPARE(doc.pathName(), mapPath.toStdString());
        QCOMPARE(doc.fileName(), std::string("recover.map"));
        QVERIFY(doc.isModified());
        QVERIFY(w->windowTitle().endsWith(QStringLiteral("recover.map*")));
        QCOMPARE(MPR_writeMapText(doc.map()), edited);
        // The original file is untouched until File / Save.
        QFile f(mapPath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), original);
        f.close();
        // The recovery file goes on under this run while the work is unsaved.
        QCOMPARE(filesLeft(), std::size_t{1});

        w->doCommand(cmdSave);
        QVERIFY(!doc.isModified());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().toStdString(), edited);
        QCOMPARE(filesLeft(), std::size_t{0}); // a save removes it
    }

    void discardRemovesLaterKeeps()
    {
        QVERIFY(!editAndLeave().empty());
        shell.recoverAnswers = {RecoverAnswer::Later};
        QVERIFY(!start()->offerRecovery());
        QCOMPARE(filesLeft(), std::size_t{1});

        shell.recoverAnswers = {RecoverAnswer::Discard};
        QVERIFY(!start()->offerRecovery());
        QCOMPARE(shell.recoverQuestions.size(), 2);
        QCOMPARE(filesLeft(), std::size_t{0});
        QVERIFY(!start()->offerRecovery());
        QCOMPARE(shell.recoverQuestions.size(), 2); // nothing left to ask about
    }

    // A run that still runs keeps its file to itself; a clean exit removes
    // it; an autosave with nothing new writes nothing.
    void cleanExitLeavesNothing()
    {
        auto w = start();
        w->openFile(mapPath.toStdString());
        edit::placeObject(w->document(), edit::ObjectKind::Unit, Coordinate{60, 60}, 0, 0);
        QVERIFY(w->autosave().saveNow());
        QVERIFY(!w->autosave().saveNow()); // nothing changed since
        QCOMPARE(filesLeft(), std::size_t{1});
        QVERIFY(!start()->offerRecovery()); // the first window still runs
        QVERIFY(shell.recoverQuestions.isEmpty());

        shell.saveAnswers = {SaveAnswer::Discard};
        QVERIFY(w->close());
        QCOMPARE(filesLeft(), std::size_t{0});
        w.reset();
        QVERIFY(!start()->offerRecovery());
    }

    void fatalSignalLeavesTheLastAutosave_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGKILL") << int(SIGKILL);
        QTest::newRow("SIGABRT") << int(SIGABRT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }

    void fatalSignalLeavesTheLastAutosave()
    {
        QFETCH(int, sig);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildMap), mapPath);
        env.insert(QString::fromLatin1(kChildSignal), QString::number(sig));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(filesLeft(), std::size_t{1});

        QFile expected(mapPath + QStringLiteral(".expected"));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        shell.recoverAnswers = {RecoverAnswer::Recover};
        auto w = start();
        QVERIFY(w->offerRecovery());
        QCOMPARE(w->document().pathName(), mapPath.toStdString());
        QCOMPARE(MPR_writeMapText(w->document().map()), expected.readAll().toStdString());
        w->document().markSaved();
    }

    void unwritableFolderIsToldOnce()
    {
        // XDG_DATA_HOME names a file: no folder can be made under it.
        const QString blocker = data->filePath(QStringLiteral("blocker"));
        QFile b(blocker);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.close();
        qputenv("XDG_DATA_HOME", blocker.toLocal8Bit());
        auto w = start();
        w->openFile(mapPath.toStdString());
        QSignalSpy failures(&w->autosave(), &Autosave::failed);
        edit::placeObject(w->document(), edit::ObjectKind::Unit, Coordinate{60, 60}, 0, 0);
        QVERIFY(!w->autosave().saveNow());
        QCOMPARE(failures.count(), 1);
        QVERIFY(w->statusBar()->currentMessage().startsWith(QStringLiteral("Autosave failed: ")));
        // Editing goes on, and the next failure is not told again.
        QVERIFY(edit::placeObject(w->document(), edit::ObjectKind::Unit, Coordinate{62, 60}, 0, 0));
        QVERIFY(!w->autosave().saveNow());
        QCOMPARE(failures.count(), 1);
        w->document().markSaved();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kChildMap))
        return editAutosaveAndDie();
    RecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "RecoveryTest.moc"
