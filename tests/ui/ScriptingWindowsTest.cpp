// The team type, script, task force, AI trigger and variable name windows
// driven through their real controls: what each store writes (checked after
// a save and a reload), values kept as read through open, switch and close,
// the variable list after a delete, undo of every kind of store and delete,
// and open and close without a change on every corpus map.
#include "ui/Resources.h"
#include "document/Fields.h"
#include "document/Map.h"
#include "document/ScriptTypes.h"
#include "document/TaskForces.h"
#include "document/Triggers.h"
#include "document/edit/Edits.h"
#include "document/edit/FieldEdit.h"
#include "core/Text.h"
#include "document/TeamTypes.h"
#include "document/VariableNames.h"
#include "mapfile/MPR.h"
#include "support/QueuedShell.h"
#include "support/TestMainWindow.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "ui/Commands.h"
#include "ui/MainWindow.h"
#include "ui/windows/ChoiceList.h"
#include "ui/windows/NewMapWindow.h"
#include "ui/windows/SettingsWindows.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace quib;

namespace {

// Drives the scripting windows of one main window through mouse clicks and key strokes and then
// checks the map, not just the screen. Edits typed into a window reach the document when the user
// moves on, by switching record or line, adding one or closing the window, so the tests edit
// first, move on next and only then look at the map text, the undo stack or the saved file. Small
// helpers find a window by its command number and a control in it by object name or caption. Each
// test gets its own main window and a writable copy of the fixture in a temporary folder, while
// the type database is loaded once and shared.
const QString kFixture = QStringLiteral(QUIB_TEST_DATA "/teams/scripting.map");

// A file that can't be opened reads as empty bytes, so a save that wrote nothing shows up later,
// when a contains() check on the result fails.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each of the other private slots, so
// no test sees another's window or edits. QVERIFY and QCOMPARE return from the function they stand
// in: inside a helper such as choose or openMap a failure marks the test failed but the calling
// test goes on.
class ScriptingWindowsTest : public QObject {
    Q_OBJECT
private:
    test::QueuedShell shell;
    TypeDatabase types;
    // Declared after shell and types, which its constructor is given, so it is destroyed before
    // them.
    std::unique_ptr<test::TestMainWindow> window;
    std::unique_ptr<QTemporaryDir> dir;
    // The copy inside dir that the window has open; saveAndReload reads this path, so openMap has
    // to set it before any save.
    QString mapPath;

    Document& doc() { return window->document(); }
    // The whole map as it would be written, made without touching the disk. Comparing two of these
    // strings shows a change in anything the writer puts out, which is wider than comparing single
    // fields.
    std::string text() { return MPR_writeMapText(doc().map()); }
    SettingsWindow* win(int command) { return window->settingsWindows().forCommand(command); }
    template <class T>
    T* control(int command, const char* name)
    {
        T* c = win(command)->findChild<T*>(QString::fromLatin1(name));
        // Stops the whole run, since a null pointer handed back would crash the caller without
        // saying which control it wanted. QVERIFY is no use here: it returns without a value, and
        // this function has to return one.
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    QComboBox* list(int command, const char* name) { return control<QComboBox>(command, name); }
    ChoiceList* selector(int command, const char* name = "selector") { return control<ChoiceList>(command, name); }
    QLineEdit* field(int command, const char* name) { return control<QLineEdit>(command, name); }
    QCheckBox* box(int command, const QString& caption)
    {
        // These boxes are found by their visible caption, not by object name, so a changed caption
        // in the window has to be changed in the tests too.
        for (QCheckBox* b : win(command)->findChildren<QCheckBox*>())
            if (b->text() == caption)
                return b;
        qFatal("no check box %s", qPrintable(caption));
    }
    void press(int command, const char* caption)
    {
        for (QPushButton* b : win(command)->findChildren<QPushButton*>())
            if (b->text() == QLatin1String(caption)) {
                QTest::mouseClick(b, Qt::LeftButton);
                // Leaves at once, because the click can change the window's contents and the list
                // being walked was taken before it.
                return;
            }
        qFatal("no button %s", caption);
    }
    void open(int command) { window->action(command)->trigger(); }
    void close(int command) { win(command)->close(); }

    // Chooses the entry at `position` as the user does: the list drops
    // down and the entry is clicked.
    static void choose(QComboBox* l, int position)
    {
        l->showPopup();
        QAbstractItemView* v = l->view();
        const QModelIndex index = v->model()->index(position, 0);
        // A long list shows only some of its rows; a row outside the viewport has no point that
        // could be clicked.
        v->scrollTo(index);
        // The middle of the entry's row in the part of the list shown.
        const QPoint at(v->viewport()->width() / 2, v->visualRect(index).center().y());
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
        // The popup may close only after events have been processed, so this waits for it. Going
        // on earlier could send the next click or key to the list instead of the window.
        QTRY_VERIFY(!v->isVisible());
    }
    static void choose(QComboBox* l, const QString& label)
    {
        // The match is on the full label, case included; a label that isn't there gives -1, which
        // would otherwise reach the click as a row number.
        const int position = l->findText(label);
        QVERIFY2(position >= 0, qPrintable(label));
        choose(l, position);
    }
    static void type(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        // With the old text selected the first key replaces it; without this the new text would be
        // added to what the record already holds.
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    static void toggle(QCheckBox* b) { QTest::keyClick(b, Qt::Key_Space); }

    // Saves the map to its file and reads it back into the window.
    QByteArray saveAndReload()
    {
        // Saving comes first because opening the file replaces the document. The bytes returned
        // are what the save put on disk, while doc() afterwards holds what was read from them, so
        // a test can check the writer and the reader separately.
        window->doCommand(cmdSave);
        const QByteArray bytes = readAll(mapPath);
        window->openFile(mapPath.toStdString());
        return bytes;
    }
    void openMap(const QString& source)
    {
        mapPath = dir->filePath(QFileInfo(source).fileName());
        // QFile::copy doesn't overwrite, and tests that open the fixture several times use the
        // same path in the same folder.
        QFile::remove(mapPath);
        QVERIFY(QFile::copy(source, mapPath));
        // A copy takes over the permissions of its source, so a read-only fixture would give a map
        // that can't be saved.
        QFile(mapPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        window->openFile(mapPath.toStdString());
        QCOMPARE(QString::fromStdString(doc().fileName()), QFileInfo(source).fileName());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // "Quib.inf" below is a relative path, so the run folder has to be the current one before
        // the type database is loaded.
        QVERIFY(QDir::setCurrent(QStringLiteral(QUIB_RUN_DIR)));
        QVERIFY(INF_loadInformationFrom(types, "Quib.inf"));
    }

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        window = std::make_unique<test::TestMainWindow>(shell, types);
        window->setWindowState(Qt::WindowNoState);
        // A fixed, unmaximised size keeps the layout the clicks depend on the same from run to
        // run.
        window->resize(900, 600);
        window->show();
        // Popups and mouse clicks need a window that is really on screen, so nothing is opened
        // before it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        openMap(kFixture);
    }

    // The window goes first; the next init then replaces dir, which deletes the old folder when no
    // window has its map open any more.
    void cleanup() { window.reset(); }

    // The team type window's edge cases: the experience list, tech level 0
    // shown as "1", a script that named nothing kept, and the typed name
    // kept in the record shown before "Add teamtype".
    void teamtypeStores()
    {
        open(cmdTeams);
        QCOMPARE(list(cmdTeams, "VeteranLevel")->currentText(), QStringLiteral("3 - max. experience(star)"));
        QCOMPARE(list(cmdTeams, "TechLevel")->currentText(), QStringLiteral("1"));
        QCOMPARE(list(cmdTeams, "Script")->currentText(), QStringLiteral("Attack"));
        // These edits all belong to record 0 and stay in the controls until the selector moves to
        // "Kept values" below, which stores them together.
        choose(list(cmdTeams, "VeteranLevel"), QStringLiteral("1 - unexperienced"));
        type(field(cmdTeams, "Priority"), QStringLiteral("9"));
        type(field(cmdTeams, "Max"), QStringLiteral("70000")); // beyond 16 bits: kept
        toggle(box(cmdTeams, QStringLiteral("Suicide")));
        choose(selector(cmdTeams), QStringLiteral("Kept values"));
        QVERIFY(window->statusBar()->currentMessage().contains(QStringLiteral("Max kept")));
        // What names nothing the lists hold shows as read.
        QCOMPARE(list(cmdTeams, "Script")->currentText(), QStringLiteral("0BADBAD0 (not in the map)"));
        QCOMPARE(list(cmdTeams, "Waypoint")->currentText(), QStringLiteral("a1 (not in the map)"));
        // Typed into record 1 and not yet stored. "Add teamtype" has to store it before it shows
        // the new record, or the name would be lost or end up in the new one.
        type(field(cmdTeams, "Name"), QStringLiteral("Typed name"));
        press(cmdTeams, "Add teamtype");
        // The fixture's two team types have positions 0 and 1, so the added one is shown at 2.
        QCOMPARE(selector(cmdTeams)->currentIndex(), 2);
        QCOMPARE(list(cmdTeams, "VeteranLevel")->currentText(), QStringLiteral("1 - unexperienced"));
        close(cmdTeams);

        const QByteArray saved = saveAndReload();
        QVERIFY(saved.contains("Name=Strike force\r\nVeteranLevel=1\r\n"));
        // Both fields were typed before the same switch: the valid 9 is written, while 70000
        // leaves the old 2 in place. One refused value doesn't hold back the others.
        QVERIFY(saved.contains("Priority=9\r\nMax=2\r\n"));
        QVERIFY(saved.contains("Suicide=yes\r\n"));
        QVERIFY(saved.contains("Name=Typed name\r\n"));
        // Kept as read: the unknown script, the flag and the waypoint.
        QVERIFY(saved.contains("Script=0BADBAD0\r\n"));
        QVERIFY(saved.contains("Loadable=Yes\r\n"));
        QVERIFY(saved.contains("Waypoint=a1\r\n"));
        QCOMPARE(teamtype_getVeteranLevel(map_getTeamtypes(doc().map()), 0), std::int16_t{1});
        QCOMPARE(teamtype_getName(map_getTeamtypes(doc().map()), 1), std::string("Typed name"));
        // The added team type survives the save and the reload although nothing was typed into it.
        QVERIFY(teamtype_isActive(map_getTeamtypes(doc().map()), 2));
    }

    // A new unit type chosen for a line is stored into the line shown when
    // the user switches lines, and its entry then reads the new type.
    void taskforceLineStores()
    {
        open(cmdTaskforces);
        ChoiceList* lines = selector(cmdTaskforces, "lines");
        // An entry reads as unit name and count. A type the database lacks is shown by the ID from
        // the file, so the line can still be told apart.
        QCOMPARE(lines->itemText(1), QStringLiteral("NOSUCHTYPE (2)"));
        choose(list(cmdTaskforces, "Kind"), QStringLiteral("Flame tank"));
        type(field(cmdTaskforces, "Count"), QStringLiteral("6"));
        choose(lines, 1);
        QCOMPARE(lines->itemText(0), QStringLiteral("Flame tank (6)"));
        QCOMPARE(list(cmdTaskforces, "Kind")->currentText(), QStringLiteral("NOSUCHTYPE (not in the type database)"));
        // Leaves the line with the unknown type without touching it. If the window stored its
        // shown text, the ID would be replaced by the "not in the type database" label.
        choose(lines, 2);
        close(cmdTaskforces);
        const QByteArray saved = saveAndReload();
        // A line is written as count, then type ID: six flame tanks give "6,QUFLAM", and the
        // untouched second line stays "2,NOSUCHTYPE".
        QVERIFY(saved.contains("0=6,QUFLAM\r\n1=2,NOSUCHTYPE\r\n"));
        // The leading zero shows that a group nobody edited is written as it was read, not as a
        // number formatted again.
        QVERIFY(saved.contains("Group=05\r\n"));
    }

    void scriptLineStores()
    {
        open(cmdScripts);
        QCOMPARE(list(cmdScripts, "Command")->currentText(), QStringLiteral("Move to waypoint"));
        press(cmdScripts, "Add command");
        QCOMPARE(selector(cmdScripts, "lines")->currentIndex(), 3);
        choose(list(cmdScripts, "Command"), QStringLiteral("Attack waypoint"));
        type(field(cmdScripts, "Parameter"), QStringLiteral("12"));
        type(field(cmdScripts, "Name"), QStringLiteral("Patrol and attack"));
        choose(selector(cmdScripts, "lines"), 1); // "None": an action the database lacks
        QCOMPARE(list(cmdScripts, "Command")->currentText(), QStringLiteral("39 (not in the type database)"));
        type(field(cmdScripts, "Parameter"), QStringLiteral("many")); // not a number: kept
        close(cmdScripts);
        const QByteArray saved = saveAndReload();
        QVERIFY(saved.contains("Name=Patrol and attack\r\n0=3,8\t;first stop\r\n1=39,14\r\n2=16,2\r\n3=1,12\r\n"));
    }

    // Global AI trigger types read " (Global)"; unchecking one writes "no",
    // and the map's own keeps its state as read through a switch.
    void aiTriggerStores()
    {
        open(cmdAITriggers);
        ChoiceList* list = selector(cmdAITriggers);
        QCOMPARE(list->itemText(1), QStringLiteral("Engineer rush (Global)"));
        QCOMPARE(list->itemText(list->count() - 1), QStringLiteral("Map attack"));
        // Going to the map's own trigger and back makes the window leave it once without an edit,
        // which must not rewrite its state.
        choose(list, list->count() - 1);
        choose(list, 1);
        QVERIFY(control<QCheckBox>(cmdAITriggers, "Enabled")->isChecked());
        toggle(control<QCheckBox>(cmdAITriggers, "Enabled"));
        close(cmdAITriggers);
        const QByteArray saved = saveAndReload();
        // The capital in "Yes" is the point of the last line: it is the text of the file, unlike
        // the lower-case "no" that a store writes.
        QVERIFY(saved.contains("01000000-G=no\r\n01000001-G=no\r\n0D000001=Yes\r\n"));
    }

    // After "Delete variable" the list holds the variables in use, the later
    // ones moved down, the window shows the one that took the deleted one's
    // place, and the one the user chooses is the one edited.
    void variableAfterDelete()
    {
        open(cmdVariableNames);
        ChoiceList* list = selector(cmdVariableNames);
        choose(list, 1);
        press(cmdVariableNames, "Delete variable");
        // Three variables less one. The later one moves from position 2 to 1, so the same position
        // now names another variable.
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(1), QStringLiteral("1: Last"));
        QCOMPARE(field(cmdVariableNames, "Name")->text(), QStringLiteral("Last"));
        choose(list, 1);
        QCOMPARE(field(cmdVariableNames, "Name")->text(), QStringLiteral("Last"));
        type(field(cmdVariableNames, "Name"), QStringLiteral("Renamed"));
        // Stores "Renamed" into variable 1 before variable 0 is shown; the box toggled next
        // therefore belongs to variable 0.
        choose(list, 0);
        toggle(control<QCheckBox>(cmdVariableNames, "ID")); // 1 to 0
        close(cmdVariableNames);
        const QByteArray saved = saveAndReload();
        // Only the edited part of each line changes: variable 0 goes from 1 to 0, and variable 1
        // gets its new name while "7 extra" behind the comma stays as read.
        QVERIFY2(saved.contains("[VariableNames]\r\n0=Alarm,0\r\n1=Renamed,7 extra\r\n"), saved.constData());
    }

    // Every store and every delete of the windows is one step; undo gives
    // back the bytes before it, redo the bytes after it, and the window
    // follows.
    void storesAndDeletesUndo()
    {
        struct Case {
            const char* name;
            int command;
            // Only makes the edits. The loop closes the window afterwards, which stores what is
            // still in the controls, so a case doesn't have to close it.
            std::function<void()> act;
        };
        const Case cases[] = {
            {"team type fields", cmdTeams,
             [&] {
                 type(field(cmdTeams, "Max"), QStringLiteral("4"));
                 choose(list(cmdTeams, "House"), QStringLiteral("Nod"));
             }},
            {"delete a team type a trigger fires", cmdTeams, [&] { press(cmdTeams, "Delete this teamtype"); }},
            {"script name", cmdScripts, [&] { type(field(cmdScripts, "Name"), QStringLiteral("Other")); }},
            {"delete a script", cmdScripts, [&] { press(cmdScripts, "Delete this script"); }},
            {"delete a command", cmdScripts, [&] { press(cmdScripts, "Delete this command"); }},
            {"script command and parameter", cmdScripts,
             [&] {
                 choose(list(cmdScripts, "Command"), QStringLiteral("Attack waypoint"));
                 type(field(cmdScripts, "Parameter"), QStringLiteral("5"));
             }},
            {"task force group", cmdTaskforces, [&] { type(field(cmdTaskforces, "Group"), QStringLiteral("3")); }},
            {"delete a task force", cmdTaskforces, [&] { press(cmdTaskforces, "Delete this taskforce"); }},
            {"delete a unit line", cmdTaskforces, [&] { press(cmdTaskforces, "Delete this unit"); }},
            {"unit line type and count", cmdTaskforces,
             [&] {
                 choose(list(cmdTaskforces, "Kind"), QStringLiteral("Flame tank"));
                 type(field(cmdTaskforces, "Count"), QStringLiteral("7"));
             }},
            {"team type flags and lists", cmdTeams,
             [&] {
                 toggle(box(cmdTeams, QStringLiteral("Group")));
                 choose(list(cmdTeams, "TechLevel"), QStringLiteral("5"));
                 choose(list(cmdTeams, "Waypoint"), QStringLiteral("7"));
             }},
            {"AI trigger state", cmdAITriggers, [&] { toggle(control<QCheckBox>(cmdAITriggers, "Enabled")); }},
            {"variable name", cmdVariableNames, [&] { type(field(cmdVariableNames, "Name"), QStringLiteral("X")); }},
            {"delete a variable", cmdVariableNames, [&] { press(cmdVariableNames, "Delete variable"); }},
        };
        for (const Case& c : cases) {
            // Opening the fixture afresh gives each case the same starting bytes and an empty undo
            // stack, on which the count of 1 below rests.
            openMap(kFixture);
            const std::string before = text();
            open(c.command);
            c.act();
            close(c.command);
            // Cases that change several controls, such as Max and House, must also come out as one
            // step, not one for each field.
            QVERIFY2(doc().undoStack().count() == 1, c.name);
            const std::string after = text();
            // If the act changed nothing, the undo and redo checks below would pass without
            // testing anything.
            QVERIFY2(after != before, c.name);
            // The window is open during undo and redo so that its controls have to follow the
            // document; stale ones would be stored by the close further down.
            open(c.command);
            doc().undo();
            QVERIFY2(text() == before, c.name);
            doc().redo();
            QVERIFY2(text() == after, c.name);
            doc().undo();
            // The open window shows the record as it is again: closing it
            // stores nothing.
            close(c.command);
            QVERIFY2(text() == before, c.name);
            // A store at the close would push a new step and drop the undone one, so a redo still
            // on offer shows that nothing was stored, even if the text came out equal.
            QVERIFY2(doc().undoStack().canRedo(), c.name);
        }
    }

    // Windows on empty tables make nothing; an add on a full table makes
    // nothing and says so.
    void emptyAndFullTables()
    {
        window->doCommand(cmdNew);
        static_cast<NewMapWindow*>(window->settingsWindows().forCommand(cmdNew))->createButton()->click();
        shell.saveAnswers.clear();
        QCOMPARE(fields_recordsInUse(doc().map(), types, RecordKind::Teamtype).size(), std::size_t{0});
        const std::string before = text();
        // Takes the command numbers from cmdTeams to cmdVariableNames as an unbroken run. A
        // command put between them would be driven here and in the corpus test, and would need a
        // settings window with a "selector".
        for (int c = cmdTeams; c <= cmdVariableNames; ++c) {
            open(c);
            for (QLineEdit* e : win(c)->findChildren<QLineEdit*>())
                if (!qobject_cast<QComboBox*>(e->parent())) // a selector's search text
                    QVERIFY2(!e->isEnabled(), qPrintable(win(c)->windowTitle() + QLatin1Char(' ') + e->objectName()));
            close(c);
        }
        QCOMPARE(text(), before);
        QCOMPARE(doc().undoStack().count(), 0);

        // Full tables and full records, filled outside the windows.
        struct Full {
            const char* button;
            int command;
            std::function<void(Map&)> fill;
            const char* message;
        };
        // Gives each slot its own ID: from base 0x0E000000, slot 0 gets 0x0E000000 and slot 4999
        // gets 0x0E001387.
        const auto id = [](std::uint32_t base, int i) { return base + static_cast<std::uint32_t>(i); };
        // The cases share one map and run in this order, so the tables filled earlier stay full.
        // The last two therefore work on record 0 of a full table and set the ID it already has.
        const Full cases[] = {
            {"Add teamtype", cmdTeams,
             [&](Map& m) {
                 for (int i = 0; i < kTeamtypeCapacity; ++i)
                     teamtype_setID(map_getTeamtypes(m), i, id(0x0E000000u, i));
             },
             "The team type table is full (5,000 team types)"},
            {"Add script", cmdScripts,
             [&](Map& m) {
                 for (int i = 0; i < kScripttypeCapacity; ++i)
                     scripttype_setID(map_getScripttypes(m), i, id(0x0E000000u, i));
             },
             "The script table is full (5,000 scripts)"},
            {"Add taskforce", cmdTaskforces,
             [&](Map& m) {
                 for (int i = 0; i < kTaskforceCapacity; ++i)
                     taskforce_setID(map_getTaskforces(m), i, id(0x0E000000u, i));
             },
             "The task force table is full (5,000 task forces)"},
            {"Add variable", cmdVariableNames,
             [&](Map& m) {
                 // A variable gets no ID here; its name alone marks the slot as used.
                 for (int i = 0; i < kVariableNameCapacity; ++i)
                     variablename_setName(map_getVariableNames(m), i, "v");
             },
             "The variable table is full (5,000 variables)"},
            {"Add command", cmdScripts,
             [&](Map& m) {
                 scripttype_setID(map_getScripttypes(m), 0, 0x0E000000u);
                 for (int k = 0; k < kScriptLineCapacity; ++k)
                     scripttype_getNewLine(map_getScripttypes(m), 0);
             },
             "The script is full (50 commands)"},
            {"Add unit", cmdTaskforces,
             [&](Map& m) {
                 taskforce_setID(map_getTaskforces(m), 0, 0x0E000000u);
                 for (int k = 0; k < kTaskforceLineCapacity; ++k)
                     taskforce_getNewLine(map_getTaskforces(m), 0);
             },
             "The task force is full (50 units)"},
        };
        for (const Full& c : cases) {
            c.fill(doc().map());
            // Taken after the fill, so the comparison below shows only what the button did. The
            // fill writes to the map directly and not through an edit, which is why the undo count
            // is expected to stay 0.
            const std::string full = text();
            open(c.command);
            press(c.command, c.button);
            QCOMPARE(window->statusBar()->currentMessage(), QString::fromLatin1(c.message));
            close(c.command);
            QVERIFY2(doc().undoStack().count() == 0, c.button);
            QVERIFY2(text() == full, c.button);
        }
    }

    // Opening each window, switching through its records and lines and
    // closing it changes nothing on any real map.
    void openAndCloseChangeNothingOnEveryCorpusMap()
    {
        const QStringList maps = QDir(QStringLiteral(QUIB_CORPUS_DIR)).entryList({"*.map", "*.mpr"}, QDir::Files);
        // With an empty or wrong corpus folder the loop would run zero times and the test would
        // pass without opening a map.
        QVERIFY(!maps.isEmpty());
        for (const QString& name : maps) {
            openMap(QStringLiteral(QUIB_CORPUS_DIR "/") + name);
            const std::string before = text();
            for (int c = cmdTeams; c <= cmdVariableNames; ++c) {
                open(c);
                ChoiceList* records = selector(c);
                for (int i = 0; i < records->count(); ++i) {
                    choose(records, i);
                    // Only some of the windows have a list of lines; for the others findChild
                    // gives null and just the records are walked.
                    if (ChoiceList* lines = win(c)->findChild<ChoiceList*>(QStringLiteral("lines")))
                        for (int k = 0; k < lines->count(); ++k)
                            choose(lines, k);
                }
                close(c);
            }
            // Checked once for each map, after all its windows. The undo count catches a store
            // that wrote equal bytes, the text comparison a change made past the undo stack.
            QVERIFY2(doc().undoStack().count() == 0, qPrintable(name));
            QVERIFY2(text() == before, qPrintable(name));
        }
    }

    // A small attack made in the windows: a task force of three unit
    // types, a script of two commands, a team type using both, and a
    // trigger whose action creates the team (made through the edit layer:
    // the trigger window is not part of these windows). After a save and a
    // reload every link is in the file and the windows show it.
    void aSmallAttackKeepsItsLinks()
    {
        open(cmdTaskforces);
        // The new record becomes the one shown, so the name and the units that follow go into it.
        press(cmdTaskforces, "Add taskforce");
        type(field(cmdTaskforces, "Name"), QStringLiteral("Strike"));
        const struct {
            const char* type;
            const char* count;
        } units[] = {{"Light tank", "3"}, {"Flame tank", "2"}, {"Rifleman", "5"}};
        for (const auto& u : units) {
            // Adding the next unit also stores the one before it; the last unit is stored when the
            // window closes.
            press(cmdTaskforces, "Add unit");
            choose(list(cmdTaskforces, "Kind"), QString::fromLatin1(u.type));
            type(field(cmdTaskforces, "Count"), QString::fromLatin1(u.count));
        }
        close(cmdTaskforces);

        open(cmdScripts);
        press(cmdScripts, "Add script");
        type(field(cmdScripts, "Name"), QStringLiteral("Go"));
        for (const auto& [command, parameter] : {std::pair{"Move to waypoint", "3"}, std::pair{"Attack waypoint", "4"}}) {
            press(cmdScripts, "Add command");
            choose(list(cmdScripts, "Command"), QString::fromLatin1(command));
            type(field(cmdScripts, "Parameter"), QString::fromLatin1(parameter));
        }
        close(cmdScripts);

        open(cmdTeams);
        press(cmdTeams, "Add teamtype");
        type(field(cmdTeams, "Name"), QStringLiteral("Raiders"));
        // The script and the task force can be picked by name because closing their windows has
        // already stored "Go" and "Strike" in the map.
        choose(list(cmdTeams, "Script"), QStringLiteral("Go"));
        choose(list(cmdTeams, "TaskForce"), QStringLiteral("Strike"));
        choose(list(cmdTeams, "House"), QStringLiteral("Nod"));
        // The record number behind the shown entry, not its position in the list. It is read while
        // the new team is still the one shown, and the trigger action below needs it.
        const int team = static_cast<int>(*selector(cmdTeams)->value());
        close(cmdTeams);

        const std::optional<int> trigger = edit::createTrigger(doc());
        QVERIFY(trigger);
        const std::optional<int> action = edit::addTriggerAction(doc(), *trigger);
        QVERIFY(action);
        const auto actionField = [](TriggerActionField f) { return static_cast<int>(f); };
        // An action edit takes both the trigger and the action's number within it. The type is set
        // first, then the team goes in as its record number, not as an ID.
        QVERIFY(edit::setField(doc(), RecordKind::TriggerAction, *trigger, actionField(TriggerActionField::Type),
                               std::int64_t{4}, *action)); // "Create team"
        QVERIFY(edit::setField(doc(), RecordKind::TriggerAction, *trigger, actionField(TriggerActionField::Param2),
                               std::int64_t{team}, *action));

        const QByteArray saved = saveAndReload();
        const Map& m = doc().map();
        const Teamtypes& teams = map_getTeamtypes(m);
        // Finds the record by the ID that slot `team` holds after the reload. The name check that
        // follows confirms it is still the same team.
        const int reloaded = teamtype_getIDd(teams, teamtype_getID(teams, team));
        QCOMPARE(teamtype_getName(teams, reloaded), std::string("Raiders"));
        // A team refers to its script by table position, while the file uses the ID as eight
        // upper-case hex digits. The same text must appear in the team's "Script=" line and as the
        // script's section heading.
        const QByteArray scriptID = QByteArray::fromStdString(
            text_format("%.8X", scripttype_getID(map_getScripttypes(m), teamtype_getScript(teams, reloaded))));
        const QByteArray forceID = QByteArray::fromStdString(
            text_format("%.8X", taskforce_getID(map_getTaskforces(m), teamtype_getTaskforce(teams, reloaded))));
        QVERIFY(saved.contains("Script=" + scriptID + "\r\n"));
        QVERIFY(saved.contains("TaskForce=" + forceID + "\r\n"));
        QVERIFY(saved.contains("[" + scriptID + "]\r\n"));
        QVERIFY(saved.contains("[" + forceID + "]\r\n"));
        QVERIFY(saved.contains("Name=Go\r\n0=3,3\r\n1=1,4\r\n"));
        // Count and type ID in the order the units were added: three light tanks give
        // "0=3,QUTANK".
        QVERIFY(saved.contains("Name=Strike\r\n0=3,QUTANK\r\n1=2,QUFLAM\r\n2=5,QIRIFL\r\n"));
        const Triggers& triggers = map_getTriggers(m);
        // No record has number -1, so the comparison below fails if no active trigger has a first
        // action of type 4.
        int fires = -1;
        for (int t = 0; t < trigger_getNumTriggers(triggers); ++t)
            if (trigger_isActive(triggers, t) && trigger_getActionCount(triggers, t) > 0 &&
                trigger_getActionType(triggers, t, 0) == 4)
                fires = trigger_getActionParam(triggers, t, 0, 2);
        QCOMPARE(fires, reloaded);

        open(cmdTeams);
        choose(selector(cmdTeams), QStringLiteral("Raiders"));
        QCOMPARE(list(cmdTeams, "Script")->currentText(), QStringLiteral("Go"));
        QCOMPARE(list(cmdTeams, "TaskForce")->currentText(), QStringLiteral("Strike"));
        QCOMPARE(list(cmdTeams, "House")->currentText(), QStringLiteral("Nod"));
        close(cmdTeams);
        open(cmdTaskforces);
        choose(selector(cmdTaskforces), QStringLiteral("Strike"));
        QCOMPARE(selector(cmdTaskforces, "lines")->itemText(2), QStringLiteral("Rifleman (5)"));
        close(cmdTaskforces);
        open(cmdScripts);
        choose(selector(cmdScripts), QStringLiteral("Go"));
        QCOMPARE(selector(cmdScripts, "lines")->itemText(1), QStringLiteral("Attack waypoint"));
        close(cmdScripts);
        // The reload began with an empty undo stack, and looking through the three windows must
        // not have stored anything.
        QCOMPARE(doc().undoStack().count(), 0);
    }

    // A load hides the windows without storing what they showed.
    void aLoadHidesTheWindowsUnstored()
    {
        open(cmdVariableNames);
        type(field(cmdVariableNames, "Name"), QStringLiteral("Never stored"));
        // Opens the file again without saving, so the typed name exists only in the control at
        // this moment.
        window->openFile(mapPath.toStdString());
        QVERIFY(!win(cmdVariableNames)->isVisible());
        // Read from the newly loaded map: had the window stored its field into it while hiding,
        // variable 0 would be "Never stored".
        QCOMPARE(variablename_getName(map_getVariableNames(doc().map()), 0), std::string("Alarm"));
    }
};

// The Q_OBJECT class is defined in a source file, not a header, so its generated meta-object code
// has to be included below; without it the program wouldn't link.
QTEST_MAIN(ScriptingWindowsTest)
#include "ScriptingWindowsTest.moc"
