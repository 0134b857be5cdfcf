#pragma once
// What the benchmarks share: a shell that says nothing, and a map on a type
// database that a given function fills.
#include "core/Shell.h"
#include "document/Map.h"
#include "mapfile/MPR.h"
#include "core/Text.h"
#include "typedb/ObjectInfo.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quib::bench {

// Seconds `work` takes, its writes to memory done.
template <class F>
double timed(F work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

class QuietShell : public Shell {
public:
    [[noreturn]] void crash(std::string_view) override { std::abort(); }
    void error(std::string_view) override {}
    std::optional<std::string> askOpenPath(const FileQuestion&) override { return std::nullopt; }
    std::optional<std::string> askSavePath(const FileQuestion&) override { return std::nullopt; }
};

// A map on a database filled by `load` (its messages dropped).
struct MapFixture {
    explicit MapFixture(void (*load)(TypeDatabase&))
    {
        objectInfo_setShell(types, &shell);
        load(types);
        map = map_create(types);
    }
    ~MapFixture()
    {
        map_destroy(map);
        objectInfo_setShell(types, nullptr);
    }
    QuietShell shell;
    TypeDatabase types;
    std::unique_ptr<Map> map;
};

// The map with every line of the object lists, cell tags and the four
// trigger sections given `times` times: objects under new slot numbers,
// terrain and cell tags 50 cells further east per copy, triggers and tags
// under new IDs (the copy's number in the top digit). References keep
// naming the first copy.
inline std::string enlargedMap(const std::string& text, int times)
{
    enum class Key { None, Slot, Cell, ID };
    auto keyOf = [](std::string_view section) {
        for (const char* s : {"Units", "Infantry", "Structures", "Aircraft"})
            if (section == s)
                return Key::Slot;
        if (section == "Terrain" || section == "CellTags")
            return Key::Cell;
        for (const char* s : {"Triggers", "Events", "Actions", "Tags"})
            if (section == s)
                return Key::ID;
        return Key::None;
    };
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times));
    std::vector<std::string> body;
    Key key = Key::None;
    std::string section;
    auto flush = [&] {
        const int slots = static_cast<int>(body.size());
        for (int copy = 0; copy < times; ++copy) {
            for (int n = 0; n < slots; ++n) {
                const std::string& line = body[static_cast<std::size_t>(n)];
                const auto eq = line.find('=');
                if (key == Key::None || eq == std::string::npos) {
                    if (copy == 0)
                        out += line + "\n";
                    continue;
                }
                std::string rest = line.substr(eq + 1);
                std::string k = line.substr(0, eq);
                if (copy > 0) {
                    if (key == Key::Slot) {
                        k = std::to_string(copy * slots + n);
                    } else if (key == Key::Cell) {
                        k = std::to_string(std::stol(k) + 50L * copy);
                    } else {
                        const auto id = std::stoul(k, nullptr, 16) | (static_cast<unsigned long>(copy) << 28);
                        k = text_format("%08lX", id);
                        if (section == "Tags") { // the trigger it belongs to
                            const auto comma = rest.rfind(',');
                            const auto trigger = std::stoul(rest.substr(comma + 1), nullptr, 16) |
                                                 (static_cast<unsigned long>(copy) << 28);
                            rest = rest.substr(0, comma + 1) + text_format("%08lX", trigger);
                        }
                    }
                }
                out += k + "=" + rest + "\n";
            }
            if (key == Key::None)
                break;
        }
        body.clear();
    };
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            flush();
            section = line.substr(1, line.find(']') - 1);
            key = keyOf(section);
            out += line + "\n";
        } else if (line.empty()) {
            flush();
            out += "\n";
        } else {
            body.push_back(line);
        }
    }
    flush();
    return out;
}

#ifdef QUIB_CORPUS_DIR
// Reads the largest map of the corpus beside the tree (fs_cityscap) into the
// fixture's map; false, with the map dropped, when it cannot be read.
inline bool readLargestCorpusMap(MapFixture& f)
{
    if (!MPR_readMapFile(*f.map, QUIB_CORPUS_DIR "/fs_cityscap.map").ok())
        f.map.reset();
    return f.map != nullptr;
}
#endif

} // namespace quib::bench
