// Loading one authored level scene from its file until its activation unit reports, with
// the loader's own start-up load of level one finished and unloaded first. Each level in
// lockstep (the frame waits for the parse) and async (the parse runs on a worker while
// frames go on), side by side.
#include "content/Content.h"
#include "game/GameComponents.h"
#include "game/progress/SceneLoadingController.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/io/SceneManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>

using namespace sawfly;

namespace {

void BM_LoadAuthoredLevel(benchmark::State& state) {
    Log::SetQuiet(true);
    RegisterPlatformComponents();
    RegisterGameComponents();
    RegisterContent();
    const int level = static_cast<int>(state.range(0));
    const bool lockstep = state.range(1) != 0;
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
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
            state.ResumeTiming();
            auto op = scenes.LoadSceneAsync(level, LoadSceneMode::Additive);
            while (loader->Levels.empty()) {
                world.Step(1.f / 60);
                ++frames;
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetLabel(lockstep ? "lockstep" : "async");
    state.counters["frames"] = benchmark::Counter(frames / double(state.iterations()));
}
BENCHMARK(BM_LoadAuthoredLevel)
    ->ArgNames({"level", "lockstep"})
    ->ArgsProduct({{1, 3}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
