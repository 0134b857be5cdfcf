// Copy and paste of a selection of the whole largest corpus map, through
// the clipboard text both ways, against saving that map in the same run
// (counter x_save, the aim is a tenth of a second in all); and the
// autosave of that map, which runs on the editor's event loop (aim: under
// 50 ms), as loaded and after a change to the overlay (whose packs are then
// encoded anew).
#include "BenchSupport.h"

#include "document/Document.h"
#include "document/OverlayPack.h"
#include "document/edit/Clipboard.h"
#include "document/edit/Edits.h"
#include "mapfile/ClipText.h"
#include "mapfile/Recovery.h"
#include "typedb/INF.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

using namespace quib;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

void loadSample(TypeDatabase& db) { INF_loadInformationFrom(db, QUIB_SOURCE_DIR "/data/Quib.inf"); }

struct LargestDocument {
    LargestDocument() : fixture(loadSample), doc(fixture.types)
    {
        if (bench::readLargestCorpusMap(fixture))
            doc.replaceMap(std::move(fixture.map));
        folder = fs::temp_directory_path() / ("quib-clipbench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    ~LargestDocument()
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    bench::MapFixture fixture;
    Document doc;
    fs::path folder;
};

LargestDocument& largest()
{
    static LargestDocument d;
    return d;
}

// The best time of saving the map, in seconds: the floor of the ratios.
double saveSeconds(const Map& map, const fs::path& folder)
{
    double best = 1e9;
    for (int i = 0; i < 10; ++i) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(MPR_saveMapTo(map, (folder / "saved.map").string()));
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

const Selection kWholeMap{CellRect{{0, 0}, {kOverlaySide - 1, kOverlaySide - 1}}, std::nullopt};

void BM_CopyPasteWholeMap(benchmark::State& state)
{
    LargestDocument& d = largest();
    const ShownKinds shown;
    const double floor = saveSeconds(d.doc.map(), d.folder);
    double seconds = 0;
    int placed = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const std::string text = clipText_write(clip_copy(d.doc.map(), kWholeMap, shown));
        const auto clip = clipText_read(d.fixture.types, text);
        placed = edit::paste(d.doc, *clip, Coordinate{0, 0}).placed;
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        state.PauseTiming();
        d.doc.undo();
        state.ResumeTiming();
    }
    state.counters["x_save"] = seconds / static_cast<double>(state.iterations()) / floor;
    state.counters["placed"] = placed;
}

void BM_SaveLargestMap(benchmark::State& state)
{
    LargestDocument& d = largest();
    for (auto _ : state)
        benchmark::DoNotOptimize(MPR_saveMapTo(d.doc.map(), (d.folder / "saved.map").string()));
}

// One autosave as the event loop runs it; `overlay` paints a cell first, so
// that the overlay packs are encoded instead of written as read.
void BM_Autosave(benchmark::State& state)
{
    LargestDocument& d = largest();
    const bool painted = state.range(0) != 0;
    if (painted)
        edit::setOverlay(d.doc, Coordinate{100, 100}, 3, 0);
    const double floor = saveSeconds(d.doc.map(), d.folder);
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(
            recovery_write(d.folder / "recovery", "bench", d.doc.map(), "/maps/fs_cityscap.map", "fs_cityscap.map", 0));
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.counters["x_save"] = seconds / static_cast<double>(state.iterations()) / floor;
    if (painted)
        d.doc.undo();
}

} // namespace

BENCHMARK(BM_SaveLargestMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPasteWholeMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Autosave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
