// Engine overhead of one frame over many objects with a frame update, and one saved-progress write.
#include "game/progress/DataManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace sawfly;

namespace {

// Does about the least an update can, one increment, so a frame over many of these is nearly all
// the engine's own cost of reaching them.
struct Ticker : Component {
    SAWFLY_COMPONENT(Ticker)
  public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

void BM_FrameOverObjectsWithUpdates(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        world.CreateGameObject("o")->AddComponent<Ticker>();
    // A first frame outside the timed loop takes the start-up work of the new objects and leaves
    // the steady frames to be measured.
    world.Step(1.f / 60);
    for (auto _ : state)
        world.Step(1.f / 60);
    state.counters["objects"] = n;
}
BENCHMARK(BM_FrameOverObjectsWithUpdates)->Arg(1000)->Unit(benchmark::kMicrosecond);

struct Idle : Component {
    SAWFLY_COMPONENT(Idle)
};

// 1,000 objects of which 100 have a frame update: what the frame costs for the other 900.
void BM_FrameOver1000Objects100Updating(benchmark::State& state) {
    World world;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = world.CreateGameObject("o");
        if (i % 10 == 0)
            tickers.push_back(go->AddComponent<Ticker>());
        else
            go->AddComponent<Idle>();
    }
    world.Step(1.f / 60);
    for (auto _ : state)
        world.Step(1.f / 60);
    // Counts 100 updates a frame; the rate flag divides by the time and the invert flag turns that
    // over, giving seconds per update. A frame of 50 microseconds shows as 0.5 microseconds.
    state.counters["per_updating_component"] = benchmark::Counter(
        double(state.iterations()) * 100, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOver1000Objects100Updating)->Unit(benchmark::kMicrosecond);

void BM_SaveData(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("sawfly-bench-save-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    Preferences::SetCurrent(PreferenceStore::Open(dir / "prefs.db"));
    {
        // The inner scope ends the world, and the DataManager in it, while the store is still
        // current; only then is the store let go and its directory removed.
        World world;
        auto* dm = world.CreateGameObject("DataManager")->AddComponent<DataManager>();
        for (auto _ : state) {
            // The score changes before each save, so no save repeats the data of the one before.
            dm->data.TotalScore += 1;
            dm->SaveData();
        }
    }
    Preferences::SetCurrent(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
