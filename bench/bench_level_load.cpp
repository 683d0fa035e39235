// Loading one authored level scene from its file until its activation unit reports, with
// the loader's own start-up load of level one finished and unloaded first. Each level in
// lockstep (the frame waits for the parse) and async (the parse runs on a worker while
// frames go on), side by side.
#include "content/Content.h"
#include "game/GameComponents.h"
#include "game/progress/SceneLoadingController.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/loading/BuildSettings.h"
#include "platform/loading/PlatformComponents.h"
#include "platform/loading/SceneManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace sawfly;

namespace {

void LoadLevel(benchmark::State& state, int level, bool lockstep) {
    Log::SetQuiet(true);
    RegisterPlatformComponents();
    RegisterGameComponents();
    RegisterContent();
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
    ->UseRealTime();

BENCHMARK(BM_LoadAuthoredLevel)
    ->ArgNames({"level", "lockstep"})
    ->ArgsProduct({{1, 3}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
