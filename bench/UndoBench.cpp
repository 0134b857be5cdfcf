// What an undo step costs: the heap one step of each edit kind holds, and
// the time of undoing and redoing it, on a real map (mis_gdi5c: 99
// triggers, 226 cell tags, 67 team types) and on that map made 8 times
// larger by repeating its object lists and its triggers with new IDs.
//
// The heap a step holds is the growth of the allocator's bytes in use over
// a run of up to 500 steps (the records a step makes in the map itself
// included), divided by the steps: "heap/step" in bytes, "heap_MB" the
// whole run. The aims: a step holds the records it changes plus the
// references it re-aims, a few KB for a new or deleted trigger whatever the
// size of the table; 500 steps of each kind on the larger map under 50 MB;
// undo and redo of a step under 1 ms there ("undo+redo" times one of each).
#include "BenchSupport.h"
#include "core/Text.h"
#include "document/Document.h"
#include "document/Map.h"
#include "document/Triggers.h"
#include "document/Unit.h"
#include "document/edit/Edits.h"
#include "document/edit/FieldEdit.h"
#include "document/Fields.h"
#include "typedb/INF.h"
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

struct Fixture {
    bench::QuietShell shell;
    TypeDatabase types;
    std::unique_ptr<Document> doc;
    Fixture()
    {
        objectInfo_setShell(types, &shell);
        INF_loadInformationFrom(types, QUIB_SOURCE_DIR "/data/Quib.inf");
    }
    ~Fixture()
    {
        doc.reset();
        objectInfo_setShell(types, nullptr);
    }
    void load(int times)
    {
        static const std::string small = readFile(QUIB_CORPUS_DIR "/mis_gdi5c.map");
        static const std::string large = bench::enlargedMap(small, 8);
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

// The first trigger from `n` on (going round) that is in use and whose
// events (or actions) pass `fits`; -1 when there is none.
int triggerWhere(const Document& d, int n, const std::function<bool(const Triggers&, int)>& fits)
{
    const Triggers& t = map_getTriggers(d.map());
    const int count = trigger_getNumTriggers(t);
    for (int k = 0; k < count; ++k) {
        const int i = (n + k) % count;
        if (trigger_isActive(t, i) && fits(t, i))
            return i;
    }
    return -1;
}

int triggerWithRoom(const Document& d, int n, bool events)
{
    return triggerWhere(d, n, [events](const Triggers& t, int i) {
        return events ? trigger_getEventCount(t, i) < kTriggerMaxEvents : trigger_getActionCount(t, i) < kTriggerMaxActions;
    });
}

int triggerWithOne(const Document& d, int n, bool events)
{
    return triggerWhere(d, n, [events](const Triggers& t, int i) {
        return (events ? trigger_getEventCount(t, i) : trigger_getActionCount(t, i)) > 0;
    });
}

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
        // A store that names the whole table and changes one record of it.
        {"trigger store", [](Document& d, int n) {
             edit::editRecord(d, {DocPart::Triggers, -1}, "Trigger name",
                              [n](Map& m) { trigger_setName(map_getTriggers(m), n % 90, text_format("Name %d", n)); });
             return true;
         }},
        // A settings window's store: two fields of one trigger as one step.
        {"trigger window", [](Document& d, int n) {
             return edit::storeWindow(d, "Trigger settings", [&] {
                 edit::setField(d, RecordKind::Trigger, n % 90, static_cast<int>(TriggerRecordField::Name),
                                text_format("Name %d", n));
                 edit::setField(d, RecordKind::Trigger, n % 90, static_cast<int>(TriggerRecordField::Seq),
                                std::int64_t{n % 2 ? 0 : 1});
             });
         }},
        {"team window", [](Document& d, int n) {
             return edit::storeWindow(d, "Team settings", [&] {
                 edit::setField(d, RecordKind::Teamtype, n % 60, static_cast<int>(TeamtypeField::Name),
                                text_format("Team %d", n));
             });
         }},
        {"new trigger", [](Document& d, int) { return edit::createTrigger(d).has_value(); }},
        {"delete trigger", [](Document& d, int) { return edit::deleteTrigger(d, 0); }},
        {"new event", [](Document& d, int n) {
             const int t = triggerWithRoom(d, n, true);
             return t >= 0 && edit::addTriggerEvent(d, t).has_value();
         }},
        {"delete event", [](Document& d, int n) {
             const int t = triggerWithOne(d, n, true);
             return t >= 0 && edit::deleteTriggerEvent(d, t, 0);
         }},
        {"new action", [](Document& d, int n) {
             const int t = triggerWithRoom(d, n, false);
             return t >= 0 && edit::addTriggerAction(d, t).has_value();
         }},
        {"delete action", [](Document& d, int n) {
             const int t = triggerWithOne(d, n, false);
             return t >= 0 && edit::deleteTriggerAction(d, t, 0);
         }},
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

constexpr int kSteps = 500;

// Heap per step over a run of up to 500 steps (as many as the table
// allows), and the time of the run.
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
        for (int n = 0; n < kSteps && kind.step(*f.doc, n); ++n)
            ++steps;
        state.PauseTiming();
        heap = static_cast<double>(heapInUse()) - static_cast<double>(before);
        state.ResumeTiming();
    }
    state.counters["steps"] = steps;
    state.counters["heap/step"] = steps ? heap / steps : 0;
    state.counters["heap_MB"] = heap / (1024.0 * 1024.0);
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
