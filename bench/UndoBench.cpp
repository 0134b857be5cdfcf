// What an undo step costs: the heap one step of each edit kind holds, and
// the time of undoing and redoing it, on a real map (mis_gdi5c: 99
// triggers, 226 cell tags, 67 team types) and on that map made 8 times
// larger by repeating its object lists and its triggers with new IDs.
//
// The heap a step holds is the growth of the allocator's bytes in use over
// a run of steps (the records a step makes in the map itself included),
// divided by the steps: "heap/step" in bytes. The aim: a step holds the
// records it changes plus the references it re-aims, a few KB for a new or
// deleted trigger whatever the size of the table.
#include "BenchSupport.h"
#include "core/Text.h"
#include "document/Document.h"
#include "document/Map.h"
#include "document/Triggers.h"
#include "document/Unit.h"
#include "document/edit/Edits.h"
#include "mapfile/MPR.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace quib;

namespace {

std::string readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The map with every line of the object lists, cell tags and the four
// trigger sections given `times` times: objects under new slot numbers,
// terrain and cell tags 50 cells further east per copy, triggers and tags
// under new IDs (the copy's number in the top digit). References keep
// naming the first copy.
std::string enlarged(const std::string& text, int times)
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

struct Fixture {
    bench::QuietShell shell;
    TypeDatabase types;
    std::unique_ptr<Document> doc;
    Fixture() { objectInfo_setShell(types, &shell); }
    ~Fixture()
    {
        doc.reset();
        objectInfo_setShell(types, nullptr);
    }
    void load(int times)
    {
        static const std::string small = readFile(QUIB_CORPUS_DIR "/mis_gdi5c.map");
        static const std::string large = enlarged(small, 8);
        doc = std::make_unique<Document>(types);
        auto map = map_create(types);
        MPR_readMapText(*map, times == 1 ? small : large);
        doc->replaceMap(std::move(map));
    }
};

// One step of an edit kind; `n` counts the steps of a run. False when the
// step could not be made (a table full or empty).
struct EditKind {
    const char* name;
    std::function<bool(Document&, int n)> step;
};

Coordinate cellOf(int n) { return {20 + n % 60, 20 + (n / 60) % 60}; }

const std::vector<EditKind>& editKinds()
{
    using edit::ObjectKind;
    static const std::vector<EditKind> kinds = {
        {"place building", [](Document& d, int n) { return edit::placeObject(d, ObjectKind::Structure, cellOf(n)).has_value(); }},
        {"place unit", [](Document& d, int n) { return edit::placeObject(d, ObjectKind::Unit, cellOf(n)).has_value(); }},
        {"place terrain", [](Document& d, int n) { return edit::placeObject(d, ObjectKind::Terrain, cellOf(n)).has_value(); }},
        {"place cell tag", [](Document& d, int n) { return edit::placeObject(d, ObjectKind::Celltag, cellOf(n)).has_value(); }},
        {"move unit", [](Document& d, int n) { return edit::moveObject(d, ObjectKind::Unit, n % 29, cellOf(n)); }},
        {"delete building", [](Document& d, int n) { return edit::deleteObject(d, ObjectKind::Structure, n); }},
        {"paint overlay", [](Document& d, int n) { return edit::setOverlay(d, cellOf(n), 0x10, 1); }},
        {"unit record", [](Document& d, int n) {
             edit::editRecord(d, {DocPart::Units, n % 29}, "Unit health",
                              [n](Map& m) { unit_setHealth(map_getUnits(m), n % 29, static_cast<std::int16_t>(n % 200 + 1)); });
             return true;
         }},
        {"trigger store", [](Document& d, int n) {
             edit::editRecord(d, {DocPart::Triggers, -1}, "Trigger name",
                              [n](Map& m) { trigger_setName(map_getTriggers(m), n % 90, text_format("Name %d", n)); });
             return true;
         }},
        {"new trigger", [](Document& d, int) { return edit::createTrigger(d).has_value(); }},
        {"delete trigger", [](Document& d, int) { return edit::deleteTrigger(d, 0); }},
        {"new team", [](Document& d, int) { return edit::createTeamtype(d).has_value(); }},
        {"delete team", [](Document& d, int) { return edit::deleteTeamtype(d, 0); }},
        {"new script", [](Document& d, int) { return edit::createScripttype(d).has_value(); }},
        {"delete script", [](Document& d, int) { return edit::deleteScripttype(d, 0); }},
        {"new task force", [](Document& d, int) { return edit::createTaskforce(d).has_value(); }},
        {"delete task force", [](Document& d, int) { return edit::deleteTaskforce(d, 0); }},
        {"new variable", [](Document& d, int n) { return edit::createVariable(d, text_format("V%d", n)).has_value(); }},
    };
    return kinds;
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

// Heap per step over a run of up to 100 steps (as many as the table allows),
// and the time of the run.
void BM_StepHeap(benchmark::State& state)
{
    const EditKind& kind = editKinds()[static_cast<std::size_t>(state.range(0))];
    const int times = static_cast<int>(state.range(1));
    state.SetLabel(text_format("%s, map x%d", kind.name, times));
    double heap = 0;
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fixture f;
        f.load(times);
        const std::size_t before = heapInUse();
        state.ResumeTiming();
        steps = 0;
        for (int n = 0; n < 100 && kind.step(*f.doc, n); ++n)
            ++steps;
        state.PauseTiming();
        heap = static_cast<double>(heapInUse()) - static_cast<double>(before);
        state.ResumeTiming();
    }
    state.counters["steps"] = steps;
    state.counters["heap/step"] = steps ? heap / steps : 0;
}

// Undo and redo of the last of a few steps.
void BM_UndoRedo(benchmark::State& state)
{
    const EditKind& kind = editKinds()[static_cast<std::size_t>(state.range(0))];
    const int times = static_cast<int>(state.range(1));
    state.SetLabel(text_format("%s, map x%d", kind.name, times));
    Fixture f;
    f.load(times);
    for (int n = 0; n < 3; ++n)
        kind.step(*f.doc, n);
    for (auto _ : state) {
        f.doc->undo();
        f.doc->redo();
    }
}

void kindsAndMaps(benchmark::internal::Benchmark* b)
{
    for (int times : {1, 8})
        for (std::size_t k = 0; k < editKinds().size(); ++k)
            b->Args({static_cast<long>(k), times});
}

} // namespace

BENCHMARK(BM_StepHeap)->Apply(kindsAndMaps)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedo)->Apply(kindsAndMaps)->Unit(benchmark::kMicrosecond);
