// The team types window with full tables: 5,000 team types, scripts and
// task forces. Measured: switching the record shown (a store and a refresh
// of every list), against the floor of filling one list with the 5,000
// team type names once, which opening the window must do at the least
// (offscreen: no display is needed).
#include "QtBenchMain.h"
#include "document/Document.h"
#include "document/Fields.h"
#include "document/Map.h"
#include "document/ScriptTypes.h"
#include "document/TaskForces.h"
#include "document/TeamTypes.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "ui/windows/ChoiceList.h"
#include "ui/windows/ScriptingWindows.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace quib;

namespace {

struct FullTables {
    TypeDatabase types;
    std::unique_ptr<Document> doc;
    FullTables()
    {
        INF_loadInformationFrom(types, QUIB_SOURCE_DIR "/data/Quib.inf");
        doc = std::make_unique<Document>(types);
        Map& m = doc->map();
        for (int i = 0; i < kTeamtypeCapacity; ++i) {
            const auto id = 0x01000000u + static_cast<std::uint32_t>(i);
            teamtype_setID(map_getTeamtypes(m), i, id);
            teamtype_setName(map_getTeamtypes(m), i, "Team " + std::to_string(i));
            scripttype_setID(map_getScripttypes(m), i, id + 0x100000u);
            scripttype_setName(map_getScripttypes(m), i, "Script " + std::to_string(i));
            taskforce_setID(map_getTaskforces(m), i, id + 0x200000u);
            taskforce_setName(map_getTaskforces(m), i, "Force " + std::to_string(i));
        }
    }
};

// The floor: one list filled with every team type's name.
void BM_FillOneList(benchmark::State& state)
{
    const FullTables tables;
    std::vector<Choice> names;
    for (const RecordName& r : fields_recordsInUse(tables.doc->map(), tables.types, RecordKind::Teamtype))
        names.push_back({r.slot, r.name});
    for (auto _ : state) {
        ChoiceList list;
        list.setChoices(names);
        benchmark::DoNotOptimize(list.count());
    }
}

// Choosing another team type in the selector: the window stores the one
// shown and refreshes its selector, script, task force and house lists.
void BM_SwitchTeamtype(benchmark::State& state)
{
    FullTables tables;
    WindowServices services{*tables.doc, tables.types, {}};
    std::unique_ptr<SettingsWindow> window(makeTeamtypesWindow(services, nullptr));
    window->open();
    auto* selector = window->findChild<ChoiceList*>(QStringLiteral("selector"));
    int next = 0;
    for (auto _ : state) {
        next = (next + 1777) % kTeamtypeCapacity;
        selector->setCurrentIndex(next);
        benchmark::DoNotOptimize(selector->value());
    }
    window->dismiss();
}

BENCHMARK(BM_FillOneList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchTeamtype)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return quib::bench::runWithQt<QApplication>(argc, argv); }
