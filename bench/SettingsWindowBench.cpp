// Opening the settings and property windows on the largest corpus map
// (every list filled from the type database and the map, the controls set,
// the window shown, its events processed so that it is laid out and
// painted, and hidden again), each beside showing and hiding an empty tool
// window of the same size in the same way in the same run: the floor a
// window cannot go below. Offscreen, in the run folder.
#include "ui/Resources.h"
#include "document/Map.h"
#include "platform/QtShell.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "ui/Commands.h"
#include "document/Document.h"
#include "ui/MainWindow.h"
#include "ui/windows/SettingsWindows.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

#include <memory>

using namespace quib;

namespace {

struct Editor {
    QtShell shell;
    TypeDatabase types;
    std::unique_ptr<Document> document;
    std::unique_ptr<MainWindow> window;
    bool ok = false;

    Editor()
    {
        if (!QDir::setCurrent(QStringLiteral(QUIB_RUN_DIR)) || !INF_loadInformationFrom(types, "Quib.inf"))
            return;
        document = std::make_unique<Document>(types);
        window = std::make_unique<MainWindow>(shell, resources_menuBar(), edit::Editor(*document));
        window->openFile(QUIB_CORPUS_DIR "/fs_cityscap.map");
        ok = !window->document().isUntitled();
    }
};

// The window a case opens: a menu window, or a property window on the
// first object of its kind.
SettingsWindow* windowOf(Editor& e, int which)
{
    SettingsWindows& w = e.window->settingsWindows();
    switch (which) {
    case 0: return w.forCommand(cmdGeneralSettings);
    case 1: return w.forCommand(cmdLighting);
    default: break;
    }
    const RecordKind kinds[] = {RecordKind::Structure, RecordKind::Unit, RecordKind::Infantry, RecordKind::Terrain};
    return w.propertyWindow(kinds[which - 2]);
}

void open(Editor& e, SettingsWindow* w, int which)
{
    if (which < 2) {
        w->open();
        return;
    }
    auto* r = static_cast<RecordWindow*>(w);
    for (int slot = 0;; ++slot)
        if (fields_exists(e.window->document().map(), r->kind(), slot)) {
            r->openFor(slot);
            return;
        }
}

const char* const kNames[] = {"General settings", "Lighting", "Building properties", "Unit properties",
                              "Infantry properies", "Terrain properties"};

void BM_OpenWindow(benchmark::State& state, Editor* editor)
{
    Editor& e = *editor;
    if (!e.ok) {
        state.SkipWithError("no corpus map");
        return;
    }
    const int which = static_cast<int>(state.range(0));
    SettingsWindow* w = windowOf(e, which);
    state.SetLabel(kNames[which]);
    for (auto _ : state) {
        open(e, w, which);
        QApplication::processEvents(); // laid out and painted
        w->dismiss();
        QApplication::processEvents();
    }
}

// The floor: an empty tool window of the same size, shown and hidden.
void BM_EmptyWindow(benchmark::State& state, Editor* editor)
{
    Editor& e = *editor;
    if (!e.ok) {
        state.SkipWithError("no corpus map");
        return;
    }
    const int which = static_cast<int>(state.range(0));
    SettingsWindow* w = windowOf(e, which);
    open(e, w, which);
    const QSize size = w->size();
    w->dismiss();
    QWidget empty(e.window.get(), Qt::Tool);
    empty.resize(size);
    state.SetLabel(kNames[which]);
    for (auto _ : state) {
        empty.show();
        QApplication::processEvents();
        empty.hide();
        QApplication::processEvents();
    }
}

// The second floor: the same window, filled once, shown and painted again
// without filling it: what the filling from the map and the type database
// adds is the difference to BM_OpenWindow.
void BM_ShowFilledWindow(benchmark::State& state, Editor* editor)
{
    Editor& e = *editor;
    if (!e.ok) {
        state.SkipWithError("no corpus map");
        return;
    }
    const int which = static_cast<int>(state.range(0));
    SettingsWindow* w = windowOf(e, which);
    open(e, w, which);
    w->dismiss();
    state.SetLabel(kNames[which]);
    for (auto _ : state) {
        w->show();
        QApplication::processEvents();
        w->hide();
        QApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // One main window with the map open serves every benchmark of the run.
    Editor editor;
    benchmark::RegisterBenchmark("BM_OpenWindow", BM_OpenWindow, &editor)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_EmptyWindow", BM_EmptyWindow, &editor)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ShowFilledWindow", BM_ShowFilledWindow, &editor)
        ->DenseRange(0, 5)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
