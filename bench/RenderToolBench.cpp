// What `quib-tool render` does after loading, on the largest corpus map at
// 1920 x 1080: a new sprite cache and renderer (the pictures loaded and the
// terrain decoded on the first frame, as in a new process), one frame, and
// the PNG written at the tool's level, against the floor of writing the
// same image with the same library at its default setting. Counter x_write:
// the tool's time over the floor's, measured in the same run. The aim: at
// most 1.5 at 100 % and at 25 %. The level changes the file, never a pixel
// (checked here by decoding both files).
#include "QtBenchMain.h"
#include "BenchSupport.h"
#include "document/view/ViewGeometry.h"
#include "render/MapRenderer.h"
#include "render/SpriteCache.h"
#include "typedb/INF.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

using namespace quib;

namespace {

using Clock = std::chrono::steady_clock;

void loadRunFolderTypes(TypeDatabase& db)
{
    std::filesystem::current_path(QUIB_RUN_DIR);
    INF_loadInformationFrom(db, "Quib.inf");
}

QByteArray png(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", quality);
    return bytes;
}

// The quality the tool gives the PNG writer for a level (as quib-tool does).
int qualityOfLevel(int level) { return 100 - (level * 91 + 8) / 9; }

// First argument: zoom in percent; second: the PNG level (-1: the library's
// default, as the tool wrote before it chose a level).
void Render_Tool(benchmark::State& state)
{
    bench::MapFixture f(loadRunFolderTypes);
    if (!bench::readLargestCorpusMap(f)) {
        state.SkipWithError("fs_cityscap.map not found beside the tree");
        return;
    }
    ViewState view;
    view.zoom = static_cast<double>(state.range(0)) / 100.0;
    view_setSize(view, *f.map, 1920, 1080);
    view_setScroll(view, 20, 20);
    const int level = static_cast<int>(state.range(1));
    const int quality = level < 0 ? -1 : qualityOfLevel(level);

    QImage shown;
    {
        SpriteCache sprites(f.types, ".");
        MapRenderer renderer(f.types, sprites);
        shown = renderer.render(*f.map, view, ShownKinds{}, Coordinate{});
    }
    double floor = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(png(shown, -1).size());
        floor = std::min(floor, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    if (QImage::fromData(png(shown, quality), "PNG").convertToFormat(shown.format()) != shown)
        state.SkipWithError("the PNG level changed a pixel");

    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        SpriteCache sprites(f.types, ".");
        MapRenderer renderer(f.types, sprites);
        const QImage image = renderer.render(*f.map, view, ShownKinds{}, Coordinate{});
        benchmark::DoNotOptimize(png(image, quality).size());
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.counters["x_write"] = seconds / static_cast<double>(state.iterations()) / floor;
    state.counters["floor_ms"] = floor * 1e3;
}

} // namespace

BENCHMARK(Render_Tool)
    ->Args({100, -1})
    ->Args({100, 1})
    ->Args({25, -1})
    ->Args({25, 1})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return quib::bench::runWithQt<QGuiApplication>(argc, argv); }
