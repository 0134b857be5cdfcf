// The settings windows of the map's single records, driven through their
// real controls: "General settings" and "Lighting" open filled from the
// map, store on their close box as one step named after the window, keep
// what nobody changed exactly as read, refuse texts that are no value of
// their field, follow undo while open, and hide unstored on a load.
#include "ui/Resources.h"
#include "document/Basic.h"
#include "document/Lighting.h"
#include "document/Map.h"
#include "document/ScenarioFlags.h"
#include "mapfile/MPR.h"
#include "support/QueuedShell.h"
#include "support/UiFixture.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "ui/Commands.h"
#include "ui/MainWindow.h"
#include "ui/windows/SettingsWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <memory>

using namespace quib;

namespace {

using test::savedBytes;

template <class W>
W* named(QWidget* window, const char* name)
{
    return window->findChild<W*>(QString::fromLatin1(name));
}

} // namespace

class SettingsWindowsTest : public QObject {
    Q_OBJECT

    test::QueuedShell shell;
    TypeDatabase types;
    std::unique_ptr<test::TestMainWindow> window;
    QTemporaryDir tmp;

    Document& doc() { return window->document(); }
    SettingsWindow* opened(int command)
    {
        window->doCommand(command);
        SettingsWindow* w = window->settingsWindows().forCommand(command);
        return w && w->isVisible() ? w : nullptr;
    }
    void open(const QString& path) { QVERIFY(test::openMap(*window, path)); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(test::loadRunFolderTypes(types));
        QVERIFY(tmp.isValid());
    }
    void init()
    {
        window = test::newMainWindow(shell, types);
    }
    void cleanup() { window.reset(); }

    // No window is made before it is first asked for, not even by a load
    // (which hides the windows made); once made, a window is the one asked
    // for again, and each kind of record finds its own window.
    void windowsAreMadeWhenFirstAskedFor()
    {
        SettingsWindows& windows = window->settingsWindows();
        // At start the menus are the only windows the main window holds (no
        // settings window, palette, About or map check yet).
        for (const QWidget* w : window->findChildren<QWidget*>())
            QVERIFY2(!w->isWindow() || qobject_cast<const QMenu*>(w), qPrintable(w->windowTitle()));
        QVERIFY(window->findChildren<QDockWidget*>().size() == 1); // the minimap's
        open(QStringLiteral(QUIB_CORPUS_DIR "/fs_cityscap.map"));
        QVERIFY(windows.all().empty());
        const RecordKind objects[] = {RecordKind::Structure, RecordKind::Unit,    RecordKind::Infantry,
                                      RecordKind::Aircraft,  RecordKind::Terrain, RecordKind::Celltag};
        const RecordKind others[] = {RecordKind::House,      RecordKind::Trigger,   RecordKind::Teamtype,
                                     RecordKind::Scripttype, RecordKind::Taskforce, RecordKind::AITrigger,
                                     RecordKind::VariableName};
        const auto among = [](RecordKind k, const auto& kinds) {
            return std::find(std::begin(kinds), std::end(kinds), k) != std::end(kinds);
        };
        std::size_t made = 0;
        for (int i = 0; i < kRecordKindCount; ++i) {
            const auto kind = static_cast<RecordKind>(i);
            const bool object = among(kind, objects), windowed = object || among(kind, others);
            RecordWindow* w = windows.recordWindow(kind);
            QCOMPARE(w != nullptr, windowed);
            QCOMPARE(windows.propertyWindow(kind) != nullptr, object);
            if (!w)
                continue;
            ++made;
            QCOMPARE(w->kind(), kind);
            QCOMPARE(windows.recordWindow(kind), w);
            if (object)
                QCOMPARE(windows.propertyWindow(kind), w);
            QCOMPARE(windows.all().size(), made);
            QVERIFY(!w->isVisible());
        }
        QCOMPARE(windows.forCommand(cmdHouses), windows.recordWindow(RecordKind::House));
        QVERIFY(windows.forCommand(cmdOpen) == nullptr);
        QCOMPARE(windows.all().size(), made);
    }

    // Opening and closing without a change makes no step, marks nothing
    // unsaved and saves the same bytes, on every corpus map.
    void untouchedCloseChangesNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("command");
        for (const QString& name : test::corpusMapNames()) {
            const QString path = test::corpusPath(name);
            QTest::newRow(qPrintable(name + " general")) << path << int(cmdGeneralSettings);
            QTest::newRow(qPrintable(name + " lighting")) << path << int(cmdLighting);
        }
    }
    void untouchedCloseChangesNothing()
    {
        QFETCH(QString, path);
        QFETCH(int, command);
        open(path);
        const QByteArray before = savedBytes(doc().map(), tmp.filePath("before.map"));
        SettingsWindow* w = opened(command);
        QVERIFY(w);
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
        QCOMPARE(doc().undoStack().count(), 0);
        QVERIFY(!doc().isModified());
        QCOMPARE(savedBytes(doc().map(), tmp.filePath("after.map")), before);
    }

    // A changed check box and edit field are stored on close as one step
    // named after the window, and the saved file carries them.
    void closeStoresOneNamedStep()
    {
        open(QStringLiteral(QUIB_CORPUS_DIR "/fs_cityscap.map"));
        const bool fog = specialFlags_get(map_getSpecialFlags(doc().map()), SpecialFlag::fogOfWar) != 0;
        SettingsWindow* w = opened(cmdGeneralSettings);
        QVERIFY(w);
        named<QCheckBox>(w, "FogOfWar")->setChecked(!fog);
        named<QLineEdit>(w, "Name")->setText(QStringLiteral("Changed name"));
        // Choosing the menu item again reloads: what was changed is gone.
        QVERIFY(opened(cmdGeneralSettings) == w);
        QCOMPARE(named<QCheckBox>(w, "FogOfWar")->isChecked(), fog);
        named<QCheckBox>(w, "FogOfWar")->setChecked(!fog);
        named<QLineEdit>(w, "Name")->setText(QStringLiteral("Changed name"));
        w->close();
        QCOMPARE(doc().undoStack().count(), 1);
        QCOMPARE(doc().undoStack().undoText(), std::string("General settings"));
        QVERIFY(doc().isModified());

        const QString path = tmp.filePath("stored.map");
        QVERIFY(MPR_saveDocument(doc(), path.toStdString()).ok());
        open(path);
        QCOMPARE(specialFlags_get(map_getSpecialFlags(doc().map()), SpecialFlag::fogOfWar) != 0, !fog);
        QCOMPARE(basic_getName(map_getBasic(doc().map())), std::string("Changed name"));
    }

    // Texts of the edit fields: 0.5 is stored and shown again as
    // 0.500000; a text that is no number or lies outside its field's range
    // keeps the stored value, and the status bar names the field.
    void editTexts_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shownAfter"); // empty: the value is kept
        QTest::newRow("number") << int(cmdLighting) << "Red" << "0.5" << "0.500000";
        QTest::newRow("not a number") << int(cmdLighting) << "Red" << "abc" << "";
        QTest::newRow("number with a tail") << int(cmdLighting) << "Ground" << "0.5x" << "";
        QTest::newRow("whole number") << int(cmdGeneralSettings) << "Percent" << "70" << "70";
        QTest::newRow("too large, no wrap") << int(cmdGeneralSettings) << "Percent" << "70000" << "";
        QTest::newRow("not whole") << int(cmdGeneralSettings) << "InitTime" << "1.5" << "";
        QTest::newRow("money") << int(cmdGeneralSettings) << "CarryOverMoney" << "0.25" << "0.250000";
    }
    void editTexts()
    {
        QFETCH(int, command);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shownAfter);
        open(QStringLiteral(QUIB_CORPUS_DIR "/ts_t_garden.map"));
        const QByteArray before = savedBytes(doc().map(), tmp.filePath("before.map"));
        SettingsWindow* w = opened(command);
        QVERIFY(w);
        auto* edit = named<QLineEdit>(w, field.toLatin1().constData());
        QVERIFY(edit);
        const QString old = edit->text();
        edit->setText(typed);
        w->close();
        w = opened(command);
        edit = named<QLineEdit>(w, field.toLatin1().constData());
        if (shownAfter.isEmpty()) {
            QCOMPARE(edit->text(), old);
            QCOMPARE(doc().undoStack().count(), 0);
            QCOMPARE(savedBytes(doc().map(), tmp.filePath("after.map")), before);
            const QString status = window->statusBar()->currentMessage();
            QVERIFY2(status.contains(typed.trimmed()) && status.contains(QStringLiteral(" kept")), qPrintable(status));
        } else {
            QCOMPARE(edit->text(), shownAfter);
            QCOMPARE(doc().undoStack().count(), 1);
        }
        w->close();
    }

    // Undo while the window is open shows the undone value; closing then
    // stores nothing stale.
    void undoWhileOpenShowsUndoneValue()
    {
        open(QStringLiteral(QUIB_CORPUS_DIR "/fs_cityscap.map"));
        const double red = lighting_get(map_getLighting(doc().map()), LightingValue::red);
        SettingsWindow* w = opened(cmdLighting);
        named<QLineEdit>(w, "Red")->setText(QStringLiteral("0.25"));
        w->close();
        QCOMPARE(lighting_get(map_getLighting(doc().map()), LightingValue::red), 0.25);
        w = opened(cmdLighting);
        QCOMPARE(named<QLineEdit>(w, "Red")->text(), QStringLiteral("0.250000"));
        window->doCommand(cmdUndo);
        QCOMPARE(named<QLineEdit>(w, "Red")->text(), QString::fromStdString(lighting_formatNumber(red)));
        w->close();
        QCOMPARE(lighting_get(map_getLighting(doc().map()), LightingValue::red), red);
        QVERIFY(doc().undoStack().canRedo());
        QVERIFY(!doc().isModified());
    }

    // A load hides every settings window without storing what it shows.
    void loadHidesWindowsUnstored()
    {
        open(QStringLiteral(QUIB_CORPUS_DIR "/fs_cityscap.map"));
        SettingsWindow* general = opened(cmdGeneralSettings);
        SettingsWindow* lighting = opened(cmdLighting);
        named<QLineEdit>(general, "Name")->setText(QStringLiteral("Never stored"));
        named<QLineEdit>(lighting, "Red")->setText(QStringLiteral("0.125"));
        open(QStringLiteral(QUIB_CORPUS_DIR "/ts_t_garden.map"));
        QVERIFY(!general->isVisible());
        QVERIFY(!lighting->isVisible());
        QCOMPARE(doc().undoStack().count(), 0);
        QVERIFY(basic_getName(map_getBasic(doc().map())) != "Never stored");
        QVERIFY(lighting_get(map_getLighting(doc().map()), LightingValue::red) != 0.125);
    }

    // The lists hold their entries as values: the player's house and the
    // movies select what the map names; a choice is stored on close.
    void listsSelectAndStore()
    {
        open(QStringLiteral(QUIB_CORPUS_DIR "/mis_gdi5c.map"));
        SettingsWindow* w = opened(cmdGeneralSettings);
        auto* player = named<QComboBox>(w, "Player");
        QCOMPARE(player->currentData().toLongLong(), qlonglong(basic_getPlayer(map_getBasic(doc().map()))));
        auto* win = named<QComboBox>(w, "Win");
        QVERIFY(win->count() >= 2);
        const int other = win->currentIndex() == 1 ? 0 : 1;
        win->setCurrentIndex(other);
        const auto chosen = win->itemData(other).toLongLong();
        w->close();
        QCOMPARE(qlonglong(basic_getWin(map_getBasic(doc().map()))), chosen);
    }

    // A movie or theme the map does not name is the list's "none" entry,
    // not a value marked as missing; choosing it stores none.
    void noMovieIsTheNoneEntry()
    {
        open(QStringLiteral(QUIB_CORPUS_DIR "/ti_n5.map"));
        QCOMPARE(int(basic_getIntro(map_getBasic(doc().map()))), -1);
        SettingsWindow* w = opened(cmdGeneralSettings);
        auto* intro = named<QComboBox>(w, "Intro");
        QCOMPARE(intro->currentIndex(), 0);
        QCOMPARE(intro->currentText(), QStringLiteral("<none>"));
        QCOMPARE(intro->findText(QStringLiteral("not in"), Qt::MatchContains), -1);
        QCOMPARE(named<QComboBox>(w, "Theme")->itemText(0), QStringLiteral("No theme"));
        auto* win = named<QComboBox>(w, "Win");
        QVERIFY(win->currentText().contains(QStringLiteral("not in the type database")));
        win->setCurrentIndex(0);
        w->close();
        QCOMPARE(int(basic_getWin(map_getBasic(doc().map()))), -1);
    }
};

QTEST_MAIN(SettingsWindowsTest)
#include "SettingsWindowsTest.moc"
