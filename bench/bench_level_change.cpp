// The frames of a whole game session around its largest levels, as the player meets them:
//  - BM_StartAtLevel: the session starts at the level; from its first frame until the level
//    is active (the current level is made and activated in the frame it arrives);
//  - BM_ChangeLevel: from the level before it, the panel's next-level request, then frames
//    until every load and unload asked for has landed and the level is on its title: the
//    preloaded level activated, the old one unloaded, the one after it loaded behind.
// Lockstep is the headless program (each load lands in the frame after it was asked for);
// async is the window's (the file parsed on a worker, frames every 1/60 s). Counters: the
// longest frame (budget 16.7 ms), the main thread's work over the frames measured, the time
// to active.
#include "app/common/GameSession.h"
#include "game/progress/SceneLoadingController.h"
#include "platform/loading/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Frames {
    bool lockstep = true;
    double main = 0, longest = 0;
    int count = 0;

    // One frame of the session, then `control` as a button of that frame would run it;
    // async frames take their 1/60 s slot.
    void Step(GameSession& session, const std::function<void()>& control = {}) {
        const auto t0 = Clock::now();
        session.Frame(1.f / 60);
        if (control) {
            World::Scope scope(session.world());
            control();
        }
        const double f = std::chrono::duration<double>(Clock::now() - t0).count();
        main += f;
        longest = std::max(longest, f);
        ++count;
        if (!lockstep)
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
    }
};

ProgramOptions Options(int level, const fs::path& data) {
    ProgramOptions o;
    o.headless = true;
    o.startLevel = level;
    o.seed = 1;
    o.dataDir = data.string();
    o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
    return o;
}

bool Active(World& world, int level) {
    Scene* s = world.GetActiveScene();
    return s && s->buildIndex() == level;
}

fs::path DataDir() {
    return fs::temp_directory_path() / ("sawfly-bench-change-" + std::to_string(getpid()));
}

void Report(benchmark::State& state, const Frames& f, double toActive) {
    const double n = double(state.iterations());
    state.counters["longest_frame_ms"] = f.longest * 1e3;
    state.counters["main_thread_ms"] = f.main / n * 1e3;
    state.counters["frames"] = f.count / n;
    state.counters["to_active_ms"] = toActive / n * 1e3;
    state.SetLabel(f.lockstep ? "lockstep" : "async");
}

void BM_StartAtLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Log::SetQuiet(true);
    const fs::path data = DataDir();
    Frames frames;
    frames.lockstep = state.range(1) != 0;
    double toActive = 0;
    for (auto _ : state) {
        fs::remove_all(data);
        GameSession session(Options(level, data));
        if (!session.Start())
            return state.SkipWithError(session.error().c_str());
        session.world().GetSystem<SceneManager>()->lockstep = frames.lockstep;
        const auto begin = Clock::now();
        while (!Active(session.world(), level) && frames.count < 100000)
            frames.Step(session);
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        toActive += seconds;
        state.SetIterationTime(seconds);
    }
    fs::remove_all(data);
    Report(state, frames, toActive);
}
BENCHMARK(BM_StartAtLevel)
    ->ArgNames({"level", "lockstep"})
    ->ArgsProduct({{12}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_ChangeLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Log::SetQuiet(true);
    const fs::path data = DataDir();
    Frames frames;
    frames.lockstep = state.range(1) != 0;
    double toActive = 0;
    for (auto _ : state) {
        fs::remove_all(data);
        GameSession session(Options(level - 1, data));
        if (!session.Start())
            return state.SkipWithError(session.error().c_str());
        World& world = session.world();
        auto& scenes = *world.GetSystem<SceneManager>();
        scenes.lockstep = frames.lockstep;
        // Until the level before is active and the level is preloaded behind it.
        Frames setup{frames.lockstep};
        auto* loader = [&] {
            World::Scope scope(world);
            return SceneLoadingController::Instance();
        }();
        // The level after it is asked for at the change, as in a run from the first level.
        loader->scenesLimitInMemeory = 2;
        while ((scenes.operationsInFlight() > 0 || !Active(world, level - 1) || loader->Levels.empty()) &&
               setup.count < 100000)
            setup.Step(session);
        const auto begin = Clock::now();
        bool active = false;
        for (int settle = 0, frame = 0; settle < 3; ++frame) {
            if (frame == 0)
                frames.Step(session, [&] { loader->LoadNextLevel(0); });
            else
                frames.Step(session);
            if (!active && Active(world, level)) {
                active = true;
                toActive += std::chrono::duration<double>(Clock::now() - begin).count();
            }
            settle = scenes.operationsInFlight() == 0 ? settle + 1 : 0;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
    }
    fs::remove_all(data);
    Report(state, frames, toActive);
}
BENCHMARK(BM_ChangeLevel)
    ->ArgNames({"level", "lockstep"})
    ->ArgsProduct({{11, 12}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
