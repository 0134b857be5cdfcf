// The property windows of placed objects and "New map", driven through
// their real controls: every window opens on an object of a corpus map and
// closes without a change as no step; lists select by value ("No trigger"
// for a unit without one), a building is laid out for its kind's upgrade
// slots, radio buttons and check boxes store their values, a second object
// stores the first, a delete or an undone create closes the window
// unstored, a free slot is never put into use, values the type database
// lacks stay as read; "New map" makes a map of the size it is given.
#include "ui/Resources.h"
#include "document/Aircraft.h"
#include "document/Celltags.h"
#include "document/Infantry.h"
#include "document/Map.h"
#include "document/MapPack.h"
#include "document/Structure.h"
#include "document/Terrain.h"
#include "document/Triggers.h"
#include "document/Unit.h"
#include "document/edit/Edits.h"
#include "document/edit/FieldEdit.h"
#include "mapfile/MPR.h"
#include "support/QueuedShell.h"
#include "support/UiFixture.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "ui/Commands.h"
#include "ui/MainWindow.h"
#include "ui/MapView.h"
#include "ui/windows/NewMapWindow.h"
#include "ui/windows/PropertyWindows.h"
#include "ui/windows/SettingsWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace quib;

Q_DECLARE_METATYPE(quib::RecordKind)

namespace {

const QString kAllKinds = QStringLiteral(QUIB_CORPUS_DIR "/ti_n5.map");

using test::savedBytes;

int firstInUse(const Map& map, RecordKind kind)
{
    for (int i = 0; i < 16384; ++i)
        if (fields_exists(map, kind, i))
            return i;
    return -1;
}

} // namespace

class PropertyWindowsTest : public QObject {
    Q_OBJECT

    test::QueuedShell shell;
    TypeDatabase types;
    std::unique_ptr<test::TestMainWindow> window;
    QTemporaryDir tmp;

    Document& doc() { return window->document(); }
    const Map& map() { return doc().map(); }
    PropertyWindow* props(RecordKind kind)
    {
        return static_cast<PropertyWindow*>(window->settingsWindows().propertyWindow(kind));
    }
    PropertyWindow* openOn(RecordKind kind, int slot)
    {
        PropertyWindow* w = props(kind);
        w->openFor(slot);
        return w;
    }
    QComboBox* list(PropertyWindow* w, int field) { return w->control(field)->list(); }
    // Selects the entry of `value` in a list.
    bool choose(QComboBox* box, qlonglong value)
    {
        const int i = box->findData(value);
        box->setCurrentIndex(i);
        return i >= 0;
    }
    void open(const QString& path) { QVERIFY(test::openMap(*window, path)); }
    std::int64_t get(RecordKind kind, int slot, auto field)
    {
        return std::get<std::int64_t>(fields_get(map(), kind, slot, static_cast<int>(field)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(test::loadRunFolderTypes(types));
        QVERIFY(tmp.isValid());
    }
    void init()
    {
        window = test::newMainWindow(shell, types);
        open(kAllKinds);
    }
    void cleanup() { window.reset(); }

    // Every window opens on an object of its kind, marks it on the map,
    // and closes without a change as no step and the same bytes.
    void untouchedCloseChangesNothing_data()
    {
        QTest::addColumn<RecordKind>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("building") << RecordKind::Structure << "Building properties";
        QTest::newRow("unit") << RecordKind::Unit << "Unit properties";
        QTest::newRow("infantry") << RecordKind::Infantry << "Infantry properies";
        QTest::newRow("aircraft") << RecordKind::Aircraft << "Aircraft properties";
        QTest::newRow("terrain") << RecordKind::Terrain << "Terrain properties";
        QTest::newRow("cell tag") << RecordKind::Celltag << "Celltag properties";
    }
    void untouchedCloseChangesNothing()
    {
        QFETCH(RecordKind, kind);
        QFETCH(QString, title);
        const QByteArray before = savedBytes(map(), tmp.filePath("before.map"));
        const int slot = firstInUse(map(), kind);
        QVERIFY(slot >= 0);
        PropertyWindow* w = openOn(kind, slot);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(window->mapView()->marked(), (Pick{recordKind_toObject(kind), slot}));
        w->close();
        QCOMPARE(window->mapView()->marked().kind, ObjectKind::None);
        QCOMPARE(doc().undoStack().count(), 0);
        QCOMPARE(savedBytes(map(), tmp.filePath("after.map")), before);
    }

    // "No trigger" for a unit without one; choosing a trigger stores its
    // index, choosing "No trigger" the table's none value; the file carries
    // the tag; the infantry window's own list is another.
    void triggerList()
    {
        const Units& units = map_getUnits(map());
        int slot = -1;
        for (int i = 0; i < kUnitCapacity && slot < 0; ++i)
            if (unit_isActive(units, i) && unit_getTrigger(units, i) == kTriggerNone)
                slot = i;
        QVERIFY(slot >= 0);
        PropertyWindow* w = openOn(RecordKind::Unit, slot);
        QComboBox* trigger = list(w, int(UnitField::Trigger));
        QCOMPARE(trigger->currentText(), QStringLiteral("No trigger"));
        QCOMPARE(trigger->currentIndex(), 0);
        QVERIFY(choose(trigger, 0));
        w->close();
        QCOMPARE(get(RecordKind::Unit, slot, UnitField::Trigger), 0);
        QCOMPARE(doc().undoStack().undoText(), std::string("Unit properties"));

        const QString path = tmp.filePath("trigger.map");
        QVERIFY(MPR_saveDocument(doc(), path.toStdString()).ok());
        open(path);
        QCOMPARE(get(RecordKind::Unit, slot, UnitField::Trigger), 0);
        w = openOn(RecordKind::Unit, slot);
        QVERIFY(choose(list(w, int(UnitField::Trigger)), kTriggerNone));
        w->close();
        QCOMPARE(get(RecordKind::Unit, slot, UnitField::Trigger), kTriggerNone);
    }

    // A building laid out for its kind: changing to a kind without upgrade
    // slots hides the three rows and stores -1 in all three; radio buttons
    // and check boxes store 2 and 0.
    void buildingLayoutRadiosAndFlags()
    {
        std::int16_t three = -1, none = -1;
        for (std::int16_t t = 0; t < objectInfo_numBuildings(types); ++t) {
            const int n = objectInfo_getBuildingPowerups(types, t);
            if (n == 3 && three < 0)
                three = t;
            if (n == 0 && none < 0)
                none = t;
        }
        QVERIFY(three >= 0 && none >= 0);
        const int slot = firstInUse(map(), RecordKind::Structure);
        QVERIFY(edit::setField(doc(), RecordKind::Structure, slot, int(StructureField::Type), std::int64_t{three}));
        QVERIFY(edit::setField(doc(), RecordKind::Structure, slot, int(StructureField::Upgrade1), std::int64_t{0}));
        QVERIFY(edit::setField(doc(), RecordKind::Structure, slot, int(StructureField::Repair), std::int64_t{1}));
        PropertyWindow* w = openOn(RecordKind::Structure, slot);
        QCOMPARE(w->upgradeSlotsShown(), 3);
        QVERIFY(w->control(int(StructureField::Upgrade3))->widget()->isVisibleTo(w));
        QCOMPARE(list(w, int(StructureField::Upgrade1))->currentData().toLongLong(), 0);
        const int tallHeight = w->sizeHint().height();

        QVERIFY(choose(list(w, int(StructureField::Type)), none));
        QCOMPARE(w->upgradeSlotsShown(), 0);
        for (auto f : {StructureField::Upgrade1, StructureField::Upgrade2, StructureField::Upgrade3})
            QVERIFY(!w->control(int(f))->widget()->isVisibleTo(w));
        QVERIFY(w->sizeHint().height() < tallHeight);
        w->control(int(StructureField::Spotlight))->radioButtons().at(2)->click();
        w->control(int(StructureField::Repair))->checkBox()->setChecked(false);
        w->close();
        QCOMPARE(get(RecordKind::Structure, slot, StructureField::Type), none);
        for (auto f : {StructureField::Upgrade1, StructureField::Upgrade2, StructureField::Upgrade3})
            QCOMPARE(get(RecordKind::Structure, slot, f), -1);
        QCOMPARE(get(RecordKind::Structure, slot, StructureField::Spotlight), 2);
        QCOMPARE(get(RecordKind::Structure, slot, StructureField::Repair), 0);
    }

    // The health slider runs 0 to 256; 256 is its right end.
    void healthSlider()
    {
        const int slot = firstInUse(map(), RecordKind::Aircraft);
        QVERIFY(edit::setField(doc(), RecordKind::Aircraft, slot, int(AircraftField::Health), std::int64_t{256}) ||
                get(RecordKind::Aircraft, slot, AircraftField::Health) == 256);
        PropertyWindow* w = openOn(RecordKind::Aircraft, slot);
        QSlider* s = w->control(int(AircraftField::Health))->slider();
        QCOMPARE(s->minimum(), 0);
        QCOMPARE(s->maximum(), 256);
        QCOMPARE(s->value(), s->maximum());
        s->setValue(100);
        w->close();
        QCOMPARE(get(RecordKind::Aircraft, slot, AircraftField::Health), 100);
    }

    // A second object opened in the window stores the first; an undo that
    // takes the object away closes the window unstored.
    void switchingDeletingAndUndo()
    {
        const Infantry& inf = map_getInfantry(map());
        std::vector<int> slots;
        for (int i = 0; i < kInfantryCapacity && slots.size() < 2; ++i)
            if (infantry_isActive(inf, i))
                slots.push_back(i);
        QCOMPARE(slots.size(), std::size_t(2));
        PropertyWindow* w = openOn(RecordKind::Infantry, slots[0]);
        w->control(int(InfantryField::Rotation))->edit()->setText(QStringLiteral("96"));
        w->openFor(slots[1]);
        QCOMPARE(get(RecordKind::Infantry, slots[0], InfantryField::Rotation), 96);
        QCOMPARE(w->slot(), slots[1]);
        QCOMPARE(w->control(int(InfantryField::Rotation))->edit()->text(),
                 QString::number(get(RecordKind::Infantry, slots[1], InfantryField::Rotation)));

        // Created from the popup with no palette selection: the window opens
        // on the new object; undoing the create closes it unstored.
        const Coordinate cell{60, 60};
        const auto made = edit::placeObject(doc(), edit::ObjectKind::Infantry, cell);
        QVERIFY(made);
        w->openFor(*made);
        const int steps = doc().undoStack().count();
        w->control(int(InfantryField::Rotation))->edit()->setText(QStringLiteral("32"));
        doc().undo();
        QVERIFY(!w->isVisible());
        QCOMPARE(doc().undoStack().count(), steps);
        QVERIFY(!fields_exists(map(), RecordKind::Infantry, *made));
    }

    // A window on a free slot puts nothing into use when closed.
    void freeSlotStaysFree()
    {
        const int free = infantry_getFree(map_getInfantry(map()));
        PropertyWindow* w = openOn(RecordKind::Infantry, free);
        w->control(int(InfantryField::Rotation))->edit()->setText(QStringLiteral("64"));
        w->close();
        QVERIFY(!fields_exists(map(), RecordKind::Infantry, free));
        QCOMPARE(doc().undoStack().count(), 0);
    }

    // Names the type database lacks are shown as one more entry, marked,
    // and stay exactly as read.
    void keptNamesStayAsRead()
    {
        QFile in(kAllKinds);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        const QByteArray unitLine = "\n0=";
        const int units = text.indexOf("[Units]");
        QVERIFY(units >= 0);
        const int line = text.indexOf(unitLine, units) + 1;
        const int typeStart = text.indexOf(',', line) + 1;
        const int typeEnd = text.indexOf(',', typeStart);
        text.replace(typeStart, typeEnd - typeStart, "NOSUCHTANK");
        const QString path = tmp.filePath("kept.map");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        open(path);
        const QByteArray before = savedBytes(map(), tmp.filePath("before.map"));
        PropertyWindow* w = openOn(RecordKind::Unit, 0);
        QComboBox* kind = list(w, int(UnitField::Type));
        QCOMPARE(kind->currentText(), QStringLiteral("NOSUCHTANK (not in the type database)"));
        QCOMPARE(kind->currentIndex(), kind->count() - 1);
        w->close();
        QCOMPARE(doc().undoStack().count(), 0);
        QCOMPARE(savedBytes(map(), tmp.filePath("after.map")), before);

        // The next unit, of a listed type, shows the list without that entry;
        // a trigger made meanwhile is in the trigger list.
        const int triggers = list(w, int(UnitField::Trigger))->count();
        QVERIFY(edit::createTrigger(doc()));
        int next = 1;
        while (!fields_exists(map(), RecordKind::Unit, next))
            ++next;
        edit::setField(doc(), RecordKind::Unit, next, int(UnitField::Type), std::int64_t{0});
        w = openOn(RecordKind::Unit, next);
        QCOMPARE(kind->count(), int(objectInfo_numUnits(types)));
        QVERIFY(!kind->currentText().contains(QStringLiteral("not in")));
        QCOMPARE(list(w, int(UnitField::Trigger))->count(), triggers + 1);
    }

    // "Properties" from the popup opens the window on the object under the
    // cursor; "Delete" of that object closes the window without storing
    // what it showed, and undoing the delete brings the object back as it
    // was.
    void propertiesAndDeleteFromThePopup()
    {
        const int slot = firstInUse(map(), RecordKind::Terrain);
        const Coordinate cell = terrain_getPos(map_getTerrain(map()), slot);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->mapView()->centreOn(cell);
        const ViewPoint p = view_cellCentre(window->mapView()->viewState(), map(), cell);
        QTest::mouseMove(window->mapView()->viewport(), QPoint(p.x, p.y));
        QCOMPARE(window->mapView()->curTile(), cell);
        const Pick pick = window->mapView()->pickAtCursor();
        QCOMPARE(pick.kind, ObjectKind::Terrain);
        window->doCommand(cmdProperties);
        const auto kind = recordKind_ofObject(pick.kind);
        QVERIFY(kind);
        PropertyWindow* w = props(*kind);
        QVERIFY(w->isVisible());
        QCOMPARE(w->slot(), pick.index);

        const QByteArray before = savedBytes(map(), tmp.filePath("before.map"));
        QComboBox* type = list(w, int(TerrainField::Type));
        QVERIFY(type->count() >= 2);
        type->setCurrentIndex(type->currentIndex() == 0 ? 1 : 0);
        window->doCommand(cmdDelete);
        QVERIFY(!w->isVisible());
        QVERIFY(!fields_exists(map(), *kind, pick.index));
        QCOMPARE(doc().undoStack().count(), 1);
        QCOMPARE(doc().undoStack().undoText(), std::string("Delete terrain object"));
        window->doCommand(cmdUndo);
        QVERIFY(!w->isVisible());
        QCOMPARE(savedBytes(map(), tmp.filePath("after.map")), before);
    }

    // "New map": filled from the current map; "Create new map" gives the
    // empty, untitled map of that size; texts that make no map leave the
    // window open and the map as it was.
    void newMap_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("made");
        QTest::newRow("the example") << QStringList{"128", "128", "10", "10", "118", "118"} << true;
        QTest::newRow("not a number") << QStringList{"12x", "128", "10", "10", "118", "118"} << false;
        QTest::newRow("right of the map") << QStringList{"128", "128", "10", "10", "900", "118"} << false;
        QTest::newRow("no width") << QStringList{"0", "128", "0", "0", "0", "118"} << false;
    }
    void newMap()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, made);
        window->doCommand(cmdNew);
        auto* w = static_cast<NewMapWindow*>(window->settingsWindows().forCommand(cmdNew));
        QVERIFY(w && w->isVisible());
        const MapPack& p = map_getMapPack(map());
        QCOMPARE(w->field(4)->text(), QString::number(mapPack_getLocalSizeX(p) + mapPack_getLocalSizeWidth(p)));
        QCOMPARE(w->field(5)->text(), QString::number(mapPack_getLocalSizeY(p) + mapPack_getLocalSizeHeight(p)));
        for (int i = 0; i < 6; ++i)
            w->field(i)->setText(typed[i]);
        w->createButton()->click();
        QCOMPARE(doc().isUntitled(), made);
        QCOMPARE(w->isVisible(), !made);
        if (!made) {
            QVERIFY(window->statusBar()->currentMessage().startsWith(QStringLiteral("No new map: ")));
            return;
        }
        const MapPack& q = map_getMapPack(map());
        QCOMPARE(int(mapPack_getSizeWidth(q)), 128);
        QCOMPARE(int(mapPack_getSizeHeight(q)), 128);
        QCOMPARE(int(mapPack_getLocalSizeX(q)), 10);
        QCOMPARE(int(mapPack_getLocalSizeY(q)), 10);
        QCOMPARE(int(mapPack_getLocalSizeWidth(q)), 108);
        QCOMPARE(int(mapPack_getLocalSizeHeight(q)), 108);
        QCOMPARE(firstInUse(map(), RecordKind::Structure), -1);
        QVERIFY(!doc().isModified());
        // Opened again on the new map: 118 and 118 at the right and bottom.
        window->doCommand(cmdNew);
        QCOMPARE(w->field(4)->text(), QStringLiteral("118"));
        QCOMPARE(w->field(5)->text(), QStringLiteral("118"));
        w->cancelButton()->click();
        QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(PropertyWindowsTest)
#include "PropertyWindowsTest.moc"
