// Opening the settings and property windows on the largest corpus map
// (every list filled from the type database and the map, the controls set,
// the window shown and hidden again), each beside an empty tool window of
// the same size shown and hidden in the same way, alternating in the same
// iterations: the floor a window cannot go below. A show ends when the
// window has been painted, so under a real window system (QT_QPA_PLATFORM
// =xcb with a window manager) it includes mapping the window. Offscreen
// unless QT_QPA_PLATFORM says otherwise; in the run folder.
//
// BM_FirstOpen: the window made, filled and shown, as the first open of a
// run does (a fresh set of windows each iteration), beside a fresh empty
// window. BM_Open: a later open of the window made before. BM_ShowFilled:
// the window shown again without filling it. Counter `x_empty`: the
// window's median time over the empty window's median.
#include "ui/Resources.h"
#include "document/Document.h"
#include "document/Map.h"
#include "platform/QtShell.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "ui/Commands.h"
#include "ui/MainWindow.h"
#include "ui/windows/SettingsWindows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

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
        window->show();
        window->openFile(QUIB_CORPUS_DIR "/fs_cityscap.map");
        ok = !window->document().isUntitled();
    }
};

// Hears the first paint of a window after it was armed, and waits for a
// window system to map and unmap it.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* w) : w_(w) { w->installEventFilter(this); }
    ~PaintWatch() override
    {
        if (w_)
            w_->removeEventFilter(this);
    }
    void arm() { painted_ = false; }
    // Processes events until the window was painted.
    void waitPainted()
    {
        waitFor([this] { return painted_; });
    }
    // Processes events until the window system has taken the window away.
    void waitHidden()
    {
        waitFor([this] { return !w_ || !w_->windowHandle() || !w_->windowHandle()->isExposed(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == w_ && event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    // A second at most: a window system that never answers ends the wait.
    static void waitFor(const std::function<bool()>& done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::AllEvents);
    }

    QPointer<QWidget> w_;
    bool painted_ = false;
};

const char* const kNames[] = {"General settings",   "Lighting",           "Building properties", "Unit properties",
                              "Infantry properies", "Terrain properties", "New map"};
constexpr int kCases = 7;

// The window a case opens, of `windows`: a menu window, or a property window.
SettingsWindow* windowOf(SettingsWindows& windows, int which)
{
    switch (which) {
    case 0: return windows.forCommand(cmdGeneralSettings);
    case 1: return windows.forCommand(cmdLighting);
    case 6: return windows.forCommand(cmdNew);
    default: break;
    }
    const RecordKind kinds[] = {RecordKind::Structure, RecordKind::Unit, RecordKind::Infantry, RecordKind::Terrain};
    return windows.propertyWindow(kinds[which - 2]);
}

// Opens the window as its menu command or a popup's "Properties" does: a
// property window on the first object of its kind.
void open(const Map& map, SettingsWindow* w, int which)
{
    if (which < 2 || which == 6) {
        w->open();
        return;
    }
    auto* r = static_cast<RecordWindow*>(w);
    for (int slot = 0; slot < 16384; ++slot)
        if (fields_exists(map, r->kind(), slot)) {
            r->openFor(slot);
            return;
        }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double secondsOf(const std::function<void()>& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Shows a window (by `show`) until it is painted, then hides it (by
// `hide`) until the window system has taken it away.
void showPaintedHide(PaintWatch& watch, const std::function<void()>& show, const std::function<void()>& hide)
{
    watch.arm();
    show();
    watch.waitPainted();
    hide();
    watch.waitHidden();
}

// The iteration's time is the window's; x_empty the ratio of medians.
void report(benchmark::State& state, const std::vector<double>& window, const std::vector<double>& floor)
{
    state.counters["floor_us"] = 1e6 * median(floor);
    state.counters["x_empty"] = median(window) / median(floor);
}

enum class Mode : std::uint8_t { FirstOpen, Open, ShowFilled };

void BM_Window(benchmark::State& state, Editor* editor, Mode mode)
{
    Editor& e = *editor;
    if (!e.ok) {
        state.SkipWithError("no corpus map");
        return;
    }
    const int which = static_cast<int>(state.range(0));
    state.SetLabel(kNames[which]);
    const Map& map = e.window->document().map();
    QWidget* owner = e.window.get();
    SettingsWindow* w = windowOf(e.window->settingsWindows(), which);
    open(map, w, which);
    QApplication::processEvents();
    const QSize size = w->size();
    w->dismiss();
    QApplication::processEvents();
    PaintWatch watch(w);
    QWidget empty(owner, Qt::Tool);
    empty.resize(size);
    PaintWatch emptyWatch(&empty);
    std::vector<double> times, floor;
    for (auto _ : state) {
        double t = 0, f = 0;
        switch (mode) {
        case Mode::FirstOpen:
            t = secondsOf([&] {
                SettingsWindows fresh(e.window->editor(), e.types, {}, owner);
                SettingsWindow* made = windowOf(fresh, which);
                PaintWatch madeWatch(made);
                showPaintedHide(madeWatch, [&] { open(map, made, which); }, [&] { made->dismiss(); });
            });
            f = secondsOf([&] {
                QWidget fresh(owner, Qt::Tool);
                fresh.resize(size);
                PaintWatch freshWatch(&fresh);
                showPaintedHide(freshWatch, [&] { fresh.show(); }, [&] { fresh.hide(); });
            });
            break;
        case Mode::Open:
            t = secondsOf([&] { showPaintedHide(watch, [&] { open(map, w, which); }, [&] { w->dismiss(); }); });
            f = secondsOf([&] { showPaintedHide(emptyWatch, [&] { empty.show(); }, [&] { empty.hide(); }); });
            break;
        case Mode::ShowFilled:
            t = secondsOf([&] { showPaintedHide(watch, [&] { w->show(); }, [&] { w->hide(); }); });
            f = secondsOf([&] { showPaintedHide(emptyWatch, [&] { empty.show(); }, [&] { empty.hide(); }); });
            break;
        }
        state.SetIterationTime(t);
        times.push_back(t);
        floor.push_back(f);
    }
    report(state, times, floor);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // One main window with the map open serves every benchmark of the run.
    Editor editor;
    const std::pair<const char*, Mode> modes[] = {
        {"BM_FirstOpen", Mode::FirstOpen}, {"BM_Open", Mode::Open}, {"BM_ShowFilled", Mode::ShowFilled}};
    for (const auto& [name, mode] : modes)
        benchmark::RegisterBenchmark(name, BM_Window, &editor, mode)
            ->DenseRange(0, kCases - 1)
            ->UseManualTime()
            ->Iterations(40) // as many under a window system, where a show takes milliseconds
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
