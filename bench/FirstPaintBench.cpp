// Start-up from exec to first paint, as whole processes under the offscreen
// platform: the editor in its run folder, with no map and with the largest
// corpus map (it quits after the first paint of its map view, told so by
// QUIB_EXIT_AFTER_FIRST_PAINT), beside the floor of an empty maximised
// QMainWindow with a menu bar quitting after its first paint. Each case
// reports its time as a ratio to the floor measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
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

// Runs `args` to its end; aborts when it fails.
void runToEnd(const std::vector<std::string>& args)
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
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        std::abort();
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
}

double secondsOf(const std::vector<std::string>& args)
{
    const auto start = std::chrono::steady_clock::now();
    runToEnd(args);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The floor and the measured program alternate, so both see the same load;
// the iteration's time is the measured one, the ratio its sum to the floor's.
void measureAgainstFloor(benchmark::State& state, const std::vector<std::string>& args)
{
    const std::vector<std::string> floor = {QUIB_FLOOR};
    runToEnd(floor); // warms the file cache and the fonts for both
    runToEnd(args);
    double floorTotal = 0, total = 0;
    for (auto _ : state) {
        floorTotal += secondsOf(floor);
        const double t = secondsOf(args);
        total += t;
        state.SetIterationTime(t);
    }
    state.counters["floor_ms"] = 1000 * floorTotal / static_cast<double>(state.iterations());
    state.counters["ratio"] = total / floorTotal;
}

void BM_FirstPaintEmptyWindow(benchmark::State& state) { measureAgainstFloor(state, {QUIB_FLOOR}); }
void BM_FirstPaintNoMap(benchmark::State& state) { measureAgainstFloor(state, {QUIB_EDITOR}); }
void BM_FirstPaintLargestMap(benchmark::State& state) { measureAgainstFloor(state, {QUIB_EDITOR, largestMap()}); }

BENCHMARK(BM_FirstPaintEmptyWindow)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintNoMap)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintLargestMap)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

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
