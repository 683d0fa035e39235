// The endings, headless. Each starts at the first level of its ending in the content (the
// saved level is set to it), so new or reordered levels keep it measuring what it names.
//
// - A whole ending played by the autoplayer, from the finish line to the level's end, for
//   the close-up and for the boss: game time over wall time (budget: at least 300), with the
//   median and the 99th percentile of a frame.
// - A frame of the boss fight with the jelly rain at its peak: the fight runs without
//   slashes (the boss stands) while the drone is kept alive, until the rain has filled up;
//   then 10 s of frames are timed: median and 99th percentile of the game logic (budget p99
//   0.5 ms), with the jellies in the air.
#include "app/common/GameSession.h"
#include "app/common/RunStats.h"
#include "game/actors/ScoreMultiplier.h"
#include "game/core/GameController.h"
#include "game/player/PlayerScript.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

#include "support/EndingLevels.h"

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

struct Timed {
    double game = 0, wall = 0;
    bool reached = false, ended = false;
    std::vector<double> frameMs;
    size_t jellies = 0; // in the air while timed, at most
};

// A session on level `level`, played by the autoplayer or by nobody.
struct Session {
    fs::path data = fs::temp_directory_path() / ("sawfly-bench-ending-" + std::to_string(getpid()));
    std::unique_ptr<GameSession> session;

    Session(int level, bool autoplay) {
        fs::remove_all(data);
        test::SaveProgressAt(data, level);
        ProgramOptions o;
        o.headless = true;
        o.autoplay = autoplay;
        o.seed = 1;
        o.dataDir = data.string();
        o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
        session = std::make_unique<GameSession>(o);
        if (!session->Start())
            session.reset();
    }
    ~Session() {
        session.reset();
        fs::remove_all(data);
    }
    World& world() { return session->world(); }
    void Frame() { session->Frame(1.f / 60); }
};

// Times frames while `go` holds, at most `limit` of them; `wall` is their time summed.
template <class F> void TimeFrames(Session& s, Timed& t, int limit, F go) {
    const double startedAt = s.world().time().time;
    for (int i = 0; i < limit && go(); ++i) {
        const auto at = Clock::now();
        s.Frame();
        t.frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - at).count());
    }
    // The frames' own time: what the bench does between them is not the game's.
    for (double ms : t.frameMs)
        t.wall += ms / 1000;
    t.game = s.world().time().time - startedAt;
}

// The autoplayer plays `level` to its finish line, then its ending is timed to the end.
Timed WholeEnding(int level) {
    Timed t;
    Session s(level, true);
    if (!s.session)
        return t;
    for (int i = 0; i < 60 * 60 * 5 && !test::InEnding(); ++i)
        s.Frame();
    t.reached = test::InEnding();
    if (!t.reached)
        return t;
    TimeFrames(s, t, 60 * 120, test::InEnding);
    auto* gc = GameController::Peek();
    t.ended = gc && gc->currentGameState == GameState::GAMEOVER;
    return t;
}

// Falling jellies: copies of the jelly template at the top of the scene.
size_t Jellies(World& w) {
    size_t n = 0;
    for (ScoreMultiplier* m : w.FindObjectsOfType<ScoreMultiplier>())
        n += m->transform().parent() == nullptr;
    return n;
}

// The boss level played by nobody: the drone flies the track on its own, kept in energy and
// lives, crosses the finish line, and the boss fights on unslashed.
Timed BossFightAtTheRainsPeak(int level) {
    Timed t;
    Session s(level, false);
    if (!s.session)
        return t;
    auto keepAlive = [&] {
        if (auto* ps = s.world().FindObjectOfType<PlayerScript>()) {
            ps->Energy = ps->ENERGY_MAXIMUM;
            ps->Lives = std::max(ps->Lives, 3);
        }
    };
    auto* gc = GameController::Instance();
    for (int i = 0;
         i < 120 && (gc->currentGameState != GameState::PAUSE || !s.world().FindObjectOfType<PlayerScript>());
         ++i)
        s.Frame();
    for (int i = 0; i < 120; ++i)
        s.Frame(); // the level's scene settles behind its title
    gc->StartTheGame(nullptr);
    for (int i = 0; i < 60 * 60 * 5 && !test::InEnding(); ++i) {
        keepAlive();
        s.Frame();
    }
    t.reached = test::InEnding();
    if (!t.reached)
        return t;
    // The rise, then the longest fall of a jelly: the rain is at its fullest from then on.
    for (int i = 0; i < 60 * 28 && test::InEnding(); ++i) {
        keepAlive();
        s.Frame();
    }
    TimeFrames(s, t, 600, [&] {
        keepAlive();
        t.jellies = std::max(t.jellies, Jellies(s.world()));
        return test::InEnding();
    });
    t.ended = t.frameMs.size() == 600;
    return t;
}

void Report(benchmark::State& state, const Timed& t) {
    state.counters["game_s"] = t.game;
    state.counters["game_over_wall"] = t.wall > 0 ? t.game / t.wall : 0;
    if (t.frameMs.empty())
        return;
    std::vector<double> ms = t.frameMs;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
}

void BM_CloseUpEnding(benchmark::State& state) {
    Log::SetQuiet(true);
    const int level = test::FirstLevelWith(EndingType::INTERACTIVE_CLOSE_UP);
    Timed t;
    for (auto _ : state)
        t = WholeEnding(level);
    if (!t.reached)
        return state.SkipWithError("the close-up level never reached its finish line");
    state.counters["level"] = level;
    state.counters["ended"] = t.ended;
    Report(state, t);
}
BENCHMARK(BM_CloseUpEnding)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_BossEnding(benchmark::State& state) {
    Log::SetQuiet(true);
    const int level = test::FirstLevelWith(EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE);
    Timed t;
    for (auto _ : state)
        t = WholeEnding(level);
    if (!t.reached)
        return state.SkipWithError("the boss level never reached its finish line");
    state.counters["level"] = level;
    state.counters["ended"] = t.ended;
    Report(state, t);
}
BENCHMARK(BM_BossEnding)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_BossFightFrameAtTheRainsPeak(benchmark::State& state) {
    Log::SetQuiet(true);
    const int level = test::FirstLevelWith(EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE);
    Timed t;
    for (auto _ : state)
        t = BossFightAtTheRainsPeak(level);
    if (!t.reached || !t.ended)
        return state.SkipWithError("the boss fight did not last to the rain's peak");
    state.counters["level"] = level;
    state.counters["jellies"] = static_cast<double>(t.jellies);
    Report(state, t);
}
BENCHMARK(BM_BossFightFrameAtTheRainsPeak)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
