// The houses and trigger windows, driven through their real controls on
// corpus maps (and a corpus map given 32 houses), each case ending in a
// save and a reload: alliances stay mutual across switching, an emptied
// name frees its slot, a name typed into a free slot makes a house, tech
// levels are shown one up, kept values (an unknown house, texts that are no
// numbers) stay as read; trigger parameters are re-laid by type, a kind-2
// action stores a team type written as its ID, variables are chosen by
// index, New/Delete act on what is shown, a full table makes nothing and
// says so; every store is one step that undo takes back.
#include "ui/Resources.h"
#include "document/House.h"
#include "document/Map.h"
#include "document/TeamTypes.h"
#include "document/Triggers.h"
#include "document/edit/Edits.h"
#include "mapfile/MPR.h"
#include "support/ManyHouses.h"
#include "support/ManyTriggers.h"
#include "support/QueuedShell.h"
#include "support/TestMainWindow.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "ui/Commands.h"
#include "ui/MainWindow.h"
#include "ui/windows/ChoiceList.h"
#include "ui/windows/HousesWindow.h"
#include "ui/windows/SettingsWindows.h"
#include "ui/windows/TriggerWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace quib;

namespace {

const QString kMission = QStringLiteral(QUIB_CORPUS_DIR "/mis_gdi5c.map");

QByteArray savedBytes(const Map& map, const QString& path)
{
    MPR_saveMapTo(map, path.toStdString());
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QByteArray fileText(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Chooses the entry of `value` as the user would; false when there is none.
bool choose(QComboBox* box, qlonglong value)
{
    const int i = box->findData(value);
    box->setCurrentIndex(i);
    return i >= 0;
}

// The lines of section `name` of a scenario text.
QByteArrayList sectionLines(const QByteArray& text, const QByteArray& name)
{
    QByteArrayList out;
    bool in = false;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('['))
            in = line == "[" + name + "]";
        else if (in && !line.isEmpty())
            out << line;
    }
    return out;
}

} // namespace

class HouseTriggerWindowsTest : public QObject {
    Q_OBJECT

    test::QueuedShell shell;
    TypeDatabase types;
    std::unique_ptr<test::TestMainWindow> window;
    QTemporaryDir tmp;

    Document& doc() { return window->document(); }
    const Map& map() { return doc().map(); }
    const Houses& houses() { return map_getHouses(map()); }
    const Triggers& triggers() { return map_getTriggers(map()); }
    void open(const QString& path)
    {
        window->openFile(path.toStdString());
        QVERIFY(!doc().isUntitled());
    }
    QString write(const std::string& text, const QString& name)
    {
        const QString path = tmp.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }
    // Saves the document and opens the saved file.
    QString saveAndReload(const QString& name = QStringLiteral("saved.map"))
    {
        const QString path = tmp.filePath(name);
        [&] { QVERIFY(MPR_saveDocument(doc(), path.toStdString()).ok()); }();
        open(path);
        return path;
    }
    HousesWindow* openHouses()
    {
        window->doCommand(cmdHouses);
        auto* w = qobject_cast<HousesWindow*>(window->settingsWindows().forCommand(cmdHouses));
        return w && w->isVisible() ? w : nullptr;
    }
    TriggerWindow* openTriggers()
    {
        window->doCommand(cmdTriggers);
        auto* w = qobject_cast<TriggerWindow*>(window->settingsWindows().forCommand(cmdTriggers));
        return w && w->isVisible() ? w : nullptr;
    }
    QLineEdit* houseEdit(HousesWindow* w, HouseField f) { return w->control(f)->edit(); }
    QComboBox* houseList(HousesWindow* w, HouseField f) { return w->control(f)->list(); }
    FieldControl* triggerField(TriggerWindow* w, TriggerRecordField f) { return w->triggerField(int(f)); }
    int slotNamed(const char* name) { return house_getNamed(houses(), name); }
    int triggerNamed(const char* name)
    {
        for (int i = 0; i < trigger_getNumTriggers(triggers()); ++i)
            if (trigger_getName(triggers(), i) == name)
                return i;
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir::setCurrent(QStringLiteral(QUIB_RUN_DIR)));
        QVERIFY(INF_loadInformationFrom(types, "Quib.inf"));
        QVERIFY(tmp.isValid());
    }
    void init()
    {
        window = std::make_unique<test::TestMainWindow>(shell, types);
        window->setWindowState(Qt::WindowNoState);
    }
    void cleanup() { window.reset(); }

    // Opening and closing either window, and switching through its records,
    // without a change makes no step and saves the same bytes, on every
    // corpus map.
    void untouchedWindowsChangeNothing_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString& name : QDir(QStringLiteral(QUIB_CORPUS_DIR)).entryList({"*.map", "*.mpr"}))
            QTest::newRow(qPrintable(name)) << QStringLiteral(QUIB_CORPUS_DIR "/") + name;
    }
    void untouchedWindowsChangeNothing()
    {
        QFETCH(QString, path);
        open(path);
        const QByteArray before = savedBytes(map(), tmp.filePath("before.map"));
        HousesWindow* h = openHouses();
        QVERIFY(h);
        for (int slot : {1, 13, 0})
            QVERIFY(choose(h->selector(), slot));
        QVERIFY(h->close());
        TriggerWindow* t = openTriggers();
        QVERIFY(t);
        const int n = t->triggerSelector()->count();
        for (int i = 0; i < std::min(n, 6); ++i) {
            QVERIFY(choose(t->triggerSelector(), i));
            if (t->actionSelector()->count() > 1)
                QVERIFY(choose(t->actionSelector(), 1));
        }
        QVERIFY(t->close());
        QCOMPARE(doc().undoStack().count(), 0);
        QVERIFY(!doc().isModified());
        QCOMPARE(savedBytes(map(), tmp.filePath("after.map")), before);
    }

    // Unchecking the alliance with slot 3 while house 1 is shown shows house
    // 3's alliance with slot 1 unchecked there too, and the file keeps it so.
    void alliancesStayMutualAcrossSwitching()
    {
        open(kMission);
        HousesWindow* w = openHouses();
        QVERIFY(w);
        QVERIFY(choose(w->selector(), 0));
        // First make them allies, then part them.
        for (const bool allied : {true, false}) {
            w->allianceBox(2)->setChecked(allied);
            QVERIFY(choose(w->selector(), 2));
            QCOMPARE(w->allianceBox(0)->isChecked(), allied);
            QVERIFY(choose(w->selector(), 0));
            QCOMPARE(w->allianceBox(2)->isChecked(), allied);
        }
        QCOMPARE(window->houseDisplayed(), 0);
        w->close();
        saveAndReload();
        QCOMPARE(house_isAlly(houses(), 0, 2), std::int16_t{0});
        QCOMPARE(house_isAlly(houses(), 2, 0), std::int16_t{0});
        w = openHouses();
        QVERIFY(!w->allianceBox(2)->isChecked());
        QCOMPARE(w->allianceBox(2)->text(), QStringLiteral("Allied with house 3 (Neutral)"));
    }

    // Clearing a name and switching away frees the slot: the selector shows
    // its number, a colon and a space, and [Houses] leaves it out. Typing a
    // name into the free slot makes a house with the numbers shown.
    void emptiedNameFreesTypedNameCreates()
    {
        open(kMission);
        const int slot = slotNamed("Mutants X");
        QVERIFY(slot >= 0);
        HousesWindow* w = openHouses();
        QVERIFY(choose(w->selector(), slot));
        houseEdit(w, HouseField::Name)->clear();
        QVERIFY(choose(w->selector(), 0));
        QCOMPARE(w->selector()->itemText(slot), QStringLiteral("%1: ").arg(slot + 1));
        w->close();
        const QString path = saveAndReload(QStringLiteral("freed.map"));
        QVERIFY(!sectionLines(fileText(path), "Houses").join('\n').contains("Mutants X"));
        QVERIFY(slotNamed("Mutants X") >= kHouseSlots);

        const int free = house_getFree(houses());
        w = openHouses();
        QVERIFY(choose(w->selector(), free));
        houseEdit(w, HouseField::Name)->setText(QStringLiteral("Newcomers"));
        houseEdit(w, HouseField::Credits)->setText(QStringLiteral("1500"));
        QVERIFY(choose(houseList(w, HouseField::Side), 2));
        QVERIFY(choose(w->selector(), 0));
        QCOMPARE(w->selector()->itemText(free), QStringLiteral("%1: Newcomers").arg(free + 1));
        w->close();
        const QString made = saveAndReload(QStringLiteral("made.map"));
        QVERIFY(sectionLines(fileText(made), "Houses").join('\n').contains("Newcomers"));
        const auto h = static_cast<std::int16_t>(slotNamed("Newcomers"));
        QCOMPARE(house_getCredits(houses(), h), std::int16_t{1500});
        QCOMPARE(house_getSide(houses(), h), std::int16_t{2});
        QCOMPARE(house_getTechLevel(houses(), h), std::int16_t{0});
    }

    // Tech level 0 shows as "1"; choosing "10" stores 9. Texts that are no
    // number, or out of range, keep the value and say so.
    void techLevelAndNumbers()
    {
        open(kMission);
        std::int16_t slot = 0;
        while (slot < kHouseSlots && (house_isFree(houses(), slot) || house_getTechLevel(houses(), slot) != 0))
            ++slot;
        QVERIFY(slot < kHouseSlots);
        const std::int16_t credits = house_getCredits(houses(), slot);
        HousesWindow* w = openHouses();
        QVERIFY(choose(w->selector(), slot));
        QCOMPARE(houseList(w, HouseField::TechLevel)->currentText(), QStringLiteral("1"));
        const int ten = houseList(w, HouseField::TechLevel)->findText(QStringLiteral("10"));
        houseList(w, HouseField::TechLevel)->setCurrentIndex(ten);
        for (const char* typed : {"lots", "70000"}) {
            houseEdit(w, HouseField::Credits)->setText(QString::fromLatin1(typed));
            QVERIFY(choose(w->selector(), slot == 1 ? 0 : 1));
            QVERIFY(window->statusBar()->currentMessage().contains(QStringLiteral("kept")));
            QVERIFY(choose(w->selector(), slot));
            QCOMPARE(houseEdit(w, HouseField::Credits)->text(), QString::number(credits));
        }
        w->close();
        saveAndReload();
        QCOMPARE(house_getTechLevel(houses(), slot), std::int16_t{9});
        QCOMPARE(house_getCredits(houses(), slot), credits);
    }

    // A map of 32 houses: the selector and the alliance list reach them all;
    // the thirtieth is edited and saved, and is the owner of what is made.
    void thirtiethOfThirtyTwoHouses()
    {
        const std::string text = test::manyHousesMap(32);
        QVERIFY(!text.empty());
        open(write(text, QStringLiteral("houses32.map")));
        HousesWindow* w = openHouses();
        QCOMPARE(w->selector()->count(), int(kHouseSlots));
        QCOMPARE(w->selector()->itemText(29), QStringLiteral("30: Extra29"));
        QCOMPARE(w->allianceBox(31)->text(), QStringLiteral("Allied with house 32 (Extra31)"));
        QVERIFY(choose(w->selector(), 29));
        QCOMPARE(window->houseDisplayed(), 29);
        QCOMPARE(houseEdit(w, HouseField::Credits)->text(), QStringLiteral("3900")); // Credits=39
        houseEdit(w, HouseField::Credits)->setText(QStringLiteral("4200"));
        w->allianceBox(31)->setChecked(true);
        w->close();
        saveAndReload();
        QCOMPARE(house_getName(houses(), 29), std::string("Extra29"));
        QCOMPARE(house_getCredits(houses(), 29), std::int16_t{4200});
        QCOMPARE(house_isAlly(houses(), 31, 29), std::int16_t{1});
        QCOMPARE(house_getCredits(houses(), 28), std::int16_t{3800});
    }

    // A trigger whose house the map does not declare keeps it through open,
    // switching and close, and the file writes the name as read: a house
    // only named (given a free slot) and one no slot was left for (kept as
    // read, no house chosen).
    void unknownHouseKept_data()
    {
        QTest::addColumn<int>("houses"); // 0: the mission as it is
        QTest::newRow("named only") << 0;
        QTest::newRow("no slot left") << int(kHouseSlots);
    }
    void unknownHouseKept()
    {
        QFETCH(int, houses);
        QByteArray text = houses ? QByteArray::fromStdString(test::manyHousesMap(houses)) : fileText(kMission);
        text.replace("08F66210=Nod Prison,", "08F66210=Nobody Here,");
        open(write(text.toStdString(), QStringLiteral("nobody.map")));
        const int shown = triggerNamed("Tratos Escape");
        QCOMPARE(trigger_getHouse(triggers(), shown) == kNoHouse, houses > 0);
        TriggerWindow* w = openTriggers();
        QVERIFY(choose(w->triggerSelector(), shown));
        QComboBox* house = triggerField(w, TriggerRecordField::House)->list();
        QVERIFY2(house->currentText().contains(QStringLiteral("Nobody Here")), qPrintable(house->currentText()));
        triggerField(w, TriggerRecordField::Name)->edit()->setText(QStringLiteral("Renamed"));
        QVERIFY(choose(w->triggerSelector(), 0));
        QVERIFY(choose(w->triggerSelector(), shown));
        w->close();
        const QString path = saveAndReload();
        QVERIFY(sectionLines(fileText(path), "Triggers").contains("08F66210=Nobody Here,<none>,Renamed,0,1,1,1,0"));
        QVERIFY(!sectionLines(fileText(path), "Houses").join('\n').contains("Nobody Here"));
    }

    // An action whose second parameter is a team type lists the team types
    // with the one it names chosen; another choice is written as that team
    // type's ID in eight hexadecimal digits.
    void teamTypeActionStoresItsID()
    {
        open(kMission);
        const int shown = triggerNamed("Tratos Escape");
        TriggerWindow* w = openTriggers();
        QVERIFY(choose(w->triggerSelector(), shown));
        QVERIFY(choose(w->actionSelector(), 3)); // "Team goes to waypoint" with team 08A9FBA0
        QCOMPARE(trigger_getActionType(triggers(), shown, 3), 80);
        FieldControl* team = w->param(3);
        QVERIFY(team->list() && team->list()->isVisibleTo(w));
        QCOMPARE(w->paramCaption(3)->text(), QStringLiteral("Team type"));
        QCOMPARE(w->waypointCaption()->text(), QStringLiteral("Destination"));
        const Teamtypes& teams = map_getTeamtypes(map());
        QCOMPARE(teamtype_getID(teams, static_cast<int>(*team->listValue())), 0x08A9FBA0u);
        const int other = teamtype_getIDd(teams, 0x08FDA070);
        QVERIFY(choose(team->list(), other));
        w->close();
        const QString path = saveAndReload();
        const QByteArrayList actions = sectionLines(fileText(path), "Actions");
        const auto line = std::find_if(actions.begin(), actions.end(),
                                       [](const QByteArray& l) { return l.startsWith("08F66210="); });
        QVERIFY(line != actions.end());
        QVERIFY2(line->contains(",80,1,08FDA070,"), line->constData());
    }

    // Changing the event type from a plain-number kind to a house kind puts
    // the house list in place of the number at once; after "New event" the
    // type list changes the new event, not the one shown before.
    void eventTypeRelaysAndNewEventTakesTheType()
    {
        open(kMission);
        const int shown = triggerNamed("det hospital"); // one event: 0 (No event)
        TriggerWindow* w = openTriggers();
        QVERIFY(choose(w->triggerSelector(), shown));
        QCOMPARE(trigger_getEventType(triggers(), shown, 0), 0);
        QVERIFY(w->param(1)->edit());
        w->button(TriggerWindow::NewEvent)->click();
        QCOMPARE(trigger_getEventCount(triggers(), shown), 2);
        QCOMPARE(w->eventDisplayed(), 1);
        QCOMPARE(w->eventSelector()->currentIndex(), 1);
        QVERIFY(choose(w->eventType()->list(), 1)); // Entered by house: kind 1
        QCOMPARE(trigger_getEventType(triggers(), shown, 1), 1);
        QCOMPARE(trigger_getEventType(triggers(), shown, 0), 0);
        FieldControl* house = w->param(1);
        QVERIFY(house->list() && house->list()->isVisibleTo(w));
        QCOMPARE(w->paramCaption(1)->text(), QStringLiteral("House"));
        QVERIFY(choose(house->list(), slotNamed("Nod")));
        w->close();
        saveAndReload();
        QCOMPARE(trigger_getEventCount(triggers(), shown), 2);
        QCOMPARE(trigger_getEventType(triggers(), shown, 1), 1);
        QCOMPARE(trigger_getEventParam(triggers(), shown, 1, 2), slotNamed("Nod"));
        QCOMPARE(trigger_getEventType(triggers(), shown, 0), 0);
    }

    // Variable lists go by index: once the second of three variables is
    // deleted the third moves down, the second entry stores 1, and a stored
    // 1 shows the second entry chosen. A delete while the window is open
    // leaves the variable chosen shown.
    void variablesByIndex()
    {
        open(kMission);
        const int shown = triggerNamed("det hospital");
        QVERIFY(edit::deleteVariable(doc(), 1));
        TriggerWindow* w = openTriggers();
        QVERIFY(choose(w->triggerSelector(), shown));
        QVERIFY(choose(w->eventType()->list(), 18)); // Local variable set: kind 5
        QComboBox* vars = w->param(1)->list();
        QVERIFY(vars && vars->isVisibleTo(w));
        QCOMPARE(vars->itemText(1), QStringLiteral("Lose"));
        vars->setCurrentIndex(1);
        w->close();
        QCOMPARE(trigger_getEventParam(triggers(), shown, 0, 2), 1);
        w = openTriggers();
        QCOMPARE(w->param(1)->list()->currentIndex(), 1);
        QCOMPARE(w->param(1)->list()->currentText(), QStringLiteral("Lose"));
        QVERIFY(edit::deleteVariable(doc(), 0));
        QCOMPARE(w->param(1)->list()->currentIndex(), 0);
        QCOMPARE(w->param(1)->list()->currentText(), QStringLiteral("Lose"));
        w->close();
        QCOMPARE(trigger_getEventParam(triggers(), shown, 0, 2), 0);
        const QString path = saveAndReload();
        QVERIFY(sectionLines(fileText(path), "Events").contains("0B19EF80=1,18,0,0"));
    }

    // Texts that are no number or out of range leave the value as it was
    // and say which field kept it.
    void numbersKeptWhenNotNumbers_data()
    {
        QTest::addColumn<int>("param"); // -1: events required
        QTest::addColumn<QString>("typed");
        QTest::newRow("required, letters") << -1 << "two";
        QTest::newRow("required, beyond 16 bits") << -1 << "40000";
        QTest::newRow("parameter, letters") << 2 << "1x";
        QTest::newRow("parameter, beyond 32 bits") << 4 << "99999999999";
    }
    void numbersKeptWhenNotNumbers()
    {
        QFETCH(int, param);
        QFETCH(QString, typed);
        open(kMission);
        const QByteArray before = savedBytes(map(), tmp.filePath("before.map"));
        TriggerWindow* w = openTriggers();
        QLineEdit* edit = param < 0 ? triggerField(w, TriggerRecordField::ReqEvents)->edit() : w->param(param)->edit();
        QVERIFY(edit);
        const QString old = edit->text();
        edit->setText(typed);
        QVERIFY(choose(w->triggerSelector(), 1));
        QVERIFY(window->statusBar()->currentMessage().contains(QStringLiteral("kept")));
        QVERIFY(choose(w->triggerSelector(), 0));
        QCOMPARE(edit->text(), old);
        w->close();
        QCOMPARE(doc().undoStack().count(), 0);
        QCOMPARE(savedBytes(map(), tmp.filePath("after.map")), before);
    }

    // The buttons act on what is shown: deleting the trigger shown shows
    // the one that took its place; deleting an event deletes the event
    // shown. New trigger on a full table makes nothing, stays where it was
    // and says so in the status bar.
    void buttonsActOnWhatIsShown()
    {
        open(kMission);
        const int count = trigger_getNumTriggers(triggers());
        TriggerWindow* w = openTriggers();
        QVERIFY(choose(w->triggerSelector(), 2));
        const std::string next = trigger_getName(triggers(), 3);
        w->button(TriggerWindow::DeleteTrigger)->click();
        QCOMPARE(trigger_getNumTriggers(triggers()), count - 1);
        QCOMPARE(w->triggerDisplayed(), 2);
        QCOMPARE(triggerField(w, TriggerRecordField::Name)->edit()->text(), QString::fromStdString(next));
        const int shown = triggerNamed("Tratos Dead 1"); // two events: 37, 48
        QVERIFY(choose(w->triggerSelector(), shown));
        QVERIFY(choose(w->eventSelector(), 1));
        w->button(TriggerWindow::DeleteEvent)->click();
        QCOMPARE(trigger_getEventCount(triggers(), shown), 1);
        QCOMPARE(trigger_getEventType(triggers(), shown, 0), 37);
        w->button(TriggerWindow::NewTrigger)->click();
        QCOMPARE(trigger_getNumTriggers(triggers()), count);
        QCOMPARE(w->triggerDisplayed(), count - 1);
        triggerField(w, TriggerRecordField::Name)->edit()->setText(QStringLiteral("Made here"));
        w->close();
        saveAndReload();
        QCOMPARE(trigger_getNumTriggers(triggers()), count);
        QCOMPARE(triggerNamed("Made here"), count - 1);
        QCOMPARE(trigger_getEventCount(triggers(), triggerNamed("Tratos Dead 1")), 1);
    }

    void newTriggerOnAFullTable()
    {
        open(write(test::manyTriggersMap(kTriggerCapacity, 3), QStringLiteral("full.map")));
        QCOMPARE(trigger_getNumTriggers(triggers()), kTriggerCapacity);
        TriggerWindow* w = openTriggers();
        QCOMPARE(w->triggerSelector()->count(), kTriggerCapacity);
        QVERIFY(choose(w->triggerSelector(), 4321));
        triggerField(w, TriggerRecordField::Name)->edit()->setText(QStringLiteral("Typed before"));
        w->button(TriggerWindow::NewTrigger)->click();
        QCOMPARE(trigger_getNumTriggers(triggers()), kTriggerCapacity);
        QCOMPARE(w->triggerDisplayed(), 4321);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("The trigger table is full (5,000 triggers)"));
        QCOMPARE(doc().undoStack().count(), 1); // the store of the name only
        QCOMPARE(doc().undoStack().undoText(), std::string("Triggers"));
        w->close();
        saveAndReload();
        QCOMPARE(trigger_getNumTriggers(triggers()), kTriggerCapacity);
        QCOMPARE(trigger_getName(triggers(), 4321), std::string("Typed before"));
    }

    // Each kind of store is one step, and undo shows at once what the
    // document then holds: a switch, a button, a close, a house switch.
    void undoOfEachStore()
    {
        open(kMission);
        const QByteArray before = savedBytes(map(), tmp.filePath("before.map"));
        TriggerWindow* w = openTriggers();
        QVERIFY(choose(w->triggerSelector(), 0));
        const QString name = triggerField(w, TriggerRecordField::Name)->edit()->text();
        triggerField(w, TriggerRecordField::Name)->edit()->setText(QStringLiteral("Switched"));
        QVERIFY(choose(w->triggerSelector(), 1));                  // step 1: the switch
        w->button(TriggerWindow::NewAction)->click();              // step 2: the action
        const int actions = trigger_getActionCount(triggers(), 1);
        QCOMPARE(w->actionSelector()->count(), actions);
        triggerField(w, TriggerRecordField::Name)->edit()->setText(QStringLiteral("Closed"));
        w->close();                                                // step 3: the close
        HousesWindow* h = openHouses();
        QVERIFY(choose(h->selector(), 0));
        h->control(HouseField::PlayerControl)->checkBox()->toggle();
        QVERIFY(choose(h->selector(), 1));                         // step 4: the house switch
        QCOMPARE(doc().undoStack().count(), 4);
        QCOMPARE(doc().undoStack().undoText(), std::string("House"));
        window->doCommand(cmdUndo);
        QVERIFY(choose(h->selector(), 0));
        QCOMPARE(h->control(HouseField::PlayerControl)->checkBox()->isChecked(),
                 house_getPlayerControl(houses(), 0) != 0);
        h->close();
        w = openTriggers();
        QVERIFY(choose(w->triggerSelector(), 1));
        window->doCommand(cmdUndo); // the close
        QCOMPARE(triggerField(w, TriggerRecordField::Name)->edit()->text(),
                 QString::fromStdString(trigger_getName(triggers(), 1)));
        QVERIFY(triggerField(w, TriggerRecordField::Name)->edit()->text() != QStringLiteral("Closed"));
        window->doCommand(cmdUndo); // the new action: the window follows
        QCOMPARE(w->actionSelector()->count(), actions - 1);
        window->doCommand(cmdUndo); // the switch
        QCOMPARE(trigger_getName(triggers(), 0), name.toStdString());
        QCOMPARE(w->triggerSelector()->itemText(0), name);
        w->close();
        QCOMPARE(doc().undoStack().count(), 4);
        QVERIFY(!doc().isModified());
        QCOMPARE(savedBytes(map(), tmp.filePath("after.map")), before);
    }

    // A load hides both windows without storing.
    void loadHidesUnstored()
    {
        open(kMission);
        TriggerWindow* w = openTriggers();
        HousesWindow* h = openHouses();
        triggerField(w, TriggerRecordField::Name)->edit()->setText(QStringLiteral("Never stored"));
        houseEdit(h, HouseField::Name)->setText(QStringLiteral("Never stored"));
        open(kMission);
        QVERIFY(!w->isVisible() && !h->isVisible());
        QCOMPARE(doc().undoStack().count(), 0);
        QCOMPARE(triggerNamed("Never stored"), -1);
    }
};

QTEST_MAIN(HouseTriggerWindowsTest)
#include "HouseTriggerWindowsTest.moc"
