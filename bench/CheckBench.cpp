// `quib-tool check` against the floor of `quib-tool info` on the same input:
// reading the file, then the findings made and formatted one line each.
// The counter x_info is the check's time over reading alone; the aim is at
// most 2 on any input. x_check is the part of it the findings take. The inputs are those where a check has the most to
// say: 1,000,000 [Houses] entries (every one beyond the 64 slots a finding),
// 100,000 lines of one waypoint number, 20,000 cell tags naming no tag, and
// the largest corpus map.
#include "BenchSupport.h"

#include "core/Text.h"
#include "document/check/MapCheck.h"
#include "mapfile/MPR.h"
#include "typedb/INF.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>

using namespace quib;

namespace {


void loadSample(TypeDatabase& db) { INF_loadInformationFrom(db, QUIB_SOURCE_DIR "/data/Quib.inf"); }

std::string manyHouses()
{
    std::string s = "[Basic]\r\nName=Houses\r\n\r\n[Houses]\r\n";
    for (int i = 0; i < 1'000'000; ++i)
        s += text_format("%d=House%d\r\n", i, i);
    return s + "\r\n";
}

std::string repeatedWaypoint()
{
    std::string s = "[Map]\r\nSize=0,0,100,100\r\n\r\n[Waypoints]\r\n";
    for (int i = 0; i < 100'000; ++i)
        s += text_format("7=%d\r\n", 50050 + i % 40);
    return s + "\r\n";
}

std::string danglingCelltags()
{
    std::string s = "[Map]\r\nSize=0,0,200,200\r\n\r\n[CellTags]\r\n";
    for (int i = 0; i < 20'000; ++i)
        s += text_format("%d=%.8X\r\n", (100 + i / 150) * 1000 + 50 + i % 150, 0x01000000 + i);
    return s + "\r\n";
}

std::string largestCorpusMap()
{
    std::ifstream in(QUIB_CORPUS_DIR "/fs_cityscap.map", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using bench::timed;

void checkAgainstInfo(benchmark::State& state, std::string (*make)())
{
    const std::string text = make();
    if (text.empty()) {
        state.SkipWithError("input not found");
        return;
    }
    bench::MapFixture f(loadSample);
    // The floor runs in every iteration too, so that both see the same load
    // of the machine.
    double seconds = 0, floor = 0, checking = 0;
    std::size_t findings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor += timed([&] { MPR_readMapText(*f.map, text); });
        state.ResumeTiming();
        seconds += timed([&] {
            MPR_readMapText(*f.map, text);
            checking += timed([&] {
                std::size_t bytes = 0;
                const std::vector<Finding> found = mapCheck_findings(*f.map);
                for (const Finding& finding : found)
                    bytes += mapCheck_formatFinding(finding).size();
                findings = found.size();
                benchmark::DoNotOptimize(bytes);
            });
        });
    }
    state.counters["x_info"] = seconds / floor;
    state.counters["x_check"] = checking / floor;
    state.counters["findings"] = static_cast<double>(findings);
}

BENCHMARK_CAPTURE(checkAgainstInfo, MillionHouses, manyHouses)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(checkAgainstInfo, RepeatedWaypoint, repeatedWaypoint)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(checkAgainstInfo, DanglingCelltags, danglingCelltags)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(checkAgainstInfo, LargestCorpusMap, largestCorpusMap)->Unit(benchmark::kMillisecond);

} // namespace
