// The Open and Save As dialogs as the user first sees them: the filters they
// offer and the one they start on.
#include "platform/QtShell.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QtTest>

using namespace quib;

namespace {

struct Seen {
    QStringList filters;
    QString selected;
    QString suffix;
};

// Reads the open dialog once it is up, then cancels it.
void readDialogThenCancel(Seen& seen, int tries = 200)
{
    QTimer::singleShot(10, [&seen, tries] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (tries > 0)
                readDialogThenCancel(seen, tries - 1);
            return;
        }
        seen.filters = dialog->nameFilters();
        seen.selected = dialog->selectedNameFilter();
        seen.suffix = dialog->defaultSuffix();
        dialog->reject();
    });
}

const QStringList kFilters = {"Scenario files (*.mpr *.map)", "Multiplayer map file (*.mpr)",
                              "Singleplayer map file(*.map)", "All files (*)"};

} // namespace

class FileDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openDialogStartsOnBothKindsOfScenarioFile()
    {
        QtShell shell;
        Seen seen;
        readDialogThenCancel(seen);
        QVERIFY(!shell.askOpenPath(FileQuestion{}));
        QCOMPARE(seen.filters, kFilters);
        QCOMPARE(seen.selected, kFilters.front());
    }

    void saveDialogOffersTheSameFilters()
    {
        QtShell shell;
        Seen seen;
        readDialogThenCancel(seen);
        QVERIFY(!shell.askSavePath(FileQuestion{}));
        QCOMPARE(seen.filters, kFilters);
        QCOMPARE(seen.selected, kFilters.front());
    }

    // Save As adds the document's own extension to a name typed without one:
    // a ".map" document is never proposed ".mpr".
    void saveDialogAddsTheDocumentsOwnExtension()
    {
        const struct {
            const char* path;
            const char* name;
            const char* suffix;
        } cases[] = {
            {"", "Untitled", "mpr"},
            {"/maps/mission.map", "mission.map", "map"},
            {"/maps/duel.mpr", "duel.mpr", "mpr"},
            {"/maps/OLD.MAP", "OLD.MAP", "MAP"},
        };
        for (const auto& c : cases) {
            QtShell shell;
            Seen seen;
            readDialogThenCancel(seen);
            QVERIFY(!shell.askSavePath(FileQuestion{c.path, c.name}));
            QCOMPARE(seen.suffix, QString::fromLatin1(c.suffix));
        }
    }

    void filtersMatchTheFilesTheyName()
    {
        // The patterns of each filter, as the dialog takes them.
        const auto patterns = [](const QString& filter) {
            const qsizetype open = filter.lastIndexOf('(');
            return filter.mid(open + 1, filter.lastIndexOf(')') - open - 1).split(' ');
        };
        const struct {
            int filter;
            const char* name;
            bool shown;
        } cases[] = {
            {0, "duel.mpr", true}, {0, "mission.map", true}, {0, "notes.txt", false},
            {1, "mission.map", false}, {2, "mission.map", true},
            {3, "README", true}, {3, "notes.txt", true},
        };
        for (const auto& c : cases)
            QVERIFY2(QDir::match(patterns(QtShell::fileFilters().split(";;")[c.filter]), c.name) == c.shown,
                     c.name);
    }
};

QTEST_MAIN(FileDialogTest)
#include "FileDialogTest.moc"
