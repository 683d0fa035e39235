// One rendered frame of the game: the main scene with level 1 and its HUD at 540x960
// offscreen (Mesa's software rasteriser here), against a frame that only clears and swaps.
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "support/OffscreenSession.h"

#include <benchmark/benchmark.h>

using namespace sawfly;

namespace {

// The floor for the level's benchmark: the same poll, step, present and finish over a world that
// is given no objects, so the difference between the two is what the game's frame adds.
void BM_ClearAndSwap(benchmark::State& state) {
    test::OffscreenSession offscreen("sawfly-bench-clear");
    if (!offscreen.Open())
        return state.SkipWithError("no GL context");
    SdlBackend& backend = *offscreen.backend;
    World world;
    backend.Attach(world);
    for (auto _ : state) {
        backend.PollEvents();
        world.Step(1.f / 60);
        backend.Present();
        // Finish is inside the timed loop here and in the level's benchmark, so its cost counts in
        // both figures.
        backend.Finish();
    }
    // The world is declared after the offscreen session and so is destroyed before it; the backend
    // lets go of the world while both still exist.
    backend.Detach();
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LevelOneWithHud(benchmark::State& state) {
    Log::SetQuiet(true);
    test::OffscreenSession offscreen("sawfly-bench-frame");
    if (!offscreen.Open())
        return state.SkipWithError("no GL context");
    if (!offscreen.Start(offscreen.Options(1)))
        return state.SkipWithError(offscreen.error.c_str());
    offscreen.Attach();
    SdlBackend& backend = *offscreen.backend;
    GameSession& session = *offscreen.session;
    // Ten frames go by untimed, so the first-time work of the level and its drawing does not weigh
    // on the average.
    for (int i = 0; i < 10; ++i) {
        backend.PollEvents();
        session.Frame(1.f / 60);
        backend.Present();
    }
    for (auto _ : state) {
        backend.PollEvents();
        session.Frame(1.f / 60);
        backend.Present();
        backend.Finish();
    }
    state.counters["draw_calls"] = backend.stats().drawCalls;
    state.counters["shadow_draws"] = backend.stats().shadowDrawCalls;
    state.counters["ui_draws"] = backend.stats().uiDrawCalls;
}
BENCHMARK(BM_LevelOneWithHud)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
