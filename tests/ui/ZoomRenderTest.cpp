// Frames of the map renderer at a zoom: the whole frame drawn magnified,
// pictures and outlines where the view's conversions put them.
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

#include <cmath>
#include <cstdlib>

using namespace quib;

namespace {
constexpr QRgb kPictureColour = 0xFF3366CC;
} // namespace

class ZoomRenderTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    TypeDatabase db;
    std::unique_ptr<Map> map;
    std::unique_ptr<SpriteCache> sprites;
    std::unique_ptr<MapRenderer> renderer;

    ViewState viewAt(int percent)
    {
        ViewState v;
        view_setSize(v, *map, 800, 600);
        view_setZoom(v, *map, percent);
        view_setScroll(v, 2, 3);
        return v;
    }

private Q_SLOTS:
    void init()
    {
        db.clear();
        objectInfo_createBuildings(db, 1);
        objectInfo_insertBuilding(db, "Pavement", 1, 1, "GAPAVE", 0, 0, 0, 1);
        objectInfo_createUnits(db, 1);
        objectInfo_insertUnit(db, "Tank", 1, 1, "QUTANK", 0, 10, 10, 20, 2, 1);
        objectInfo_createInfantry(db, 1);
        objectInfo_createAircraft(db, 1);
        objectInfo_createTerrain(db, 1);
        objectInfo_createOverlay(db, 1);
        // A plain 10 x 10 picture, wholly opaque.
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(kPictureColour);
        QImage mask(10, 10, QImage::Format_RGB32);
        mask.fill(Qt::black);
        for (const BitmapRole role : {BitmapRole::Picture, BitmapRole::Mask}) {
            const QString path = dir.filePath(QString::fromStdString(objectInfo_bitmapPath(ObjectTable::Units, "QUTANK", role)));
            QDir().mkpath(QFileInfo(path).path());
            QVERIFY((role == BitmapRole::Picture ? picture : mask).save(path, "BMP"));
        }
        map = map_create(db);
        mapPack_setSizeWidth(*map->mapPack, 64);
        mapPack_setSizeHeight(*map->mapPack, 64);
        sprites = std::make_unique<SpriteCache>(db, dir.path().toStdString());
        renderer = std::make_unique<MapRenderer>(db, *sprites);
    }

    // The unit's picture covers zoom x zoom window pixels per picture pixel,
    // from the window pixel of its frame position.
    void picturesAreMagnified_data()
    {
        QTest::addColumn<int>("percent");
        QTest::newRow("100") << 100;
        QTest::newRow("200") << 200;
        QTest::newRow("400") << 400;
    }
    void picturesAreMagnified()
    {
        QFETCH(int, percent);
        const ViewState v = viewAt(percent);
        const ViewState one = view_frameView(v);
        const Coordinate cell = view_cellAt(one, *map, 100, 80);
        unit_setPos(*map->units, 0, cell);
        const ObjectType& type = objectInfo_types(db, ObjectTable::Units)[0];
        const ViewPoint c = view_cellCentre(one, *map, cell);
        const QImage image = renderer->render(*map, v, ShownKinds{}, Coordinate{-100, -100});
        const int k = percent / 100;
        const QRect expected((c.x - type.hotX) * k, (c.y - type.hotY) * k, 10 * k, 10 * k);
        QVERIFY(image.rect().contains(expected));
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == kPictureColour)
                    ++(expected.contains(x, y) ? inside : outside);
        QCOMPARE(inside, 100 * k * k);
        QCOMPARE(outside, 0);
    }

    // Below zoom 1 the picture is scaled once for the zoom and covers the
    // rounded scaled size from the window pixel nearest to its frame
    // position; a new zoom scales it again, and a picture read anew (a new
    // type database) replaces the scaled copy of the old one.
    void picturesAreReduced()
    {
        const ObjectType& type = objectInfo_types(db, ObjectTable::Units)[0];
        const auto countIn = [](const QImage& image, QRgb colour, const QRect& box, int& inside, int& outside) {
            inside = outside = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) == colour)
                        ++(box.contains(x, y) ? inside : outside);
        };
        for (const int percent : {25, 50, 25, 75}) {
            const ViewState v = viewAt(percent);
            const ViewState one = view_frameView(v);
            const Coordinate cell = view_cellAt(one, *map, 301, 203);
            unit_setPos(*map->units, 0, cell);
            const ViewPoint c = view_cellCentre(one, *map, cell);
            const double z = percent / 100.0;
            const int side = static_cast<int>(std::lround(10 * z));
            const QRect expected(static_cast<int>(std::lround((c.x - type.hotX) * z)),
                                 static_cast<int>(std::lround((c.y - type.hotY) * z)), side, side);
            const QImage image = renderer->render(*map, v, ShownKinds{}, Coordinate{-100, -100});
            int inside = 0, outside = 0;
            countIn(image, kPictureColour, expected, inside, outside);
            QCOMPARE(inside, side * side);
            QCOMPARE(outside, 0);
        }
        // Another picture in the file, read again after the cache is cleared.
        constexpr QRgb kOther = 0xFFCC6633;
        QImage other(10, 10, QImage::Format_RGB32);
        other.fill(kOther);
        QVERIFY(other.save(dir.filePath(QString::fromStdString(
                               objectInfo_bitmapPath(ObjectTable::Units, "QUTANK", BitmapRole::Picture))),
                           "BMP"));
        sprites->clear();
        const QImage image = renderer->render(*map, viewAt(75), ShownKinds{}, Coordinate{-100, -100});
        int inside = 0, outside = 0;
        countIn(image, kPictureColour, image.rect(), inside, outside);
        QCOMPARE(inside, 0);
        countIn(image, kOther, image.rect(), inside, outside);
        QCOMPARE(inside, 8 * 8);
    }

    // The cursor diamond: its black pixels run along the diamond of the
    // cell at the zoom (corners 24 z left and right, 12 z up and down);
    // its lines are z pixels wide, and one pixel below zoom 1.
    void outlinesFollowTheZoom_data()
    {
        QTest::addColumn<int>("percent");
        QTest::newRow("25") << 25;
        QTest::newRow("100") << 100;
        QTest::newRow("400") << 400;
    }
    void outlinesFollowTheZoom()
    {
        QFETCH(int, percent);
        const ViewState v = viewAt(percent);
        const Coordinate cursor = view_cellAt(v, *map, 400, 300);
        const ViewPoint c = view_cellCentre(v, *map, cursor);
        const QImage image = renderer->render(*map, v, ShownKinds{}, cursor);
        // |dx| / (24 z) + |dy| / (12 z) = 1 on the outline, scaled by 2400.
        const int half = 24 * percent;
        // About one pixel off the line either way, more for wide lines.
        const int slack = percent > 100 ? 150 + 150 * percent / 100 : 300;
        int black = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != 0xFF000000u)
                    continue;
                ++black;
                const int d = (std::abs(x - c.x) * 100 + std::abs(y - c.y) * 200) - half;
                QVERIFY2(std::abs(d) <= slack, qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
            }
        // A line of n pixels across has n pixels; four sides of 24 z.
        QVERIFY2(black >= 4 * 24 * percent / 100 - 4, qPrintable(QString::number(black)));
    }
};

QTEST_MAIN(ZoomRenderTest)
#include "ZoomRenderTest.moc"
