// Start-up from exec to first paint, as whole processes under the offscreen
// platform: the editor in its run folder, with no map and with the largest
// corpus map (it quits after the first paint of its map view, told so by
// QUIB_EXIT_AFTER_FIRST_PAINT), beside the floor of an empty maximised
// QMainWindow with a menu bar quitting after its first paint. Each case
// reports its time as a ratio to the floor measured in the same run, by
// wall clock and by CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The largest map of the corpus.
std::string largestMap()
{
    fs::path best;
    std::uintmax_t bestSize = 0;
    for (const auto& e : fs::directory_iterator(QUIB_CORPUS_DIR)) {
        if (!e.is_regular_file())
            continue;
        const std::string ext = e.path().extension().string();
        if ((ext == ".map" || ext == ".mpr") && e.file_size() > bestSize) {
            bestSize = e.file_size();
            best = e.path();
        }
    }
    if (best.empty())
        std::abort();
    return best.string();
}

// What one run took: wall-clock seconds from exec to exit, and the CPU
// seconds of the process (user and system, all its threads).
struct RunTime {
    double wall = 0, cpu = 0;
};

// Runs `args` to its end; aborts when it fails.
RunTime runToEnd(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The offscreen platform's warnings go to /dev/null.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        std::abort();
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The floor and the measured program alternate, so both see the same load.
// The iteration's time is the measured one; `ratio` is the median of its
// wall-clock times over the floor's median (medians, as on a shared
// machine one run now and then waits for a processor), `cpu_ratio` the
// same of their CPU times.
void measureAgainstFloor(benchmark::State& state, const std::vector<std::string>& args)
{
    const std::vector<std::string> floor = {QUIB_FLOOR};
    runToEnd(floor); // warms the file cache and the fonts for both
    runToEnd(args);
    std::vector<double> floorWall, floorCpu, wall, cpu;
    for (auto _ : state) {
        const RunTime f = runToEnd(floor);
        const RunTime t = runToEnd(args);
        floorWall.push_back(f.wall);
        floorCpu.push_back(f.cpu);
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
        state.SetIterationTime(t.wall);
    }
    state.counters["floor_ms"] = 1000 * median(floorWall);
    state.counters["ratio"] = median(wall) / median(floorWall);
    state.counters["cpu_ratio"] = median(cpu) / median(floorCpu);
}

void BM_FirstPaintEmptyWindow(benchmark::State& state) { measureAgainstFloor(state, {QUIB_FLOOR}); }
void BM_FirstPaintNoMap(benchmark::State& state) { measureAgainstFloor(state, {QUIB_EDITOR}); }
void BM_FirstPaintLargestMap(benchmark::State& state) { measureAgainstFloor(state, {QUIB_EDITOR, largestMap()}); }

BENCHMARK(BM_FirstPaintEmptyWindow)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintNoMap)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintLargestMap)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The editor starts in its run folder, finds no recovery files in an
    // empty data folder (the runtime folder too), and both programs draw
    // offscreen.
    fs::current_path(QUIB_RUN_DIR);
    char pattern[] = "/tmp/quib-firstpaint-XXXXXX";
    if (!::mkdtemp(pattern))
        std::abort();
    ::setenv("XDG_DATA_HOME", pattern, 1);
    ::setenv("XDG_RUNTIME_DIR", pattern, 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("QUIB_EXIT_AFTER_FIRST_PAINT", "1", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
    return 0;
}
