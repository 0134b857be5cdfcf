// File / Exit and the close box with unsaved work: the program ends only
// when the work is saved or given up, and the question is asked once.
#include "app/Quib.h"
#include "document/edit/Edits.h"
#include "platform/QtShell.h"
#include "support/QueuedShell.h"
#include "support/UiChecks.h"
#include "support/UiFixture.h"
#include "ui/Commands.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>
#include <memory>

using namespace quib;

// Checks what happens to an edited map when the user leaves. One test answers the real message box
// of QtShell from a timer. The other runs the whole program through quib_run with a QueuedShell
// whose answers are queued beforehand, and opens, edits and leaves from the whenShown callback.
// That callback and its timer record what they see in locals, which are compared once quib_run has
// returned. Declaring SaveAnswer as a metatype lets it serve as a test data column.
Q_DECLARE_METATYPE(quib::SaveAnswer)

namespace {


using test::readAll;

} // namespace

class UnsavedWorkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QDir::setCurrent(QStringLiteral(QUIB_RUN_DIR)); }

    // The box of the program's own shell: its text, its three buttons and
    // the answer each gives (closing it cancels).
    void theQuestionBox_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<SaveAnswer>("answer");
        QTest::newRow("save") << int(QMessageBox::Save) << SaveAnswer::Save;
        QTest::newRow("discard") << int(QMessageBox::Discard) << SaveAnswer::Discard;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << SaveAnswer::Cancel;
        // 0 stands for no button: the test then rejects the box instead of clicking.
        QTest::newRow("closed") << 0 << SaveAnswer::Cancel;
    }
    void theQuestionBox()
    {
        QFETCH(int, button);
        QFETCH(SaveAnswer, answer);
        QtShell shell;
        QString text;
        int buttons = 0;
        // Queued before the question is asked, because askSaveChanges returns only once the box is
        // answered; the timer fires in the box's own event loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            buttons = int(box->standardButtons());
            if (button)
                box->button(QMessageBox::StandardButton(button))->click();
            else
                box->reject();
        });
        QCOMPARE(shell.askSaveChanges("mission.map"), answer);
        QCOMPARE(text, QStringLiteral("Save changes to mission.map?"));
        QCOMPARE(buttons, int(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel));
    }

    void exitAndCloseAsk_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<SaveAnswer>("answer");
        QTest::addColumn<bool>("failingSave");
        for (bool closeBox : {false, true}) {
            const char* name = closeBox ? "close box" : "exit";
            QTest::addRow("%s, save", name) << closeBox << SaveAnswer::Save << false;
            QTest::addRow("%s, discard", name) << closeBox << SaveAnswer::Discard << false;
            QTest::addRow("%s, cancel", name) << closeBox << SaveAnswer::Cancel << false;
            QTest::addRow("%s, failing save", name) << closeBox << SaveAnswer::Save << true;
        }
    }
    void exitAndCloseAsk()
    {
        QFETCH(bool, closeBox);
        QFETCH(SaveAnswer, answer);
        QFETCH(bool, failingSave);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("work.map"));
        const QByteArray original = "[Map]\r\nTheater=SNOW\r\nSize=0,0,40,30\r\n\r\n";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(original);
        }
        test::QueuedShell shell;
        shell.openAnswers.push_back(path.toStdString());
        shell.saveAnswers.push_back(answer);
        // Shared, so that the timer's lambda holds its own reference to the flag instead of
        // pointing into this stack frame.
        auto stillRunning = std::make_shared<bool>(false);
        bool modifiedAfter = false;
        test::whenShown([&] {
            MainWindow* w = test::mainWindow();
            w->action(cmdOpen)->trigger();
            edit::placeObject(w->editor(), edit::ObjectKind::Unit, {5, 5});
            // A directory in the file's place makes writing to that path fail.
            if (failingSave)
                QVERIFY(QFile::remove(path) && QDir().mkdir(path));
            if (closeBox)
                w->close();
            else
                w->action(cmdExit)->trigger();
            // Read at once, while the window still exists; after quib_run there may be none to
            // ask.
            modifiedAfter = w->document().isModified();
            // Runs only while the loop goes on; then ends it without asking.
            QTimer::singleShot(0, [window = QPointer<MainWindow>(w), stillRunning] {
                // The QPointer is null if the window was destroyed before the timer fired.
                if (!window)
                    return;
                *stillRunning = true;
                window->editor().undo(); // unchanged again: Exit asks nothing
                window->action(cmdExit)->trigger();
            });
        });
        quib_run(shell);
        // A single entry also covers the second Exit above: had the undo left the map modified,
        // another question would be recorded.
        QCOMPARE(shell.saveQuestions, std::vector<std::string>{"work.map"});
        // True when leaving goes ahead, so the opposite of stillRunning: "exit, failing save"
        // gives false here, and expects stillRunning and modifiedAfter true.
        const bool goesOn = answer != SaveAnswer::Cancel && !failingSave;
        QCOMPARE(*stillRunning, !goesOn);
        // Discarding leaves the document marked modified; only a successful save clears it.
        QCOMPARE(modifiedAfter, answer == SaveAnswer::Discard || !goesOn);
        QCOMPARE(shell.boxes.size(), failingSave ? 1 : 0);
        // After a failing save the path is a directory, with no content to compare.
        if (!failingSave)
            QCOMPARE(readAll(path) != original, answer == SaveAnswer::Save);
    }
};

QTEST_MAIN(UnsavedWorkTest)
#include "UnsavedWorkTest.moc"
