// `quib-tool diff` of two versions of each corpus map (the map as read,
// and one with a moved unit, an overlay stroke and a changed trigger
// action; and the map against its own untouched save, which the comparison
// also compares as written) against the floor of reading both files, as
// `quib-tool info` does for each. The counter x_info is the diff's time
// over that floor, measured in the same run; the aim is below 3 for every
// map.
#include "BenchSupport.h"

#include "document/Fields.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/Triggers.h"
#include "document/Unit.h"
#include "document/diff/MapDiff.h"
#include "mapfile/MPR.h"
#include "typedb/INF.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

using namespace quib;

namespace {


void loadSample(TypeDatabase& db) { INF_loadInformationFrom(db, QUIB_SOURCE_DIR "/data/Quib.inf"); }

// The two files; `ok` false when the map cannot be read.
struct Versions {
    std::string before;
    std::string after;
    bool ok = false;

    Versions(const std::string& map, bool edited)
        : before(map),
          after((std::filesystem::temp_directory_path() /
                 ("quib-diffbench-" + std::filesystem::path(map).stem().string() + (edited ? "-edited" : "-saved") +
                  ".map"))
                    .string())
    {
        bench::MapFixture f(loadSample);
        if (!MPR_readMapFile(*f.map, before).ok())
            return;
        Map& m = *f.map;
        if (edited) {
            Units& units = map_getUnits(m);
            const int unit = unit_isActive(units, 0) ? 0 : -1;
            if (unit >= 0)
                unit_setPos(units, unit, {unit_getPos(units, unit).u + 1, unit_getPos(units, unit).v});
            for (int k = 0; k < 30; ++k) {
                overlayPack_setPos(map_getOverlayPack(m), {40 + k, 60}, 0);
                overlayDataPack_setPos(map_getOverlayDataPack(m), {40 + k, 60}, 0);
            }
            if (fields_exists(m, RecordKind::TriggerAction, 0, 0))
                fields_set(m, RecordKind::TriggerAction, 0, static_cast<int>(TriggerActionField::Param1),
                           std::int64_t{trigger_getActionParam(map_getTriggers(m), 0, 0, 1) + 1}, 0);
        }
        ok = MPR_saveMapTo(m, after).ok();
    }
};

// Every map of the corpus beside the tree, by name.
std::vector<std::filesystem::path> corpusMaps()
{
    std::vector<std::filesystem::path> maps;
    if (std::filesystem::is_directory(QUIB_CORPUS_DIR))
        for (const auto& e : std::filesystem::directory_iterator(QUIB_CORPUS_DIR))
            if (e.path().extension() == ".map" || e.path().extension() == ".mpr")
                maps.push_back(e.path());
    std::sort(maps.begin(), maps.end());
    return maps;
}

// Both files read into maps of their own.
void readBoth(const Versions& v, bench::MapFixture& a, bench::MapFixture& b)
{
    benchmark::DoNotOptimize(MPR_readMapFile(*a.map, v.before).ok());
    benchmark::DoNotOptimize(MPR_readMapFile(*b.map, v.after).ok());
}

using bench::timed;

void Diff(benchmark::State& state, const std::string& map, bool edited)
{
    const Versions v(map, edited);
    if (!v.ok) {
        state.SkipWithError("the map cannot be read");
        return;
    }
    bench::MapFixture a(loadSample), b(loadSample);
    // The floor runs in every iteration too, so that both see the same load
    // of the machine.
    double seconds = 0, floor = 0;
    std::size_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor += timed([&] { readBoth(v, a, b); });
        state.ResumeTiming();
        seconds += timed([&] {
            readBoth(v, a, b);
            const std::string text = diff::diff_format(diff::diff_maps(*a.map, *b.map));
            lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
            benchmark::DoNotOptimize(text.data());
        });
    }
    state.counters["x_info"] = seconds / floor;
    state.counters["lines"] = static_cast<double>(lines);
}

// One benchmark per corpus map and version: Diff/edited/NAME, Diff/saved/NAME.
const bool registered = [] {
    for (const std::filesystem::path& map : corpusMaps())
        for (const bool edited : {true, false})
            benchmark::RegisterBenchmark(
                ("Diff/" + std::string(edited ? "edited/" : "saved/") + map.filename().string()).c_str(),
                [map = map.string(), edited](benchmark::State& state) { Diff(state, map, edited); })
                ->Unit(benchmark::kMillisecond);
    return true;
}();

// The canonical text of one version against reading it: what git's
// textconv asks for each side.
void DiffTextconv_LargestCorpusMap(benchmark::State& state)
{
    const Versions v(QUIB_CORPUS_DIR "/fs_cityscap.map", true);
    if (!v.ok) {
        state.SkipWithError("fs_cityscap.map not found beside the tree");
        return;
    }
    bench::MapFixture a(loadSample), b(loadSample);
    double seconds = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor += timed([&] { benchmark::DoNotOptimize(MPR_readMapFile(*a.map, v.after).ok()); });
        state.ResumeTiming();
        seconds += timed([&] {
            benchmark::DoNotOptimize(MPR_readMapFile(*a.map, v.after).ok());
            const std::string text = diff::diff_canonicalText(*a.map);
            benchmark::DoNotOptimize(text.data());
        });
    }
    state.counters["x_info"] = seconds / floor;
}
BENCHMARK(DiffTextconv_LargestCorpusMap)->Unit(benchmark::kMillisecond);

} // namespace
