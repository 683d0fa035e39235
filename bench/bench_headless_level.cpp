// Frames of the game with no window: the main scene and level one on the title screen,
// nobody touching it. The counter is frames per second of the engine and game logic.
#include "app/common/GameSession.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

using namespace sawfly;

namespace {

void BM_HeadlessIdleLevel(benchmark::State& state) {
    Log::SetQuiet(true);
    auto data = std::filesystem::temp_directory_path() / ("sawfly-bench-idle-" + std::to_string(getpid()));
    ProgramOptions o;
    o.headless = true;
    o.seed = 1;
    o.dataDir = data.string();
    o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
    {
        GameSession session(o);
        if (!session.Start())
            return state.SkipWithError(session.error().c_str());
        for (int i = 0; i < 120; ++i)
            session.Frame(1.f / 60);
        for (auto _ : state)
            session.Frame(1.f / 60);
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["components"] = double(session.world().ComponentCount());
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_HeadlessIdleLevel)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
