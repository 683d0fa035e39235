// Loading one authored level scene from its file until its activation unit reports, with
// the loader's own start-up load of level one finished and unloaded first. Each level in
// lockstep (the frame waits for the parse) and async (the parse runs on a worker while
// frames go on, one every 1/60 s as in the window), side by side. The time is from the
// request to the level being active; `main_thread_ms` is what the frames spent meanwhile
// and `longest_frame_ms` the longest of them (budgets for level 12: 20 ms to active, 8 ms
// on the main thread).
#include "content/Content.h"
#include "game/GameComponents.h"
#include "game/progress/SceneLoadingController.h"
#include "platform/io/BuildSettings.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/io/SceneManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace sawfly;

namespace {

void LoadLevel(benchmark::State& state, int level, bool lockstep) {
    Log::SetQuiet(true);
    RegisterPlatformComponents();
    RegisterGameComponents();
    RegisterContent();
    using Clock = std::chrono::steady_clock;
    double mainThread = 0, longest = 0, total = 0;
    for (auto _ : state) {
        Preferences::SetCurrent(PreferenceStore::OpenInMemory());
        {
            World world;
            auto& scenes =
                world.systems().Create<SceneManager>(world, std::string(SAWFLY_SOURCE_DIR) + "/content");
            scenes.lockstep = lockstep;
            auto* loader =
                world.CreateGameObject("SceneLoadingController")->AddComponent<SceneLoadingController>();
            loader->scenesLimitInMemeory = 0;
            // The loader's start-up load of the saved level: done and gone before the clock runs.
            while (scenes.operationsInFlight() > 0 || !world.SceneByBuildIndex(loader->CurrentActiveLevel))
                world.Step(1.f / 60);
            world.UnloadScene(world.SceneByBuildIndex(loader->CurrentActiveLevel));
            loader->Levels.clear();
            loader->CurrentActiveLevel = -1; // the level queues when it reports
            world.Step(1.f / 60);
            const auto begin = Clock::now();
            auto op = scenes.LoadSceneAsync(level, LoadSceneMode::Additive);
            while (loader->Levels.empty()) {
                const auto t0 = Clock::now();
                world.Step(1.f / 60);
                const auto t1 = Clock::now();
                const double f = std::chrono::duration<double>(t1 - t0).count();
                mainThread += f;
                longest = std::max(longest, f);
                if (!lockstep && loader->Levels.empty()) // the rest of the frame's slot
                    std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
            total += seconds;
            state.SetIterationTime(seconds);
        }
    }
    state.SetLabel(lockstep ? "lockstep" : "async");
    const double n = double(state.iterations());
    state.counters["main_thread_ms"] = mainThread / n * 1e3;
    state.counters["longest_frame_ms"] = longest * 1e3;
    state.counters["to_active_ms"] = total / n * 1e3;
}
void BM_LoadAuthoredLevel(benchmark::State& state) {
    LoadLevel(state, static_cast<int>(state.range(0)), state.range(1) != 0);
}

// The level whose scene file is the largest in the build.
int LargestLevel() {
    const std::string content = std::string(SAWFLY_SOURCE_DIR) + "/content/";
    BuildSettings build = BuildSettings::Read(content + "build.json");
    int largest = 1;
    std::uintmax_t size = 0;
    for (size_t i = 1; i < build.scenes.size(); ++i) {
        std::error_code ec;
        const std::uintmax_t s = std::filesystem::file_size(content + build.scenes[i], ec);
        if (!ec && s > size)
            size = s, largest = static_cast<int>(i);
    }
    return largest;
}

void BM_LoadLargestLevel(benchmark::State& state) {
    const int level = LargestLevel();
    LoadLevel(state, level, state.range(0) != 0);
    state.SetLabel(std::string(state.range(0) ? "lockstep" : "async") + ", level " + std::to_string(level));
}
BENCHMARK(BM_LoadLargestLevel)
    ->ArgNames({"lockstep"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

BENCHMARK(BM_LoadAuthoredLevel)
    ->ArgNames({"level", "lockstep"})
    ->ArgsProduct({{1, 12}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

BENCHMARK_MAIN();
