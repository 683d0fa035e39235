// Whole levels, headless: levels 1, 6 and 12 played by the autoplayer from the title, through
// the run, the ending and the panel, to the next level's title.
//  - BM_WholeLevel: in this process, the session started and played; game time over wall
//    time for everything (budget: 250x level 1, 300x level 12) and for the frames alone
//    (budget: 500x), and the longest frame (headless, a scene is parsed inside the frame
//    after it was asked for, so this is the worst case of a level change).
//  - BM_WholeLevelProcess: the sawfly program itself, start-up included.
//  - BM_HeadlessPeakMemory: the peak resident memory of the program over every level, and
//    the level that peaks (budget: 64 MB).
#include "app/common/GameSession.h"
#include "game/core/GameController.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string Content() {
    return std::string(SAWFLY_SOURCE_DIR) + "/content";
}

void BM_WholeLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Log::SetQuiet(true);
    fs::path data = fs::temp_directory_path() / ("sawfly-bench-run-" + std::to_string(getpid()));
    double game = 0, wall = 0, frames = 0, longest = 0;
    int won = 0, runs = 0;
    for (auto _ : state) {
        fs::remove_all(data);
        ProgramOptions o;
        o.headless = true; // lockstep: each scene is parsed inside the frame after it was asked for
        o.autoplay = true;
        o.levels = 1;
        o.startLevel = level;
        o.seed = 1;
        o.dataDir = data.string();
        o.contentDir = Content();
        const auto begin = Clock::now();
        GameSession session(o);
        if (!session.Start())
            return state.SkipWithError(session.error().c_str());
        bool left = false;
        int after = 0; // frames since the panel was left
        for (int i = 0; i < 60 * 60 * 10; ++i) {
            const auto t0 = Clock::now();
            session.Frame(1.f / 60);
            const double f = Seconds(t0);
            frames += f;
            longest = std::max(longest, f);
            auto* gc = GameController::Peek();
            left = left || session.Finished();
            // Past the panel: the next level's title (after the last level, what follows it).
            if (left && ((gc && gc->currentGameState == GameState::PAUSE) || ++after > 300))
                break;
        }
        wall += Seconds(begin);
        game += session.world().time().time;
        won += !session.stats().results().empty() && session.stats().results().front().won;
        ++runs;
    }
    fs::remove_all(data);
    state.counters["game_s"] = game / runs;
    state.counters["game_over_wall"] = game / wall;
    state.counters["game_over_frames"] = game / frames;
    state.counters["longest_frame_ms"] = longest * 1e3;
    state.counters["won"] = double(won) / runs;
}
BENCHMARK(BM_WholeLevel)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(6)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

constexpr const char* kPeakFlag = "--peak-rss-of";

// The sawfly program next to this benchmark, as built.
std::string SawflyBinary() {
    return (fs::canonical("/proc/self/exe").parent_path().parent_path() / "sawfly").string();
}

// Runs `argv` and returns its peak resident set in kB, or -1. A forked child starts with
// the high-water mark of its parent, so this runs in a fresh, small copy of this program
// (see main), which forks the command and reads its figure from wait4.
long PeakKbOf(char** argv) {
    pid_t child = fork();
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout))
            _exit(126);
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// The sawfly program playing `level` headless from a fresh data folder; false when it failed.
bool PlayLevel(int level, const fs::path& data, const std::string& dump, const char* wrapper = nullptr,
               const std::string& out = "/dev/null") {
    fs::remove_all(data);
    std::string command = (wrapper ? std::string(wrapper) + " " : std::string()) + "'" + SawflyBinary() +
                          "' --headless --autoplay --levels 1 --level " + std::to_string(level) +
                          " --seed 1 --data-dir '" + data.string() + "' --content '" + Content() + "'" +
                          (dump.empty() ? "" : " --dump-state '" + dump + "'") + " > '" + out +
                          "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

void BM_WholeLevelProcess(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    fs::path data = fs::temp_directory_path() / ("sawfly-bench-proc-" + std::to_string(getpid()));
    const std::string dump = data.string() + ".json";
    double game = 0, wall = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        if (!PlayLevel(level, data, dump))
            return state.SkipWithError("sawfly failed");
        wall += Seconds(begin);
        std::ifstream in(dump);
        game += nlohmann::json::parse(in, nullptr, false).value("seconds", 0.0);
    }
    fs::remove_all(data);
    fs::remove(dump);
    state.counters["game_over_wall"] = game / wall;
}
BENCHMARK(BM_WholeLevelProcess)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(6)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_HeadlessPeakMemory(benchmark::State& state) {
    fs::path data = fs::temp_directory_path() / ("sawfly-bench-rss-" + std::to_string(getpid()));
    const std::string self = "'" + fs::canonical("/proc/self/exe").string() + "' " + kPeakFlag;
    const std::string out =
        (fs::temp_directory_path() / ("sawfly-bench-rss-" + std::to_string(getpid()) + ".txt")).string();
    long peakKb = 0;
    int peakLevel = 0;
    for (auto _ : state)
        for (int level = 1; level <= 12; ++level) {
            if (!PlayLevel(level, data, "", self.c_str(), out))
                return state.SkipWithError("sawfly failed");
            std::ifstream in(out);
            long kb = -1;
            in >> kb;
            if (kb <= 0)
                return state.SkipWithError("no peak memory figure");
            if (kb > peakKb)
                peakKb = kb, peakLevel = level;
        }
    fs::remove_all(data);
    fs::remove(out);
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
    state.counters["peak_level"] = peakLevel;
}
BENCHMARK(BM_HeadlessPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == kPeakFlag) {
        if (!freopen("/dev/null", "w", stderr))
            return 1;
        long kb = PeakKbOf(argv + 2);
        std::printf("%ld\n", kb);
        return kb > 0 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
