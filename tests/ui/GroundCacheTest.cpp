// The renderer keeps the last ground picture and draws again only what a
// scroll brought into view. One renderer is walked through a run of changes
// (scrolls in every direction and at each zoom, a new size, pack, Size or
// map, the toggles, the lighting); after each, its frame must equal, pixel
// for pixel, the frame of a renderer that never drew before.
#include "support/PackMaker.h"
#include "support/TinyTypes.h"

#include "document/Lighting.h"
#include "document/Map.h"
#include "document/MapPack.h"
#include "document/Waypoint.h"
#include "document/view/ViewGeometry.h"
#include "render/MapRenderer.h"
#include "render/SpriteCache.h"
#include "typedb/ObjectInfo.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <utility>
#include <vector>

using namespace quib;

class GroundCacheTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    TypeDatabase db;
    std::unique_ptr<Map> map;
    std::unique_ptr<SpriteCache> sprites;
    ViewState view;
    ShownKinds shown;
    LightingMode lighting = LightingMode::None;

    // Levels that jump about, so that cliff edges lie everywhere; `salt`
    // gives another pack of the same length.
    void setPack(int w, int h, int salt)
    {
        mapPack_setSizeWidth(*map->mapPack, static_cast<std::int16_t>(w));
        mapPack_setSizeHeight(*map->mapPack, static_cast<std::int16_t>(h));
        mapPack_setIsoMapPack5(*map->mapPack, test::tilePackBody(test::mapCells(w, h, [&](test::TileCell& c) {
                                   c.level = static_cast<std::uint8_t>((c.cell.u * 7 + c.cell.v * 3 + salt) % 6);
                                   c.tile = (c.cell.u + c.cell.v + salt) % 3 == 0 ? 0 : c.cell.u;
                               })));
    }
    void newMap(int w, int h, int salt)
    {
        map = map_create(db);
        setPack(w, h, salt);
        mapPack_setLocalSizeX(*map->mapPack, 2);
        mapPack_setLocalSizeY(*map->mapPack, 3);
        mapPack_setLocalSizeWidth(*map->mapPack, 10);
        mapPack_setLocalSizeHeight(*map->mapPack, 8);
        waypoint_setPos(*map->waypoints, 0, {12, 30});
        view_updateRanges(view, *map);
    }
    void scrollBy(int dx, int dy) { view_setScroll(view, view.sx + dx, view.sy + dy); }
    void zoom(int percent) { view_setZoom(view, *map, percent); }

private Q_SLOTS:
    void init()
    {
        test::oneTypePerTable(db);
        sprites = std::make_unique<SpriteCache>(db, dir.path().toStdString());
        view = ViewState{};
        shown = ShownKinds{};
        lighting = LightingMode::None;
        newMap(40, 40, 0);
        view_setSize(view, *map, 310, 190);
        view_setScroll(view, 6, 9);
    }

    void everyFrameEqualsAFreshRenderersFrame()
    {
        const std::vector<std::pair<const char*, std::function<void()>>> steps = {
            {"the first frame", [] {}},
            {"the same view again", [] {}},
            {"one step right", [&] { scrollBy(1, 0); }},
            {"two steps down", [&] { scrollBy(0, 2); }},
            {"up and left at once", [&] { scrollBy(-3, -1); }},
            {"a jump past the whole view", [&] { scrollBy(9, 12); }},
            {"a waypoint moved, the view not", [&] { waypoint_setPos(*map->waypoints, 0, view_cellAt(view, *map, 120, 80)); }},
            {"the cursor moved", [] {}},
            {"zoom 25 %", [&] { zoom(25); }},
            {"a step at 25 %", [&] { scrollBy(-1, -1); }},
            {"zoom 50 % and a step", [&] { zoom(50), scrollBy(1, 1); }},
            {"zoom 400 %", [&] { zoom(400); }},
            {"a step at 400 %", [&] { scrollBy(1, -1); }},
            {"zoom 200 % and a step", [&] { zoom(200), scrollBy(-1, 1); }},
            {"zoom 30 %", [&] { zoom(30); }},
            {"a step at 30 %", [&] { scrollBy(1, 1); }},
            {"back to 100 %", [&] { zoom(100); }},
            {"a wider window", [&] { view_setSize(view, *map, 330, 190); }},
            {"a lower window", [&] { view_setSize(view, *map, 330, 170); }},
            {"a pack of the same length", [&] { setPack(40, 40, 1); }},
            {"a step after the new pack", [&] { scrollBy(1, 0); }},
            {"the pack removed", [&] { map->mapPack->isoMapPack5.reset(); }},
            {"a step without a pack", [&] { scrollBy(0, 1); }},
            {"the first pack again", [&] { setPack(40, 40, 0); }},
            {"a new Size of the same map", [&] { setPack(41, 40, 0), view_updateRanges(view, *map); }},
            {"the ground off", [&] { shown.ground = false; }},
            {"a step with the ground off", [&] { scrollBy(-1, 0); }},
            {"the ground on again", [&] { shown.ground = true; }},
            {"the lighting on", [&] { lighting = LightingMode::Normal, lighting_setRed(*map->lighting, 0.3); }},
            {"a step lit", [&] { scrollBy(0, -1); }},
            {"the lighting off", [&] { lighting = LightingMode::None; }},
            {"a new map", [&] { newMap(40, 40, 2); }},
            {"a new map with the first pack", [&] { newMap(40, 40, 0); }},
            {"a step on the new map", [&] { scrollBy(1, 1); }},
        };
        MapRenderer kept(db, *sprites);
        int changed = 0;
        QImage last;
        for (std::size_t n = 0; n < steps.size(); ++n) {
            steps[n].second();
            // A cursor in view that moves a cell every step.
            const Coordinate cursor = view_cellAt(view, *map, 100 + 48 * static_cast<int>(n % 3), 90);
            kept.setLighting(lighting);
            const QImage got = kept.render(*map, view, shown, cursor);
            MapRenderer fresh(db, *sprites);
            fresh.setLighting(lighting);
            const QImage want = fresh.render(*map, view, shown, cursor);
            if (got != want)
                QFAIL(qPrintable(QStringLiteral("after %1: the kept ground differs").arg(QLatin1String(steps[n].first))));
            changed += got != last;
            last = got;
        }
        // Nearly every step changes the picture: the walk checks something.
        QVERIFY(changed >= static_cast<int>(steps.size()) - 1);
    }

    void drawingIntoTheSameImageKeepsNothingOfItsOldPixels()
    {
        // The map view draws every frame into one image; what it held
        // before (here a frame of another scroll position) never shows.
        MapRenderer kept(db, *sprites), fresh(db, *sprites);
        QImage target(view.width, view.height, QImage::Format_RGB32);
        kept.draw(target, *map, view, shown, {});
        scrollBy(2, 1);
        target.fill(Qt::red);
        kept.draw(target, *map, view, shown, {});
        QCOMPARE(target, fresh.render(*map, view, shown, {}));
    }
};

QTEST_MAIN(GroundCacheTest)
#include "GroundCacheTest.moc"
