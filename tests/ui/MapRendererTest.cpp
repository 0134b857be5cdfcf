// Frames of the map renderer, checked on their pixels: the order of the
// passes, the colours of the kinds, masked and whole bitmaps, texts of
// types without pictures, every waypoint number and tunnel step.
#include "document/Map.h"
#include "document/Aircraft.h"
#include "document/Celltags.h"
#include "document/House.h"
#include "document/Infantry.h"
#include "document/MapPack.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/Structure.h"
#include "document/Terrain.h"
#include "document/Triggers.h"
#include "document/Tube.h"
#include "document/Unit.h"
#include "document/Waypoint.h"
#include "render/MapRenderer.h"
#include "render/SpriteCache.h"
#include "typedb/ObjectInfo.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace quib;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
QRgb opaque(QRgb c) { return c | 0xFF000000u; }

} // namespace

Q_DECLARE_METATYPE(quib::GenericPicture)

namespace {

// Pixels of `image` inside `r` that are neither white nor `except`.
int countOther(const QImage& image, QRect r, QRgb except1 = kWhite, QRgb except2 = kWhite)
{
    int n = 0;
    r = r.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p != kWhite && p != opaque(except1) && p != opaque(except2))
                ++n;
        }
    return n;
}

int countColour(const QImage& image, QRect r, QRgb colour)
{
    int n = 0;
    r = r.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) == opaque(colour);
    return n;
}

} // namespace

class MapRendererTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    TypeDatabase db;
    std::unique_ptr<Map> map;
    std::unique_ptr<SpriteCache> sprites;
    std::unique_ptr<MapRenderer> renderer;
    ViewState view;
    static constexpr QRgb kPictureColour = 0x3366CC;

    QImage frame(const ShownKinds& shown = {}, Coordinate cursor = {0, 0})
    {
        return renderer->render(*map, view, shown, cursor);
    }
    ViewPoint centre(Coordinate c) { return view_cellCentre(view, *map, c); }

    // A picture (10 x 10 unless given) whose mask is black (opaque) on its
    // left half, or wholly black.
    void writeSprite(ObjectTable table, const std::string& shortName, int w = 10, int h = 10, bool opaqueAll = false)
    {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(kPictureColour);
        QImage mask(w, h, QImage::Format_RGB32);
        mask.fill(Qt::white);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < (opaqueAll ? w : w / 2); ++x)
                mask.setPixel(x, y, 0xFF000000);
        const QString pic = dir.filePath(QString::fromStdString(objectInfo_bitmapPath(table, shortName, BitmapRole::Picture)));
        const QString msk = dir.filePath(QString::fromStdString(objectInfo_bitmapPath(table, shortName, BitmapRole::Mask)));
        QDir().mkpath(QFileInfo(pic).path());
        QVERIFY(picture.save(pic, "BMP"));
        QVERIFY(mask.save(msk, "BMP"));
    }

    // The generic picture of a kind in one colour, opaque everywhere.
    void writeGeneric(GenericPicture which, QRgb colour)
    {
        QImage picture(kGenericWidth, kGenericHeight, QImage::Format_RGB32);
        picture.fill(colour);
        QImage mask(kGenericWidth, kGenericHeight, QImage::Format_RGB32);
        mask.fill(Qt::black);
        const QString pic = dir.filePath(QString::fromStdString(objectInfo_genericBitmapPath(which, BitmapRole::Picture)));
        QDir().mkpath(QFileInfo(pic).path());
        QVERIFY(picture.save(pic, "BMP"));
        QVERIFY(mask.save(dir.filePath(QString::fromStdString(objectInfo_genericBitmapPath(which, BitmapRole::Mask))),
                          "BMP"));
    }
    static QRgb genericColour(GenericPicture which) { return 0x102030u + 0x200000u * static_cast<QRgb>(which); }

private Q_SLOTS:
    void init()
    {
        db.clear();
        objectInfo_createBuildings(db, 4);
        objectInfo_insertBuilding(db, "Pavement", 1, 1, "GAPAVE", 0, 0, 0, 1);
        objectInfo_insertBuilding(db, "Barracks", 2, 3, "GABARR", 0, 0, 0, 1);
        objectInfo_createUnits(db, 4);
        objectInfo_insertUnit(db, "Tank", 1, 1, "QUTANK", 0, 10, 10, 20, 2, 1);
        objectInfo_insertUnit(db, "Jeep", 1, 1, "JEEP", 0, 10, 10, 20, 2, 1); // no picture
        // Pictures larger than the 10 x 10 the database declares.
        objectInfo_insertUnit(db, "Wide", 1, 1, "QUWIDE", 0, 10, 10, 20, 2, 1);
        objectInfo_insertUnit(db, "Tall", 1, 1, "QUTALL", 0, 10, 10, 20, 2, 1);
        objectInfo_createInfantry(db, 1);
        objectInfo_createAircraft(db, 1);
        objectInfo_createTerrain(db, 3);
        objectInfo_insertTerrain(db, "Oak tree", 1, 1, "TREE01", 0, 0, 0, 0, 0);
        objectInfo_insertTerrain(db, "Granite boulder", 1, 1, "ROCK01", 0, 0, 0, 0, 0);
        objectInfo_createOverlay(db, 2);
        writeSprite(ObjectTable::Units, "QUTANK");
        writeSprite(ObjectTable::Units, "QUWIDE", 40, 10, true);
        writeSprite(ObjectTable::Units, "QUTALL", 10, 40, true);
        QDir(dir.filePath(QStringLiteral("gfx/generic"))).removeRecursively(); // no generic pictures at first
        map = map_create(db);
        mapPack_setSizeWidth(*map->mapPack, 64);
        mapPack_setSizeHeight(*map->mapPack, 64);
        mapPack_setLocalSizeX(*map->mapPack, 1);
        mapPack_setLocalSizeY(*map->mapPack, 1);
        mapPack_setLocalSizeWidth(*map->mapPack, 10);
        mapPack_setLocalSizeHeight(*map->mapPack, 10);
        sprites = std::make_unique<SpriteCache>(db, dir.path().toStdString());
        renderer = std::make_unique<MapRenderer>(db, *sprites);
        view = ViewState{};
        view_setSize(view, *map, 1600, 1000);
    }

    void everyToggleOffLeavesTheAreaAndTheCursor()
    {
        structure_setPos(*map->structures, 0, {20, 50});
        unit_setPos(*map->units, 0, {21, 50});
        waypoint_setPos(*map->waypoints, 0, {22, 50});
        celltag_setPos(*map->celltags, 0, {23, 50});
        tube_setStart(*map->tubes, 0, {24, 50});
        overlayPack_setPos(*map->overlayPack, {25, 50}, 27);
        ShownKinds none{false, false, false, false, false, false, false, false, false, false};
        const Coordinate cursor{26, 52};
        const QImage image = frame(none, cursor);
        QCOMPARE(countOther(image, image.rect(), MapRenderer::kInfantryPen, 0x000000), 0);
        const ViewRect area = view_localSizeRect(view, *map);
        QCOMPARE(image.pixel(area.left, (area.top + area.bottom) / 2), opaque(MapRenderer::kInfantryPen));
        const ViewPoint c = centre(cursor);
        QCOMPARE(image.pixel(c.x - 24, c.y), opaque(0x000000));
        QCOMPARE(image.pixel(c.x, c.y - 12), opaque(0x000000));
        // With everything shown, the same document draws much more.
        QVERIFY(countOther(frame({}, cursor), image.rect(), MapRenderer::kInfantryPen, 0x000000) > 100);
    }

    void buildingWithoutPictureIsAnOutlineWithItsName()
    {
        structure_setPos(*map->structures, 0, {20, 50});
        structure_setType(*map->structures, 0, 1); // 2 x 3 barracks, no picture
        const QImage image = frame();
        const ViewPoint c = centre({20, 50});
        QCOMPARE(image.pixel(c.x, c.y - 12), opaque(MapRenderer::kStructurePen));         // top
        QCOMPARE(image.pixel(c.x - 48, c.y - 12 + 24), opaque(MapRenderer::kStructurePen)); // left
        QCOMPARE(image.pixel(c.x + 72, c.y - 12 + 36), opaque(MapRenderer::kStructurePen)); // right
        // The name is black text right of the top corner.
        QVERIFY(countColour(image, QRect(c.x + 24, c.y - 12, 60, 14), 0x000000) > 10);
        QCOMPARE(countColour(image, QRect(c.x - 80, c.y - 30, 40, 14), 0x000000), 0);
    }

    // A type without a picture of its own (or one the database lacks) shows
    // the generic picture of its kind, a building's in the middle of its
    // outlined footprint; its name stays beside it.
    void typesWithoutPictureShowTheirKindsGenericPicture_data()
    {
        QTest::addColumn<int>("kind"); // 0 building, 1 unit, 2 infantry, 3 aircraft, 4 terrain
        QTest::addColumn<int>("type");
        QTest::addColumn<GenericPicture>("shown");
        QTest::newRow("building") << 0 << 1 << GenericPicture::Building;
        QTest::newRow("unit") << 1 << 1 << GenericPicture::Unit;
        QTest::newRow("unit the database lacks") << 1 << 9 << GenericPicture::Unit;
        QTest::newRow("infantry") << 2 << 0 << GenericPicture::Infantry;
        QTest::newRow("aircraft") << 3 << 0 << GenericPicture::Aircraft;
        QTest::newRow("tree") << 4 << 0 << GenericPicture::Tree;
        QTest::newRow("rock") << 4 << 1 << GenericPicture::Rock;
    }
    void typesWithoutPictureShowTheirKindsGenericPicture()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(GenericPicture, shown);
        for (int g = 0; g < kGenericPictures; ++g)
            writeGeneric(static_cast<GenericPicture>(g), genericColour(static_cast<GenericPicture>(g)));
        const Coordinate cell{24, 54};
        const auto t = static_cast<std::int16_t>(type);
        switch (kind) {
        case 0: structure_setPos(*map->structures, 0, cell), structure_setType(*map->structures, 0, t); break;
        case 1: unit_setPos(*map->units, 0, cell), unit_setType(*map->units, 0, t); break;
        case 2: infantry_setPos(*map->infantry, 0, cell), infantry_setType(*map->infantry, 0, t); break;
        case 3: aircraft_setPos(*map->aircrafts, 0, cell), aircraft_setType(*map->aircrafts, 0, t); break;
        default: terrain_setPos(*map->terrain, 0, cell), terrain_setType(*map->terrain, 0, t); break;
        }
        if (type == 9)
            map->units->records[0].keptType = "XYZZY";
        const QImage image = frame();
        const ViewPoint c = centre(cell);
        // The picture's hot spot: the cell centre, for a building the middle
        // of its 2 x 3 footprint (one cell down along u from the top cell,
        // half a cell along v).
        const QPoint hot = kind == 0 ? QPoint(c.x + 12, c.y + 18) : QPoint(c.x, c.y);
        const QRect picture(hot.x() - kGenericHotX, hot.y() - kGenericHotY, kGenericWidth, kGenericHeight);
        QCOMPARE(image.pixel(hot.x(), hot.y() - 10), opaque(genericColour(shown)));
        // Its lower part (clear of the name) is the picture's colour throughout.
        const QRect lower(picture.left(), hot.y() + 2, kGenericWidth, picture.bottom() - hot.y() - 1);
        QCOMPARE(countColour(image, lower, genericColour(shown)), lower.width() * lower.height());
        if (kind == 0)
            QCOMPARE(image.pixel(c.x - 48, c.y - 12 + 24), opaque(MapRenderer::kStructurePen)); // the footprint's left
        // The name, right of the top corner.
        QVERIFY(countColour(image, QRect(c.x + 24, c.y - 12, 60, 14), 0x000000) > 10);
    }

    // Names are drawn from 100 % on, each only where no name drawn before
    // is in the way, and over every picture; so is the value of an overlay
    // cell without a picture.
    void namesOnlyFrom100AndNeverOverOneAnother_data()
    {
        QTest::addColumn<int>("percent");
        for (int percent : {25, 50, 100, 200, 400})
            QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(percent))) << percent;
    }
    void namesOnlyFrom100AndNeverOverOneAnother()
    {
        QFETCH(int, percent);
        writeGeneric(GenericPicture::Unit, genericColour(GenericPicture::Unit));
        // A block of 8 x 8 cells, each with a unit of a long unknown name,
        // and a picture drawn after them where the first name lies.
        int n = 0;
        for (int du = 0; du < 8; ++du)
            for (int dv = 0; dv < 8; ++dv, ++n) {
                unit_setPos(*map->units, n, {20 + du, 46 + dv});
                unit_setType(*map->units, n, 9);
                map->units->records[static_cast<std::size_t>(n)].keptType = "LONGUNITNAME";
            }
        overlayPack_setPos(*map->overlayPack, {18, 50}, 0x1B); // no picture: a diamond with "1B00"
        view_setZoom(view, *map, percent);
        view_centreOn(view, *map, {24, 50});
        const QImage image = frame();
        const std::vector<QRect>& names = renderer->namesDrawn();
        if (percent < 100) {
            QVERIFY(names.empty());
            // No text at all, names or overlay values (the cursor, the only
            // other black, is out of view).
            QCOMPARE(countColour(image, image.rect(), 0x000000), 0);
            return;
        }
        QVERIFY(!names.empty());
        QVERIFY(static_cast<int>(names.size()) < n);
        for (std::size_t i = 0; i < names.size(); ++i)
            for (std::size_t j = i + 1; j < names.size(); ++j)
                QVERIFY2(!names[i].intersects(names[j]), qPrintable(QStringLiteral("names %1 and %2").arg(i).arg(j)));
        if (percent == 100)
            for (const QRect& box : names)
                QVERIFY(countColour(image, box, 0x000000) > 10); // text, not covered by a later picture
    }

    void unknownTypeIsDrawnWithItsKeptName()
    {
        unit_setPos(*map->units, 0, {20, 50});
        unit_setType(*map->units, 0, 9);
        map->units->records[0].keptType = "XYZZY";
        unit_setPos(*map->units, 1, {30, 40});
        unit_setType(*map->units, 1, 9);
        map->units->records[1].keptType = "I";
        const QImage image = frame();
        const ViewPoint c = centre({20, 50});
        QCOMPARE(image.pixel(c.x, c.y - 12), opaque(MapRenderer::kUnitPen));
        QCOMPARE(image.pixel(c.x - 24, c.y), opaque(MapRenderer::kUnitPen));
        const int longName = countColour(image, QRect(c.x + 24, c.y - 12, 80, 14), 0x000000);
        const ViewPoint d = centre({30, 40});
        const int shortName = countColour(image, QRect(d.x + 24, d.y - 12, 80, 14), 0x000000);
        QVERIFY(shortName > 0);
        QVERIFY(longName > 3 * shortName);
    }

    void overlayWithoutPictureIsAnOrangeDiamondWithItsNumbers()
    {
        overlayPack_setPos(*map->overlayPack, {30, 40}, 0x1B);
        overlayDataPack_setPos(*map->overlayDataPack, {30, 40}, 3);
        overlayPack_setPos(*map->overlayPack, {31, 40}, 0xFF);
        const QImage image = frame();
        const ViewPoint c = centre({30, 40});
        QCOMPARE(image.pixel(c.x - 18, c.y), opaque(MapRenderer::kOverlayBrush));
        QCOMPARE(image.pixel(c.x, c.y - 12), kWhite); // white outline
        QVERIFY(countColour(image, QRect(c.x - 12, c.y - 6, 30, 12), 0x000000) > 10);
        const ViewPoint e = centre({31, 40});
        QCOMPARE(countOther(image, QRect(e.x - 10, e.y - 4, 20, 8)), 0);

        ShownKinds noOverlay;
        noOverlay.overlay = false;
        QCOMPARE(frame(noOverlay).pixel(c.x - 18, c.y), kWhite);
    }

    void maskedPictureKeepsWhatLiesUnderIt()
    {
        // The unit's 10 x 10 picture, hot spot (20, 2), over the left of an
        // orange diamond (its text begins 12 left of the centre).
        overlayPack_setPos(*map->overlayPack, {30, 40}, 0x1B);
        unit_setPos(*map->units, 0, {30, 40});
        const ViewPoint c = centre({30, 40});
        QImage image = frame();
        QCOMPARE(image.pixel(c.x - 20, c.y - 2), opaque(kPictureColour)); // opaque half
        QCOMPARE(image.pixel(c.x - 16, c.y + 1), opaque(kPictureColour));
        QCOMPARE(image.pixel(c.x - 14, c.y + 1), opaque(MapRenderer::kOverlayBrush)); // transparent half
        // Without transparency the whole rectangle shows.
        ShownKinds whole;
        whole.transparency = false;
        image = frame(whole);
        QCOMPARE(image.pixel(c.x - 14, c.y + 1), opaque(kPictureColour));
        QCOMPARE(image.pixel(c.x - 13, c.y + 7), opaque(kPictureColour));
    }

    // A picture larger than the database declares, in one direction or the
    // other, is drawn cut to the declared size, with transparency and
    // without.
    void pictureLargerThanDeclaredIsClipped()
    {
        unit_setPos(*map->units, 0, {20, 50});
        unit_setType(*map->units, 0, 2); // 40 x 10 picture
        unit_setPos(*map->units, 1, {30, 40});
        unit_setType(*map->units, 1, 3); // 10 x 40 picture
        const ViewPoint wide = centre({20, 50}), tall = centre({30, 40});
        for (const bool transparency : {true, false}) {
            ShownKinds shown;
            shown.transparency = transparency;
            const QImage image = frame(shown);
            // The declared 10 x 10 from the hot spot (20, 2) back.
            QCOMPARE(countColour(image, QRect(wide.x - 20, wide.y - 2, 10, 10), kPictureColour), 100);
            QCOMPARE(countColour(image, QRect(tall.x - 20, tall.y - 2, 10, 10), kPictureColour), 100);
            // Nothing of the rest of either picture.
            QCOMPARE(countColour(image, QRect(wide.x - 10, wide.y - 2, 30, 10), kPictureColour), 0);
            QCOMPARE(countColour(image, QRect(tall.x - 20, tall.y + 8, 10, 30), kPictureColour), 0);
        }
    }

    void waypointsUpToTheLastNumber()
    {
        waypoint_setPos(*map->waypoints, 701, {30, 40});
        waypoint_setPos(*map->waypoints, 5, {30, 44});
        const QImage image = frame();
        const ViewPoint c = centre({30, 40});
        QCOMPARE(image.pixel(c.x - 24, c.y), opaque(MapRenderer::kWaypointPen));
        QCOMPARE(image.pixel(c.x, c.y - 24), opaque(MapRenderer::kWaypointPen)); // the flag
        const int three = countColour(image, QRect(c.x + 24, c.y, 40, 14), 0x000000);
        const ViewPoint d = centre({30, 44});
        const int one = countColour(image, QRect(d.x + 24, d.y, 40, 14), 0x000000);
        QVERIFY(one > 0);
        QVERIFY(three > 2 * one);
    }

    void tunnelsDrawEveryStepAndAFilledStart()
    {
        // Overlay hidden: the start square is still filled with the overlay brush.
        tube_setStart(*map->tubes, 0, {30, 40});
        for (int k = 0; k < kTubeSteps; ++k)
            tube_setDirection(*map->tubes, 0, k, k % 2 ? 4 : 2); // +u, +v, ...: down the view
        view_setSize(view, *map, 1600, 1400);
        ShownKinds shown;
        shown.overlay = false;
        const QImage image = frame(shown);
        const ViewPoint s = centre({30, 40});
        QCOMPARE(image.pixel(s.x, s.y + 2), opaque(MapRenderer::kOverlayBrush));
        QCOMPARE(image.pixel(s.x - 5, s.y - 5), opaque(MapRenderer::kTubePen));
        // The last step, from the 99th cell to the 100th.
        const ViewPoint last = centre({80, 89});
        const ViewPoint end = centre({80, 90});
        QCOMPARE(image.pixel((last.x + end.x) / 2, (last.y + end.y) / 2), opaque(MapRenderer::kTubePen));
        QCOMPARE(image.pixel(end.x - 4, end.y + 2), kWhite);
    }

    void pavementUnderOverlayAndCursorLast()
    {
        // The order of passes: a building outline lies over overlay, the
        // cursor over everything.
        overlayPack_setPos(*map->overlayPack, {30, 40}, 0x1B);
        structure_setPos(*map->structures, 0, {30, 40});
        structure_setType(*map->structures, 0, 1);
        celltag_setPos(*map->celltags, 0, {30, 40});
        const ViewPoint c = centre({30, 40});
        QImage image = frame({}, {40, 40});
        QCOMPARE(image.pixel(c.x - 24, c.y), opaque(MapRenderer::kCelltagPen)); // cell tag over the building
        image = frame({}, {30, 40});
        QCOMPARE(image.pixel(c.x - 24, c.y), opaque(0x000000));
        QCOMPARE(image.pixel(c.x, c.y - 12), opaque(0x000000)); // cursor over the building's top corner
        // Pavement goes under the overlay: its outline is hidden by the diamond.
        structure_setType(*map->structures, 0, 0);
        celltag_setActive(*map->celltags, 0, 0);
        image = frame({}, {50, 50});
        QCOMPARE(image.pixel(c.x - 12, c.y - 6), kWhite); // the overlay's white outline over the red one
        QCOMPARE(countColour(image, QRect(c.x - 30, c.y - 14, 60, 28), MapRenderer::kStructurePen), 0);
    }
};

QTEST_MAIN(MapRendererTest)
#include "MapRendererTest.moc"
