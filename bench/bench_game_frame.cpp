// One rendered frame of the game: the main scene with level 1 and its HUD at 540x960
// offscreen (Mesa's software rasteriser here), against a frame that only clears and swaps.
#include "app/common/GameSession.h"
#include "backend/sdl/SdlBackend.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace sawfly;

namespace {

std::unique_ptr<SdlBackend> OpenOffscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto b = std::make_unique<SdlBackend>();
    SdlBackendOptions o;
    o.window.hidden = true;
    o.window.vsync = false;
    o.audio = false;
    o.haptics = false;
    if (!b->Open(o))
        return nullptr;
    return b;
}

void BM_ClearAndSwap(benchmark::State& state) {
    auto backend = OpenOffscreen();
    if (!backend)
        return state.SkipWithError("no GL context");
    World world;
    backend->Attach(world);
    for (auto _ : state) {
        backend->PollEvents();
        world.Step(1.f / 60);
        backend->Present();
        backend->Finish();
    }
    backend->Detach();
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LevelOneWithHud(benchmark::State& state) {
    Log::SetQuiet(true);
    auto backend = OpenOffscreen();
    if (!backend)
        return state.SkipWithError("no GL context");
    auto data = std::filesystem::temp_directory_path() / ("sawfly-bench-frame-" + std::to_string(getpid()));
    ProgramOptions o;
    o.headless = true;
    o.seed = 1;
    o.dataDir = data.string();
    o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
    {
        GameSession session(o);
        if (!session.Start())
            return state.SkipWithError(session.error().c_str());
        backend->Attach(session.world());
        for (int i = 0; i < 10; ++i) {
            backend->PollEvents();
            session.Frame(1.f / 60);
            backend->Present();
        }
        for (auto _ : state) {
            backend->PollEvents();
            session.Frame(1.f / 60);
            backend->Present();
            backend->Finish();
        }
        state.counters["draw_calls"] = backend->stats().drawCalls;
        state.counters["shadow_draws"] = backend->stats().shadowDrawCalls;
        state.counters["ui_draws"] = backend->stats().uiDrawCalls;
        backend->Detach();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LevelOneWithHud)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
