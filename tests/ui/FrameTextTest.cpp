// The frame's texts are laid out once and kept: each must still give, at
// every zoom and position and on every later frame, exactly the pixels of
// QPainter::drawText with the frame's font over its opaque white ground.
#include "document/Map.h"
#include "document/MapPack.h"
#include "document/Structure.h"
#include "document/Waypoint.h"
#include "document/view/ViewGeometry.h"
#include "render/MapRenderer.h"
#include "render/SpriteCache.h"
#include "typedb/ObjectInfo.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace quib;

class FrameTextTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    TypeDatabase db;

private Q_SLOTS:
    void waypointNumbersAreDrawTextsPixels_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("sx");
        QTest::addColumn<int>("sy");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("25 %") << 25 << 0 << 0 << false;
        QTest::newRow("50 %") << 50 << 1 << 0 << false;
        QTest::newRow("100 %") << 100 << 0 << 0 << false;
        QTest::newRow("100 % scrolled") << 100 << 2 << 1 << false;
        QTest::newRow("200 %") << 200 << 3 << 4 << false;
        QTest::newRow("400 %") << 400 << 5 << 6 << false;
        // A desktop laid out right to left: the texts as drawText lays them out there.
        QTest::newRow("100 % right to left") << 100 << 0 << 0 << true;
        QTest::newRow("25 % right to left") << 25 << 0 << 0 << true;
    }
    void waypointNumbersAreDrawTextsPixels()
    {
        QFETCH(int, percent);
        QFETCH(int, sx);
        QFETCH(int, sy);
        QFETCH(bool, rightToLeft);
        QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
        auto map = map_create(db);
        mapPack_setSizeWidth(*map->mapPack, 30);
        mapPack_setSizeHeight(*map->mapPack, 30);
        // The visible-area rectangle and the cursor far outside the view.
        mapPack_setLocalSizeX(*map->mapPack, -100);
        mapPack_setLocalSizeY(*map->mapPack, -100);
        mapPack_setLocalSizeWidth(*map->mapPack, 1);
        mapPack_setLocalSizeHeight(*map->mapPack, 1);
        const Coordinate farCursor{-200, -200};
        ViewState view;
        view_setSize(view, *map, 420, 260);
        view_setZoom(view, *map, percent);
        view_setScroll(view, sx, sy);
        // Numbers of one to three digits, on cells spread over the view.
        const int numbers[] = {0, 7, 9, 42, 88, 123, 456, 701}; // in drawing order
        int n = 0;
        for (const int number : numbers) {
            const int x = 30 + (n * 97) % 360, y = 20 + (n * 61) % 220;
            waypoint_setPos(*map->waypoints, number, view_cellAt(view, *map, x, y));
            ++n;
        }
        // A building of a type the database does not know shows its name as
        // read, here one whose neutral characters a right-to-left layout
        // moves.
        Structure building;
        building.active = 1;
        building.type = -1;
        building.keptType = "(GA.PWR)-1.";
        building.pos = view_cellAt(view, *map, 200, 130);
        map->structures->records.push_back(building);
        SpriteCache sprites(db, dir.path().toStdString());
        MapRenderer renderer(db, sprites);
        ShownKinds noWaypoints;
        noWaypoints.waypoints = false;
        noWaypoints.buildings = false;
        QImage want = renderer.render(*map, view, noWaypoints, farCursor);
        {
            // The waypoints drawn by hand over the frame without them.
            QPainter p(&want);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(11);
            font.setStyleStrategy(QFont::NoAntialias);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setFont(font);
            p.setBackgroundMode(Qt::OpaqueMode);
            p.setBackground(Qt::white);
            if (percent != 100)
                p.scale(percent / 100.0, percent / 100.0);
            const ViewState frame = view_frameView(view);
            auto pen = [&](QRgb colour) {
                QPen q{QColor::fromRgb(colour)};
                q.setCosmetic(percent < 100);
                return q;
            };
            const QString name = QStringLiteral("(GA.PWR)-1.");
            const int ascent = QFontMetrics(font).ascent();
            const ViewPoint b = view_cellCentre(frame, *map, building.pos);
            p.setPen(pen(MapRenderer::kStructurePen));
            const QPoint footprint[] = {{b.x, b.y - 12}, {b.x - 24, b.y}, {b.x, b.y + 12}, {b.x + 24, b.y}, {b.x, b.y - 12}};
            p.drawPolyline(footprint, 5);
            for (const int number : numbers) {
                const ViewPoint c = view_cellCentre(frame, *map, map->waypoints->records[static_cast<std::size_t>(number)].pos);
                p.setPen(pen(MapRenderer::kWaypointPen));
                const QPoint diamond[] = {{c.x, c.y - 12}, {c.x - 24, c.y}, {c.x, c.y + 12}, {c.x + 24, c.y}, {c.x, c.y - 12}};
                p.drawPolyline(diamond, 5);
                const QPoint flag[] = {{c.x, c.y}, {c.x - 12, c.y - 24}, {c.x + 12, c.y - 24}, {c.x, c.y}};
                p.drawPolyline(flag, 4);
                p.setPen(pen(0x000000));
                p.drawText(c.x + 24, c.y + ascent, QString::number(number));
            }
            // Names of objects from 100 % on, over everything else.
            if (percent >= 100)
                p.drawText(b.x + 24, b.y - 12 + ascent, name);
        }
        // The first frame lays the texts out, the second takes them kept.
        for (int round = 0; round < 2; ++round) {
            const QImage got = renderer.render(*map, view, {}, farCursor);
            QVERIFY(got != renderer.render(*map, view, noWaypoints, farCursor));
            QCOMPARE(got, want);
        }
    }
};

QTEST_MAIN(FrameTextTest)
#include "FrameTextTest.moc"
