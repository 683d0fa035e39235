// Loading one authored level scene from its file until its activation unit reports.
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
    for (auto _ : state) {
        state.PauseTiming();
        Preferences::SetCurrent(PreferenceStore::OpenInMemory());
        {
            World world;
            SceneManager scenes(world, std::string(SAWFLY_SOURCE_DIR) + "/content");
            scenes.ReadBuildSettings();
            auto* loader = world.CreateGameObject("SceneLoadingController")->AddComponent<SceneLoadingController>();
            loader->scenesLimitInMemeory = 0; // nothing loads by itself
            world.Step(1.f / 60);
            loader->CurrentActiveLevel = -1; // the level queues when it reports
            state.ResumeTiming();
            auto op = scenes.LoadSceneAsync(level, LoadSceneMode::Additive);
            while (loader->Levels.empty()) world.Step(1.f / 60);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAuthoredLevel)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
