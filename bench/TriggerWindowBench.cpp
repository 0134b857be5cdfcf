// The trigger window on full tables (5,000 triggers and 5,000 team types,
// every action naming a team type, so that each refresh fills both long
// lists): opening it and switching between two triggers, beside the floor
// of the same switch on a map with one trigger (between its two events) in
// the same run. A switch stores the window (nothing changed: no step) and
// refreshes every control. Offscreen, in the run folder.
#include "ui/Resources.h"
#include "platform/QtShell.h"
#include "support/ManyTriggers.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "ui/Commands.h"
#include "document/Document.h"
#include "ui/MainWindow.h"
#include "ui/windows/ChoiceList.h"
#include "ui/windows/SettingsWindows.h"
#include "ui/windows/TriggerWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

using namespace quib;

namespace {

struct Editor {
    QtShell shell;
    TypeDatabase& types;
    std::unique_ptr<Document> document;
    std::unique_ptr<MainWindow> window;
    TriggerWindow* triggers = nullptr;

    Editor(TypeDatabase& db, const QString& path) : types(db)
    {
        document = std::make_unique<Document>(types);
        window = std::make_unique<MainWindow>(shell, resources_menuBar(), edit::Editor(*document));
        window->openFile(path.toStdString());
        if (!window->document().isUntitled())
            triggers = qobject_cast<TriggerWindow*>(window->settingsWindows().forCommand(cmdTriggers));
    }
};

QString written(const QTemporaryDir& dir, const char* name, const std::string& text)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(text.data(), static_cast<qint64>(text.size()));
    return path;
}

void BM_OpenTriggerWindow(benchmark::State& state, Editor* e)
{
    if (!e->triggers) {
        state.SkipWithError("no map");
        return;
    }
    for (auto _ : state) {
        e->triggers->open();
        e->triggers->dismiss();
    }
}

// Switches between rows 0 and 1 of a selector of the open window.
void BM_Switch(benchmark::State& state, Editor* e, bool byTrigger)
{
    if (!e->triggers) {
        state.SkipWithError("no map");
        return;
    }
    e->triggers->open();
    ChoiceList* selector = byTrigger ? e->triggers->triggerSelector() : e->triggers->eventSelector();
    int row = 0;
    for (auto _ : state) {
        row = 1 - row;
        selector->setCurrentIndex(row);
    }
    e->triggers->dismiss();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TypeDatabase types;
    if (!dir.isValid() || !QDir::setCurrent(QStringLiteral(QUIB_RUN_DIR)) || !INF_loadInformationFrom(types, "Quib.inf"))
        return 1;
    // The floor: one trigger, with two events to switch between.
    std::string one = test::manyTriggersMap(1, 1);
    const std::string event = "01000000=1,1,0,1\n";
    one.replace(one.find(event), event.size(), "01000000=2,1,0,1,1,0,0\n");
    Editor small(types, written(dir, "one.map", one));
    Editor full(types, written(dir, "full.map", test::manyTriggersMap(5000, 5000)));
    benchmark::RegisterBenchmark("BM_Switch/one_trigger", BM_Switch, &small, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Switch/5000_triggers", BM_Switch, &full, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_OpenTriggerWindow/one_trigger", BM_OpenTriggerWindow, &small)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_OpenTriggerWindow/5000_triggers", BM_OpenTriggerWindow, &full)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
