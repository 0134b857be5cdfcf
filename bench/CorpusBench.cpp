// Reading and writing the largest real maps, each next to libinih
// tokenizing the same text with a handler that does nothing: the counter
// "x_inih" is the best time of a run divided by the tokenizer's best, both
// measured in turns within the same iterations. Beside them the
// codecs on the real overlay layers of those maps (base64 in bytes of text
// per second, the pack decoder next to a plain decoder without any bound
// checks), and the [AITriggerTypesEnable] section doubled from 1x to 8x.
#include "core/Base64.h"
#include "core/Format80.h"
#include "BenchSupport.h"
#include "core/Text.h"
#include "document/Map.h"
#include "mapfile/MPR.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <benchmark/benchmark.h>
#include <ini.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace quib;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The three largest maps of the corpus, largest first.
const std::vector<fs::path>& largestMaps()
{
    static const std::vector<fs::path> maps = [] {
        std::vector<fs::path> all;
        if (fs::is_directory(QUIB_CORPUS_DIR))
            for (const auto& e : fs::directory_iterator(QUIB_CORPUS_DIR))
                if (e.path().extension() == ".map" || e.path().extension() == ".mpr")
                    all.push_back(e.path());
        std::sort(all.begin(), all.end(),
                  [](const fs::path& a, const fs::path& b) { return fs::file_size(a) > fs::file_size(b); });
        all.resize(std::min<std::size_t>(all.size(), 3));
        return all;
    }();
    return maps;
}

struct Fixture : bench::MapFixture {
    Fixture() : bench::MapFixture([](TypeDatabase& t) { INF_loadInformationFrom(t, QUIB_SOURCE_DIR "/data/Quib.inf"); }) {}
};

int emptyHandler(void*, const char*, const char*, const char*) { return 1; }

using Clock = std::chrono::steady_clock;

// Runs `work` once per iteration and `floor` right after it, outside the
// benchmark's timing, so that both meet the same state of a shared machine;
// the counter "x_inih" is the best time of the work over the best time of
// the floor (best times, because other load only ever adds to a run).
// `prepare` runs before each work, timed by neither.
template <class Work, class Floor, class Prepare = void (*)()>
void runAgainstFloor(benchmark::State& state, Work work, Floor floor, Prepare prepare = [] {})
{
    auto seconds = [](auto f) {
        const auto t0 = Clock::now();
        f();
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    double best = 1e9, bestFloor = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        best = std::min(best, seconds(work));
        state.PauseTiming();
        bestFloor = std::min(bestFloor, seconds(floor));
        state.ResumeTiming();
    }
    state.counters["x_inih"] = best / bestFloor;
}

// The floor: libinih tokenizing `text` with a handler that does nothing.
auto inihOn(const std::string& text)
{
    return [&text] { benchmark::DoNotOptimize(ini_parse_string(text.c_str(), emptyHandler, nullptr)); };
}

void BM_CorpusInih(benchmark::State& state, const fs::path& path)
{
    const std::string text = readFile(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(ini_parse_string(text.c_str(), emptyHandler, nullptr));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_CorpusLoad(benchmark::State& state, const fs::path& path)
{
    Fixture f;
    const std::string text = readFile(path);
    runAgainstFloor(state, [&] { MPR_readMapText(*f.map, text); }, inihOn(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_CorpusSave(benchmark::State& state, const fs::path& path)
{
    Fixture f;
    const std::string text = readFile(path);
    MPR_readMapText(*f.map, text);
    runAgainstFloor(
        state, [&] { benchmark::DoNotOptimize(MPR_writeMapText(*f.map).data()); }, inihOn(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// ---- object and trigger lines ----------------------------------------------

// The map without the sections of its packs (the terrain, overlay and
// preview), so that what is left is mostly object and trigger lines.
std::string withoutPacks(const std::string& text)
{
    static const std::vector<std::string_view> packs = {"IsoMapPack5", "OverlayPack", "OverlayDataPack",
                                                        "PreviewPack", "Preview", "Digest"};
    std::string out;
    std::istringstream in(text);
    std::string line;
    bool dropping = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            const std::string_view name = std::string_view(line).substr(1, line.find(']') - 1);
            dropping = std::find(packs.begin(), packs.end(), name) != packs.end();
        }
        if (!dropping)
            out += line + "\n";
    }
    return out;
}

// A real map made 8 times larger by repeating its object lists and triggers,
// without its packs, read next to the tokenizer on the same text (counter
// x_inih). The aim: at most 1.5 times.
void BM_ObjectAndTriggerLines(benchmark::State& state, const char* name)
{
    Fixture f;
    const std::string text = withoutPacks(bench::enlargedMap(readFile(fs::path(QUIB_CORPUS_DIR) / name), 8));
    runAgainstFloor(state, [&] { MPR_readMapText(*f.map, text); }, inihOn(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// ---- the type database ------------------------------------------------------

// The shipped database, and the same with 5,000 generated types (1,000 per
// table) after the sample's own, written to a temporary file.
fs::path typeDatabaseFile(int generated)
{
    const fs::path shipped = fs::path(QUIB_SOURCE_DIR) / "data" / "Quib.inf";
    if (generated == 0)
        return shipped;
    std::string inf = readFile(shipped);
    for (const char* section : {"[Buildings]", "[Units]", "[Infantry]", "[Aircraft]", "[Terrain]"}) {
        std::string lines;
        for (int i = 0; i < generated / 5; ++i) {
            const std::string shortName = text_format("X%c%d", section[1], 10000 + i);
            if (section[1] == 'B')
                lines += "Generated " + shortName + ", 1 2 2 500 100 0 " + shortName + " 0 24 24\r\n";
            else if (section[1] == 'T')
                lines += "Generated " + shortName + ", " + shortName + " 1 1 24 24 12 12\r\n";
            else
                lines += "Generated " + shortName + ", 1 5 " + shortName + " 24 24 12 12\r\n";
        }
        const std::size_t header = inf.find(std::string("\r\n") + section + "\r\n");
        if (header == std::string::npos)
            std::abort();
        inf.insert(header + 2 + std::string(section).size() + 2, lines);
    }
    const fs::path out = fs::temp_directory_path() / text_format("quib-bench-types-%d.inf", generated);
    std::ofstream(out, std::ios::binary) << inf;
    return out;
}

// Reading the type database file next to the tokenizer reading and
// tokenizing the same file (counter x_inih). The aim: at most 2 times.
void BM_TypeDatabaseRead(benchmark::State& state)
{
    const fs::path file = typeDatabaseFile(static_cast<int>(state.range(0)));
    bench::QuietShell shell;
    std::optional<TypeDatabase> types;
    runAgainstFloor(
        state, [&] { benchmark::DoNotOptimize(INF_loadInformationFrom(*types, file.string())); },
        [&] { benchmark::DoNotOptimize(ini_parse(file.c_str(), emptyHandler, nullptr)); },
        [&] {
            // A fresh database for every read, made and dropped outside the timing.
            types.reset();
            objectInfo_setShell(types.emplace(), &shell);
        });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(file)));
}

// ---- codecs on the real layers ----------------------------------------------

// The joined values of a section's lines ("1=...", "2=...").
std::string sectionValues(const std::string& text, std::string_view name)
{
    std::string out;
    const std::string header = "[" + std::string(name) + "]";
    std::size_t pos = text.find(header);
    if (pos == std::string::npos)
        return out;
    pos = text.find('\n', pos);
    while (pos != std::string::npos && pos + 1 < text.size()) {
        ++pos;
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line(text.data() + pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '[')
            break;
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos)
            out.append(line.substr(eq + 1));
        pos = end;
    }
    return out;
}

// Every overlay layer's base64 text in the largest maps.
const std::vector<std::string>& layerTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        for (const auto& p : largestMaps()) {
            const std::string text = readFile(p);
            for (const char* name : {"OverlayPack", "OverlayDataPack"})
                if (std::string v = sectionValues(text, name); !v.empty())
                    out.push_back(std::move(v));
        }
        return out;
    }();
    return texts;
}

std::size_t totalSize(const auto& pieces)
{
    std::size_t n = 0;
    for (const auto& p : pieces)
        n += p.size();
    return n;
}

void BM_Base64Decode(benchmark::State& state)
{
    const auto& texts = layerTexts();
    for (auto _ : state)
        for (const auto& t : texts)
            benchmark::DoNotOptimize(base64_decode(t).data());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalSize(texts)));
}

void BM_Base64Encode(benchmark::State& state)
{
    std::vector<std::vector<std::uint8_t>> layers;
    for (const auto& t : layerTexts())
        layers.push_back(base64_decode(t));
    for (auto _ : state)
        for (const auto& l : layers)
            benchmark::DoNotOptimize(base64_encode(l).data());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalSize(layers)));
}

void BM_Base64StrictCheck(benchmark::State& state)
{
    const auto& texts = layerTexts();
    for (auto _ : state)
        for (const auto& t : texts)
            benchmark::DoNotOptimize(base64_strictProblem(t).size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalSize(texts)));
}

struct Chunk {
    std::vector<std::uint8_t> stream;
};

constexpr std::size_t kChunkOutput = 8192;

// The command streams of every chunk of every layer.
const std::vector<Chunk>& layerChunks()
{
    static const std::vector<Chunk> chunks = [] {
        std::vector<Chunk> out;
        for (const auto& t : layerTexts()) {
            const std::vector<std::uint8_t> bytes = base64_decode(t);
            std::size_t at = 0;
            while (bytes.size() - at > 4) {
                const std::size_t length =
                    std::size_t{bytes[at]} | (std::size_t{bytes[at + 1]} << 8) | (std::size_t{bytes[at + 2]} << 16);
                if (length > bytes.size() - at - 4)
                    break;
                out.push_back({std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                                         bytes.begin() + static_cast<std::ptrdiff_t>(at + 4 + length))});
                at += 4 + length;
            }
        }
        return out;
    }();
    return chunks;
}

// A plain decoder of the same commands: no bound of the output or of the
// stream is checked, copies go byte by byte. Only for well-formed streams.
std::size_t plainDecode(const std::uint8_t* s, std::uint8_t* out)
{
    std::uint8_t* o = out;
    for (;;) {
        const std::uint8_t cmd = *s++;
        if (cmd == 0x80)
            break;
        if ((cmd & 0x80) == 0) {
            std::size_t count = ((cmd >> 4) & 7) + 3;
            const std::uint8_t* from = o - (((cmd & 0x0F) << 8) | *s++);
            while (count--)
                *o++ = *from++;
        } else if ((cmd & 0x40) == 0) {
            std::size_t count = cmd & 0x3F;
            while (count--)
                *o++ = *s++;
        } else if (cmd == 0xFE) {
            std::size_t count = s[0] | (s[1] << 8);
            const std::uint8_t v = s[2];
            s += 3;
            while (count--)
                *o++ = v;
        } else if (cmd == 0xFF) {
            std::size_t count = s[0] | (s[1] << 8);
            const std::uint8_t* from = out + (s[2] | (s[3] << 8));
            s += 4;
            while (count--)
                *o++ = *from++;
        } else {
            std::size_t count = (cmd & 0x3F) + 3;
            const std::uint8_t* from = out + (s[0] | (s[1] << 8));
            s += 2;
            while (count--)
                *o++ = *from++;
        }
    }
    return static_cast<std::size_t>(o - out);
}

void BM_Format80Decode(benchmark::State& state)
{
    const auto& chunks = layerChunks();
    std::vector<std::uint8_t> out(kChunkOutput);
    for (auto _ : state)
        for (const auto& c : chunks) {
            benchmark::DoNotOptimize(format80_decodeInto(c.stream, out));
            benchmark::ClobberMemory();
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunks.size() * kChunkOutput));
}

void BM_Format80DecodeChecked(benchmark::State& state)
{
    const auto& chunks = layerChunks();
    std::vector<std::uint8_t> out(kChunkOutput);
    std::string problem;
    for (auto _ : state)
        for (const auto& c : chunks) {
            benchmark::DoNotOptimize(format80_decodeChecked(c.stream, out, problem));
            benchmark::ClobberMemory();
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunks.size() * kChunkOutput));
}

void BM_Format80PlainDecoder(benchmark::State& state)
{
    const auto& chunks = layerChunks();
    // Room past the end for a stream that overruns: the plain decoder does
    // not look.
    std::vector<std::uint8_t> out(kChunkOutput * 16);
    for (auto _ : state)
        for (const auto& c : chunks) {
            benchmark::DoNotOptimize(plainDecode(c.stream.data(), out.data()));
            benchmark::ClobberMemory();
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunks.size() * kChunkOutput));
}

// ---- [AITriggerTypesEnable] doubled -----------------------------------------

// A scenario with 500 x scale map AI trigger types and as many global ones,
// each with its enable line.
std::string aiTriggerScenario(int scale)
{
    const int n = 500 * scale;
    std::string s = "[Basic]\r\nName=AI triggers\r\n\r\n[AITriggerTypes]\r\n";
    for (int i = 0; i < n; ++i)
        s += text_format("%.8X=Attack %d,%.8X,<all>,1,0,<none>,"
                         "0000000000000000000000000000000000000000000000000000000000000000,"
                         "50.000000,30.000000,50.000000,1,0,1,0,<none>,1,1,1\r\n",
                         0x0A000000u + static_cast<unsigned>(i), i, 0x0B000000u + static_cast<unsigned>(i));
    s += "\r\n[AITriggerTypesEnable]\r\n";
    for (int i = 0; i < n; ++i) {
        s += text_format("%.8X=%s\r\n", 0x0A000000u + static_cast<unsigned>(i), i % 3 ? "yes" : "no");
        s += text_format("%.8X-G=%s\r\n", 0x0C000000u + static_cast<unsigned>(i), i % 2 ? "yes" : "no");
    }
    return s + "\r\n";
}

void BM_AITriggerEnableDoubling(benchmark::State& state)
{
    Fixture f;
    const std::string text = aiTriggerScenario(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        MPR_readMapText(*f.map, text);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// Registers the corpus benchmarks, one per map.
const bool registered = [] {
    for (const auto& p : largestMaps()) {
        const std::string name = p.filename().string();
        benchmark::RegisterBenchmark(("BM_CorpusInih/" + name).c_str(), BM_CorpusInih, p)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_CorpusLoad/" + name).c_str(), BM_CorpusLoad, p)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_CorpusSave/" + name).c_str(), BM_CorpusSave, p)->Unit(benchmark::kMicrosecond);
    }
    // The map with the most triggers and the one with the most objects.
    for (const char* name : {"mis_gdi5c.map", "fs_cityscap.map"})
        if (fs::exists(fs::path(QUIB_CORPUS_DIR) / name))
            benchmark::RegisterBenchmark((std::string("BM_ObjectAndTriggerLines/x8/") + name).c_str(),
                                         BM_ObjectAndTriggerLines, name)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

// Argument: the generated types added to the shipped database.
BENCHMARK(BM_TypeDatabaseRead)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Base64Decode);
BENCHMARK(BM_Base64Encode);
BENCHMARK(BM_Base64StrictCheck);
BENCHMARK(BM_Format80Decode);
BENCHMARK(BM_Format80DecodeChecked);
BENCHMARK(BM_Format80PlainDecoder);
// Argument: the scale of the AI trigger types and their enable lines.
BENCHMARK(BM_AITriggerEnableDoubling)->RangeMultiplier(2)->Range(1, 8)->Unit(benchmark::kMillisecond);
