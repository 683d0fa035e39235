// The endings, headless, played by the autoplayer: the close-up of level 1 (the jelly rain
// until the energy runs out) and the boss fight of level 3, each from the finish line to the
// level's end: game time over wall time (budget: at least 300), and the game logic of a
// frame of the boss fight: median and 99th percentile (budget p99 0.5 ms).
#include "app/common/GameSession.h"
#include "app/common/RunStats.h"
#include "game/core/GameController.h"
#include "game/progress/SceneLoadingController.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Ending {
    double game = 0, wall = 0;
    bool reached = false, ended = false;
    std::vector<double> frameMs;
};

// Plays on until the level numbered `level` crosses its finish line, then times its ending.
Ending PlayEnding(int level) {
    fs::path data = fs::temp_directory_path() / ("sawfly-bench-ending-" + std::to_string(getpid()));
    fs::remove_all(data);
    Input::Reset();
    ProgramOptions o;
    o.headless = true;
    o.autoplay = true;
    o.seed = 1;
    o.dataDir = data.string();
    o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
    Ending e;
    {
        GameSession session(o);
        if (!session.Start())
            return e;
        World& w = session.world();
        auto inEnding = [&] {
            auto* gc = GameController::Peek();
            return gc && CurrentLevel(w) == level && gc->_GamePhase == GamePhase::END_GAME &&
                   gc->currentGameState == GameState::PLAYING;
        };
        for (int i = 0; i < 60 * 60 * 10 && !inEnding(); ++i)
            session.Frame(1.f / 60);
        e.reached = inEnding();
        double startedAt = w.time().time;
        auto begin = Clock::now();
        for (int i = 0; i < 60 * 120 && inEnding(); ++i) {
            auto t = Clock::now();
            session.Frame(1.f / 60);
            e.frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
        }
        e.wall = std::chrono::duration<double>(Clock::now() - begin).count();
        e.game = w.time().time - startedAt;
        auto* gc = GameController::Peek();
        e.ended = gc && gc->currentGameState == GameState::GAMEOVER;
    }
    fs::remove_all(data);
    return e;
}

void Report(benchmark::State& state, const Ending& e) {
    state.counters["game_s"] = e.game;
    state.counters["game_over_wall"] = e.wall > 0 ? e.game / e.wall : 0;
    state.counters["ended"] = e.ended;
    if (e.frameMs.empty())
        return;
    std::vector<double> ms = e.frameMs;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
}

void BM_CloseUpEndingOfLevelOne(benchmark::State& state) {
    Log::SetQuiet(true);
    Ending e;
    for (auto _ : state)
        e = PlayEnding(1);
    if (!e.reached)
        return state.SkipWithError("level 1 never reached its finish line");
    Report(state, e);
}
BENCHMARK(BM_CloseUpEndingOfLevelOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_BossFightOfLevelThree(benchmark::State& state) {
    Log::SetQuiet(true);
    Ending e;
    for (auto _ : state)
        e = PlayEnding(3);
    if (!e.reached)
        return state.SkipWithError("the autoplayer never reached level 3's boss");
    Report(state, e);
}
BENCHMARK(BM_BossFightOfLevelThree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
