// The run, headless: level 1 played by the autoplayer from the title swipe to the finish,
// game time against wall time (budget: at least 300), and the peak resident memory of the
// program playing a headless level (budget: 64 MB).
#include "app/common/GameSession.h"
#include "game/core/GameController.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

ProgramOptions Headless(const fs::path& data) {
    ProgramOptions o;
    o.headless = true;
    o.autoplay = true;
    o.seed = 1;
    o.dataDir = data.string();
    o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
    return o;
}

// The level has been played out: past the finish line, or over.
bool Finished(const GameController* gc) {
    return gc && (gc->_GamePhase == GamePhase::END_GAME || gc->currentGameState == GameState::GAMEOVER);
}

void BM_AutoplayLevelOne(benchmark::State& state) {
    Log::SetQuiet(true);
    fs::path data = fs::temp_directory_path() / ("sawfly-bench-run-" + std::to_string(getpid()));
    double game = 0, wall = 0;
    int finished = 0, runs = 0;
    for (auto _ : state) {
        fs::remove_all(data);
        GameSession session(Headless(data));
        if (!session.Start())
            return state.SkipWithError(session.error().c_str());
        // The clock runs from the title swipe to the finish; loading and the title wait
        // are not play.
        double startedAt = -1;
        auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < 60 * 600 && !Finished(GameController::Peek()); ++i) {
            session.Frame(1.f / 60);
            auto* gc = GameController::Peek();
            if (startedAt < 0 && gc && gc->currentGameState == GameState::PLAYING) {
                startedAt = session.world().time().time;
                begin = std::chrono::steady_clock::now();
            }
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        game += startedAt < 0 ? 0 : session.world().time().time - startedAt;
        finished += Finished(GameController::Peek());
        ++runs;
    }
    fs::remove_all(data);
    state.counters["game_s"] = game / runs;
    state.counters["game_over_wall"] = wall > 0 ? game / wall : 0;
    state.counters["finished"] = double(finished) / runs;
}
BENCHMARK(BM_AutoplayLevelOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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

constexpr const char* kPeakFlag = "--peak-rss-of";

void BM_HeadlessLevelPeakMemory(benchmark::State& state) {
    fs::path data = fs::temp_directory_path() / ("sawfly-bench-rss-" + std::to_string(getpid()));
    std::string self = fs::canonical("/proc/self/exe").string();
    std::string sawfly = SawflyBinary();
    std::string content = std::string(SAWFLY_SOURCE_DIR) + "/content";
    std::string out =
        (fs::temp_directory_path() / ("sawfly-bench-rss-" + std::to_string(getpid()) + ".txt")).string();
    long peakKb = 0;
    for (auto _ : state) {
        fs::remove_all(data);
        // Level 1 from the title swipe through its ending and panel (the next levels wait
        // preloaded, as in play).
        std::string command = "'" + self + "' " + kPeakFlag + " '" + sawfly +
                              "' --headless --autoplay --levels 1 --seed 1 --data-dir '" + data.string() +
                              "' --content '" + content + "' > '" + out + "'";
        if (std::system(command.c_str()) != 0)
            return state.SkipWithError(("sawfly failed: " + sawfly).c_str());
        std::ifstream in(out);
        long kb = -1;
        in >> kb;
        if (kb <= 0)
            return state.SkipWithError("no peak memory figure");
        peakKb = std::max(peakKb, kb);
    }
    fs::remove_all(data);
    fs::remove(out);
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
}
BENCHMARK(BM_HeadlessLevelPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
