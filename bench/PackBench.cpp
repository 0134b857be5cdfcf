// Encoding and decoding one full overlay layer (262,144 cells, 32 chunks).
#include "document/OverlayPack.h"
#include "core/Base64.h"
#include "core/Format80.h"

#include <benchmark/benchmark.h>

#include <cstdint>

using namespace quib;

namespace {

// A layer of pseudo-random bytes: almost every byte a literal.
OverlayLayer randomLayer()
{
    OverlayLayer layer;
    std::uint32_t x = 12345;
    for (auto& b : layer) {
        // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same layer on every
        // run, so timings of separate runs stay comparable.
        x = x * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat quickly: the
        // lowest one merely alternates.
        b = static_cast<std::uint8_t>(x >> 16);
    }
    return layer;
}

// A layer like a real map's: empty but for some resource fields and walls.
OverlayLayer mostlyEmptyLayer()
{
    OverlayLayer layer;
    layer.fill(kNoOverlay);
    // Seven rows, y = 40, 63 and so on to 178, each spanning 230 cells. The modulo test leaves out
    // one cell in five, so 184 are set per row, 1,288 in the whole layer.
    for (int y = 40; y < 200; y += 23)
        for (int x = 30; x < 260; ++x)
            if ((x * 7 + y) % 5 != 0)
                layer[static_cast<std::size_t>(y) * kOverlaySide + static_cast<std::size_t>(x)] =
                    static_cast<std::uint8_t>(0x66 + (x + y) % 12);
    return layer;
}

void encode(benchmark::State& state, const OverlayLayer& layer)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(overlayPack_encodeLayer(layer));
    // Counts unpacked bytes, as decode() does, so the two rates can be compared however small the
    // packed text is.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kOverlayCells));
}

void decode(benchmark::State& state, const OverlayLayer& layer)
{
    // Packed once before the loop, so the timing holds decoding alone.
    const std::string text = overlayPack_encodeLayer(layer);
    OverlayLayer out;
    for (auto _ : state) {
        overlayPack_decodeLayer(out, text);
        // Exposing the pointer and then clobbering memory keeps the compiler from dropping writes
        // to a buffer that nobody reads.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kOverlayCells));
}

void BM_EncodeRandomLayer(benchmark::State& state) { encode(state, randomLayer()); }
void BM_EncodeMostlyEmptyLayer(benchmark::State& state) { encode(state, mostlyEmptyLayer()); }
void BM_DecodeRandomLayer(benchmark::State& state) { decode(state, randomLayer()); }
void BM_DecodeMostlyEmptyLayer(benchmark::State& state) { decode(state, mostlyEmptyLayer()); }

// A stream made of long-copy commands only: the decoder's slowest path.
void BM_DecodeChunkOfCopies(benchmark::State& state)
{
    std::vector<std::uint8_t> stream = {0x81, 1};
    // Starting at 2 bytes and growing by 5, the stream ends at 8,002 bytes, after 1,600 commands.
    while (stream.size() < 8000)
        stream.insert(stream.end(), {0xFF, 0x00, 0x01, 0x00, 0x00});
    std::vector<std::uint8_t> out(8192);
    for (auto _ : state)
        benchmark::DoNotOptimize(format80_decodeInto(stream, out));
}

} // namespace

BENCHMARK(BM_EncodeRandomLayer);
BENCHMARK(BM_EncodeMostlyEmptyLayer);
BENCHMARK(BM_DecodeRandomLayer);
BENCHMARK(BM_DecodeMostlyEmptyLayer);
BENCHMARK(BM_DecodeChunkOfCopies);
