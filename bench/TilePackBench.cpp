// Unpacking the tile pack of the largest corpus map (fs_cityscap, 160 x 125,
// 39875 cells), and its preview picture.
#include "BenchSupport.h"

#include "document/MapPack.h"
#include "document/PreviewPack.h"
#include "document/TilePacks.h"
#include "mapfile/MPR.h"
#include "typedb/INF.h"

#include <benchmark/benchmark.h>

using namespace quib;

namespace {

void loadSample(TypeDatabase& db) { INF_loadInformationFrom(db, QUIB_SOURCE_DIR "/data/Quib.inf"); }

struct LargestMap : bench::MapFixture {
    // The result of the read is not kept here; the benchmarks test the map pointer before they use
    // it.
    LargestMap() : MapFixture(loadSample) { bench::readLargestCorpusMap(*this); }
};

void TilePack_DecodeLargestCorpusMap(benchmark::State& state)
{
    LargestMap m;
    // The order matters: the map pointer is tested first, since the pack is reached through it,
    // and a loaded map may still lack this pack.
    if (!m.map || !m.map->mapPack->isoMapPack5) {
        state.SkipWithError("fs_cityscap.map not found beside the tree");
        return;
    }
    const MapPack& pack = *m.map->mapPack;
    // The layer lives for one iteration, so the time includes releasing it as well as decoding.
    for (auto _ : state) {
        auto layer = tilePack_decode(*pack.isoMapPack5, pack.sizeWidth, pack.sizeHeight);
        if (!layer)
            state.SkipWithError("the pack did not decode");
        benchmark::DoNotOptimize(layer);
    }
}
BENCHMARK(TilePack_DecodeLargestCorpusMap)->Unit(benchmark::kMillisecond);

void PreviewPack_DecodeLargestCorpusMap(benchmark::State& state)
{
    // The library may call this function several times while it settles the iteration count. Each
    // call loads the map again, but outside the timed loop.
    LargestMap m;
    if (!m.map) {
        state.SkipWithError("fs_cityscap.map not found beside the tree");
        return;
    }
    // A reference into the fixture, valid because m outlives the loop; the packed text is decoded
    // afresh in each iteration.
    const PreviewPack& preview = *m.map->previewPack;
    for (auto _ : state) {
        auto picture = previewPack_decode(preview.packText, preview.sizeWidth, preview.sizeHeight);
        if (!picture)
            state.SkipWithError("the preview did not decode");
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(PreviewPack_DecodeLargestCorpusMap)->Unit(benchmark::kMillisecond);

} // namespace
