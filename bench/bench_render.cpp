// The window's frame: level 12 autoplayed to the middle of its run (figures on the track),
// then that frame drawn again and again offscreen (Mesa's software rasteriser here) at a
// phone's 540x960 and 1080x1920, each beside a frame that only clears and swaps at the same
// size. Budget: at most 10x the floor at each size. The scene renders at full resolution
// (render scale 1) so the figure is the renderer's, not the scaler's; the third argument
// is the render scale in percent, and the cases at 75 and 50 show what the scaler gives.
// BM_PlayedLevel12 is the whole window frame instead: the game's frame (autoplayed on from
// the middle of the run) and its drawing, at 540x960.
// `--shot=PREFIX` also saves PREFIX-540x960.png and PREFIX-1080x1920.png of the frame.
#include "game/core/GameController.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "support/OffscreenSession.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

constexpr int kLevel = 12;
constexpr int kPlayFrames = 60 * 25; // seconds of play before the measured frame

std::string g_shot;
std::map<std::string, double> g_seconds;

void Draw(SdlBackend& b) {
    b.Render();
    b.Present();
    b.Finish();
}

// Opens the window at `w` x `h` and plays level 12 to the middle of its run; an error, or "".
std::string PlayToTheMiddle(test::OffscreenSession& offscreen, int w, int h) {
    if (!offscreen.Open(w, h))
        return "no GL context: " + offscreen.error;
    ProgramOptions o = offscreen.Options(1, true);
    o.startLevel = kLevel;
    if (!offscreen.Start(o))
        return offscreen.error;
    GameSession& session = *offscreen.session;
    int played = 0;
    for (int i = 0; i < 60 * 60 && played < kPlayFrames; ++i) {
        session.Frame(1.f / 60);
        auto* gc = GameController::Peek();
        if (gc && gc->currentGameState == GameState::PLAYING)
            ++played;
    }
    return played >= kPlayFrames ? "" : "the autoplayer did not reach the middle of level 12";
}

void BM_PlayedFrameLevel12(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const float scale = static_cast<float>(state.range(2)) / 100.f;
    Log::SetQuiet(true);
    test::OffscreenSession offscreen("sawfly-bench-played");
    if (std::string error = PlayToTheMiddle(offscreen, w, h); !error.empty())
        return state.SkipWithError(error.c_str());
    SdlBackend& backend = *offscreen.backend;
    // The last frames drawn, so meshes and textures are on the GPU.
    backend.SetRenderScale(scale);
    offscreen.Attach();
    offscreen.Frames(3);
    for (auto _ : state)
        Draw(backend);
    state.counters["draw_calls"] = backend.stats().drawCalls;
    state.counters["shadow_draw_calls"] = backend.stats().shadowDrawCalls;
    state.counters["instances"] = backend.stats().instances;
    if (!g_shot.empty()) {
        std::string path = g_shot + "-" + std::to_string(w) + "x" + std::to_string(h) +
                           (scale < 1 ? "-scale" + std::to_string(state.range(2)) : std::string()) + ".png";
        backend.Render();
        backend.SaveScreenshot(path);
    }
}
BENCHMARK(BM_PlayedFrameLevel12)
    ->ArgNames({"w", "h", "scale"})
    ->Args({540, 960, 100})
    ->Args({1080, 1920, 100})
    ->Args({540, 960, 75})
    ->Args({540, 960, 50})
    ->Args({1080, 1920, 75})
    ->Args({1080, 1920, 50})
    ->Unit(benchmark::kMillisecond);

void BM_PlayedLevel12(benchmark::State& state) {
    Log::SetQuiet(true);
    test::OffscreenSession offscreen("sawfly-bench-played");
    if (std::string error = PlayToTheMiddle(offscreen, 540, 960); !error.empty())
        return state.SkipWithError(error.c_str());
    SdlBackend& backend = *offscreen.backend;
    offscreen.Attach();
    for (auto _ : state) {
        offscreen.Frames(1);
        backend.Present();
        backend.Finish();
    }
    state.counters["draw_calls"] = backend.stats().drawCalls;
}
BENCHMARK(BM_PlayedLevel12)->Unit(benchmark::kMillisecond)->Iterations(120);

void BM_ClearAndSwap(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    test::OffscreenSession offscreen("sawfly-bench-clear");
    if (!offscreen.Open(w, h))
        return state.SkipWithError(("no GL context: " + offscreen.error).c_str());
    SdlBackend& backend = *offscreen.backend;
    World world;
    backend.Attach(world);
    Draw(backend);
    for (auto _ : state)
        Draw(backend);
    backend.Detach();
}
BENCHMARK(BM_ClearAndSwap)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred)
                g_seconds[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--shot=", 7) == 0)
            g_shot = argv[i] + 7;
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char *frame, *floor;
    } pairs[] = {{"w:540/h:960/scale:100", "540/960"},    {"w:540/h:960/scale:75", "540/960"},
                 {"w:540/h:960/scale:50", "540/960"},     {"w:1080/h:1920/scale:100", "1080/1920"},
                 {"w:1080/h:1920/scale:75", "1080/1920"}, {"w:1080/h:1920/scale:50", "1080/1920"}};
    for (const auto& p : pairs) {
        double frame = g_seconds[std::string("BM_PlayedFrameLevel12/") + p.frame];
        double floor = g_seconds[std::string("BM_ClearAndSwap/") + p.floor];
        if (frame > 0 && floor > 0)
            std::printf("%s: played frame %.2f ms, clear+swap %.2f ms, ratio %.1fx (budget 10x)\n", p.frame,
                        frame * 1e3, floor * 1e3, frame / floor);
    }
    benchmark::Shutdown();
    return 0;
}
