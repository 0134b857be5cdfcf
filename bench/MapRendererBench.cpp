// One frame of a crowded map at 1920 x 1080 against the floor of filling an
// image of that size white and copying it, and picking on full tables.
#include "QtBenchMain.h"
#include "BenchSupport.h"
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
#include "document/view/Picking.h"
#include "document/view/ViewGeometry.h"
#include "mapfile/MPR.h"
#include "render/MapRenderer.h"
#include "render/SpriteCache.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <filesystem>

using namespace quib;

namespace {

struct Crowd {
    TypeDatabase db;
    std::unique_ptr<Map> map;
    ViewState view;

    explicit Crowd(bool full)
    {
        std::filesystem::current_path(QUIB_RUN_DIR);
        INF_loadInformationFrom(db, "Quib.inf");
        map = map_create(db);
        mapPack_setSizeWidth(*map->mapPack, 200);
        mapPack_setSizeHeight(*map->mapPack, 200);
        view_setSize(view, *map, 1920, 1080);
        view_setScroll(view, 40, 40);
        // Cells inside the view, spread over it.
        unsigned seed = 12345;
        auto visibleCell = [&] {
            seed = seed * 1103515245u + 12345u;
            const int x = static_cast<int>((seed >> 8) % 1920);
            const int y = static_cast<int>((seed >> 4) % 1080);
            return view_cellAt(view, *map, x, y);
        };
        const int n = full ? 16384 : 1;
        auto count = [&](int crowded) { return full ? n : crowded; };
        for (int i = 0; i < count(3000); ++i) {
            terrain_setPos(*map->terrain, i, visibleCell());
            terrain_setType(*map->terrain, i, static_cast<std::int16_t>(i % objectInfo_numTerrain(db)));
        }
        for (int i = 0; i < count(2000); ++i) {
            structure_setPos(*map->structures, i, visibleCell());
            structure_setType(*map->structures, i, static_cast<std::int16_t>(i % objectInfo_numBuildings(db)));
        }
        for (int i = 0; i < count(1000); ++i) {
            unit_setPos(*map->units, i, visibleCell());
            unit_setType(*map->units, i, static_cast<std::int16_t>(i % objectInfo_numUnits(db)));
            infantry_setPos(*map->infantry, i, visibleCell());
            infantry_setType(*map->infantry, i, static_cast<std::int16_t>(i % objectInfo_numInfantry(db)));
        }
        if (full)
            for (int i = 0; i < n; ++i)
                aircraft_setPos(*map->aircrafts, i, visibleCell());
        // Overlay in every visible cell, of values that have pictures.
        const auto& overlay = objectInfo_types(db, ObjectTable::Overlay);
        for (int y = 0; y < 1080 + 24; y += 12)
            for (int x = 0; x < 1920 + 48; x += 24) {
                const Coordinate c = view_cellAt(view, *map, x, y);
                overlayPack_setPos(*map->overlayPack, c,
                                   static_cast<std::uint8_t>(overlay[static_cast<std::size_t>((x + y) % overlay.size())].value));
            }
    }
};

void Floor_FillAndCopy(benchmark::State& state)
{
    QImage frame(1920, 1080, QImage::Format_RGB32), screen(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        frame.fill(Qt::white);
        QPainter p(&screen);
        p.drawImage(0, 0, frame);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(Floor_FillAndCopy)->Unit(benchmark::kMillisecond);

// Argument 0: everything; 1: the objects without overlay; 2: overlay only.
void Frame_Crowded(benchmark::State& state)
{
    ShownKinds shown;
    if (state.range(0) == 1)
        shown.overlay = false;
    if (state.range(0) == 2)
        shown = ShownKinds{false, false, false, false, false, false, false, false, true, true};
    Crowd crowd(false);
    SpriteCache sprites(crowd.db, ".");
    MapRenderer renderer(crowd.db, sprites);
    QImage frame(1920, 1080, QImage::Format_RGB32), screen(1920, 1080, QImage::Format_RGB32);
    renderer.draw(frame, *crowd.map, crowd.view, {}, {}); // loads the pictures
    for (auto _ : state) {
        renderer.draw(frame, *crowd.map, crowd.view, shown, {});
        QPainter p(&screen);
        p.drawImage(0, 0, frame);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(Frame_Crowded)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The run folder's type database (the pictures are read from its gfx/).
void loadRunFolderTypes(TypeDatabase& db)
{
    std::filesystem::current_path(QUIB_RUN_DIR);
    INF_loadInformationFrom(db, "Quib.inf");
}

// The cursor of a repaint: a cell further along a row of the window each
// frame, back at the start after twenty.
Coordinate movingCursor(const ViewState& view, const Map& map, int step)
{
    return view_cellAt(view, map, 300 + 48 * (step % 20), 400);
}

// The largest corpus map on the run folder's types with a renderer and a
// 1920 x 1080 view at the zoom of the first argument (percent), scrolled
// to (20, 20); `map` is null (and the benchmark skipped) without the map.
struct LargestMapFrame : bench::MapFixture {
    explicit LargestMapFrame(benchmark::State& state) : MapFixture(loadRunFolderTypes)
    {
        if (!bench::readLargestCorpusMap(*this)) {
            state.SkipWithError("fs_cityscap.map not found beside the tree");
            return;
        }
        view.zoom = static_cast<double>(state.range(0)) / 100.0;
        view_setSize(view, *map, 1920, 1080);
        view_setScroll(view, 20, 20);
    }
    SpriteCache sprites{types, "."};
    MapRenderer renderer{types, sprites};
    ViewState view;
};

// The largest corpus map (fs_cityscap) with its terrain heights under
// everything, at 100 % and at 25 % (first argument: zoom in percent), the
// layer decoded once before; the frame's objects (second argument 1) are
// drawn unscaled here, and with 0 the frame is the ground pass alone. The
// view stays and the cursor moves, so every frame after the first takes the
// kept ground, as a repaint for the cursor does. With 2, every object and
// one overlay cell under the cursor changed before each frame, as a stroke
// of overlay paint does: nothing drawn from the overlay can be kept.
void Frame_GroundLargestCorpusMap(benchmark::State& state)
{
    LargestMapFrame f(state);
    if (!f.map)
        return;
    const std::unique_ptr<Map>& map = f.map;
    MapRenderer& renderer = f.renderer;
    ViewState& view = f.view;
    ShownKinds shown;
    if (state.range(1) == 0)
        shown = ShownKinds{false, false, false, false, false, false, false, false, false, false};
    QImage frame(1920, 1080, QImage::Format_RGB32), screen(1920, 1080, QImage::Format_RGB32);
    renderer.draw(frame, *map, view, {}, {}); // decodes the layer, loads the pictures
    const bool painting = state.range(1) == 2;
    int step = 0;
    for (auto _ : state) {
        const Coordinate cursor = movingCursor(view, *map, step++);
        if (painting) {
            OverlayPack& overlay = *map->overlayPack;
            const std::uint8_t was = overlayPack_getPos(overlay, cursor);
            overlayPack_setPos(overlay, cursor, was == 0xFF ? 0x00 : 0xFF);
        }
        renderer.draw(frame, *map, view, shown, cursor);
        QPainter p(&screen);
        p.drawImage(0, 0, frame);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(Frame_GroundLargestCorpusMap)
    ->Args({100, 1})->Args({25, 1})->Args({100, 2})->Args({25, 2})->Args({100, 0})->Args({25, 0})
    ->Unit(benchmark::kMillisecond);

// One pass of the largest corpus map's frame at a time (first argument:
// zoom in percent; second: 0 ground, 1 overlay, 2 structures, units,
// infantry, aircraft and terrain objects, 3 waypoints, tunnels and cell
// tags, 4 nothing but the white ground, the area and the cursor). With the
// third argument 0 the view stays (a repaint for the cursor or an object:
// the ground is kept); 1 moves it one scroll step each frame along a
// back-and-forth walk (the ground moved, strips drawn); 2 draws the whole
// ground each frame: at 100 % the view jumps between two far-apart
// positions, at 25 % (where the whole map is in view and nothing scrolls)
// the zoom alternates with 50 %.
void Frame_PassLargestCorpusMap(benchmark::State& state)
{
    LargestMapFrame f(state);
    if (!f.map)
        return;
    const std::unique_ptr<Map>& map = f.map;
    MapRenderer& renderer = f.renderer;
    ViewState& view = f.view;
    ShownKinds shown{false, false, false, false, false, false, false, false, false, false};
    shown.ground = false;
    switch (state.range(1)) {
    case 0: shown.ground = true; break;
    case 1: shown.overlay = shown.transparency = true; break;
    case 2: shown.buildings = shown.units = shown.infantry = shown.aircraft = shown.terrain = shown.transparency = true; break;
    case 3: shown.waypoints = shown.tubes = shown.celltags = true; break;
    default: break;
    }
    QImage frame(1920, 1080, QImage::Format_RGB32), screen(1920, 1080, QImage::Format_RGB32);
    renderer.draw(frame, *map, view, {}, {}); // decodes the layer, loads the pictures
    int step = 0;
    for (auto _ : state) {
        if (state.range(2) == 1) {
            const int k = step++ % 20;
            view_setScroll(view, 20 + (k < 10 ? k : 20 - k), 20);
        } else if (state.range(2) == 2 && state.range(0) == 25) {
            view_setZoom(view, *map, (step++ & 1) ? 50 : 25);
        } else if (state.range(2) == 2) {
            view_setScroll(view, (step++ & 1) ? 20 : 60, 20);
        }
        renderer.draw(frame, *map, view, shown, {});
        QPainter p(&screen);
        p.drawImage(0, 0, frame);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(Frame_PassLargestCorpusMap)
    ->ArgsProduct({{100, 25}, {0, 1, 2, 3, 4}, {0}})
    ->Args({100, 0, 1})->Args({100, 0, 2})->Args({25, 0, 2})
    ->Unit(benchmark::kMillisecond);

// The largest corpus map made crowded: its structure list repeated eleven
// times and its terrain object list sixteen times (about 1,700 buildings
// and 2,900 terrain objects), each copy moved a few cells so that the
// copies spread over the map; the whole frame at the zoom of the argument
// (percent) with the view kept and the cursor moving, as a repaint for the
// cursor draws it.
void Frame_CrowdedLargestCorpusMap(benchmark::State& state)
{
    LargestMapFrame f(state);
    if (!f.map)
        return;
    Map& map = *f.map;
    const auto spread = [](Coordinate c, int k) { return Coordinate{c.u + (k * 7) % 23 - 11, c.v + (k * 5) % 19 - 9}; };
    const auto structures = map.structures->records;
    for (int k = 1; k < 11; ++k)
        for (Structure s : structures)
            if (s.active) {
                s.pos = spread(s.pos, k);
                map.structures->records.push_back(s);
            }
    const auto terrain = map.terrain->records;
    for (int k = 1; k < 16; ++k)
        for (TerrainObject t : terrain)
            if (t.active) {
                t.pos = spread(t.pos, k);
                map.terrain->records.push_back(t);
            }
    QImage frame(1920, 1080, QImage::Format_RGB32), screen(1920, 1080, QImage::Format_RGB32);
    f.renderer.draw(frame, map, f.view, {}, {}); // decodes the layer, loads the pictures
    int step = 0;
    for (auto _ : state) {
        f.renderer.draw(frame, map, f.view, {}, movingCursor(f.view, map, step++));
        QPainter p(&screen);
        p.drawImage(0, 0, frame);
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.counters["buildings"] = static_cast<double>(map.structures->records.size());
    state.counters["terrain"] = static_cast<double>(map.terrain->records.size());
}
BENCHMARK(Frame_CrowdedLargestCorpusMap)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond);

void Pick_FullTables(benchmark::State& state)
{
    Crowd crowd(true);
    // An empty cell: every group is searched to its end.
    const Coordinate cell{3, 3};
    for (auto _ : state)
        benchmark::DoNotOptimize(view_objectAt(*crowd.map, {}, cell));
}
BENCHMARK(Pick_FullTables)->Unit(benchmark::kMicrosecond);

void Pick_FullTablesIndexed(benchmark::State& state)
{
    Crowd crowd(true);
    PickIndex index;
    index.rebuild(*crowd.map);
    const Coordinate empty{3, 3};
    const Coordinate busy = crowd.map->units->records[100].pos;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.objectAt(*crowd.map, {}, empty));
        benchmark::DoNotOptimize(index.objectAt(*crowd.map, {}, busy));
    }
}
BENCHMARK(Pick_FullTablesIndexed)->Unit(benchmark::kMicrosecond);

void Pick_IndexRebuild(benchmark::State& state)
{
    Crowd crowd(true);
    PickIndex index;
    for (auto _ : state)
        index.rebuild(*crowd.map);
}
BENCHMARK(Pick_IndexRebuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return quib::bench::runWithQt<QGuiApplication>(argc, argv); }
