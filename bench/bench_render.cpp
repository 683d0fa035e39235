// The window's frame: level 12 autoplayed to the middle of its run (figures on the track),
// then that frame drawn again and again offscreen (Mesa's software rasteriser here) at a
// phone's 540x960 and 1080x1920, each beside a frame that only clears and swaps at the same
// size. Budget: at most 10x the floor at each size. The scene renders at full resolution
// (render scale 1) so the figure is the renderer's, not the scaler's; the third argument
// is the render scale in percent, and the last case shows what half resolution gives.
// BM_PlayedLevel12 is the whole window frame instead: the game's frame (autoplayed on from
// the middle of the run) and its drawing, at 540x960.
// `--shot=PREFIX` also saves PREFIX-540x960.png and PREFIX-1080x1920.png of the frame.
#include "app/common/GameSession.h"
#include "backend/sdl/SdlBackend.h"
#include "game/core/GameController.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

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

std::unique_ptr<SdlBackend> OpenBackend(int width, int height, std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto b = std::make_unique<SdlBackend>();
    SdlBackendOptions o;
    o.window.width = width;
    o.window.height = height;
    o.window.hidden = true;
    o.window.vsync = false;
    o.audio = false;
    o.haptics = false;
    if (!b->Open(o)) {
        error = b->error();
        return nullptr;
    }
    return b;
}

void Draw(SdlBackend& b) {
    b.Render();
    b.Present();
    b.Finish();
}

ProgramOptions PlayedOptions(const fs::path& data) {
    ProgramOptions o;
    o.headless = true;
    o.autoplay = true;
    o.seed = 1;
    o.startLevel = kLevel;
    o.screenshot = "-"; // the screen is the drawable's
    o.dataDir = data.string();
    o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
    return o;
}

// Plays the session to the middle of level 12; false when the autoplayer did not get there.
bool PlayToTheMiddle(GameSession& session) {
    int played = 0;
    for (int i = 0; i < 60 * 60 && played < kPlayFrames; ++i) {
        session.Frame(1.f / 60);
        auto* gc = GameController::Peek();
        if (gc && gc->currentGameState == GameState::PLAYING)
            ++played;
    }
    return played >= kPlayFrames;
}

void BM_PlayedFrameLevel12(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const float scale = static_cast<float>(state.range(2)) / 100.f;
    Log::SetQuiet(true);
    std::string error;
    auto backend = OpenBackend(w, h, error);
    if (!backend)
        return state.SkipWithError(("no GL context: " + error).c_str());
    fs::path data = fs::temp_directory_path() / ("sawfly-bench-played-" + std::to_string(getpid()));
    fs::remove_all(data);
    Input::Reset();
    {
        GameSession session(PlayedOptions(data));
        if (!session.Start())
            return state.SkipWithError(session.error().c_str());
        if (!PlayToTheMiddle(session))
            return state.SkipWithError("the autoplayer did not reach the middle of level 12");
        // The last frames drawn, so meshes and textures are on the GPU.
        backend->SetRenderScale(scale);
        backend->Attach(session.world());
        for (int i = 0; i < 3; ++i)
            session.Frame(1.f / 60);
        for (auto _ : state)
            Draw(*backend);
        state.counters["draw_calls"] = backend->stats().drawCalls;
        state.counters["shadow_draw_calls"] = backend->stats().shadowDrawCalls;
        state.counters["instances"] = backend->stats().instances;
        if (!g_shot.empty()) {
            std::string path = g_shot + "-" + std::to_string(w) + "x" + std::to_string(h) +
                               (scale < 1 ? "-scale" + std::to_string(state.range(2)) : std::string()) +
                               ".png";
            backend->Render();
            backend->SaveScreenshot(path);
        }
        backend->Detach();
    }
    fs::remove_all(data);
}
BENCHMARK(BM_PlayedFrameLevel12)
    ->ArgNames({"w", "h", "scale"})
    ->Args({540, 960, 100})
    ->Args({1080, 1920, 100})
    ->Args({1080, 1920, 50})
    ->Unit(benchmark::kMillisecond);

void BM_PlayedLevel12(benchmark::State& state) {
    Log::SetQuiet(true);
    std::string error;
    auto backend = OpenBackend(540, 960, error);
    if (!backend)
        return state.SkipWithError(("no GL context: " + error).c_str());
    fs::path data = fs::temp_directory_path() / ("sawfly-bench-played-" + std::to_string(getpid()));
    fs::remove_all(data);
    Input::Reset();
    {
        GameSession session(PlayedOptions(data));
        if (!session.Start())
            return state.SkipWithError(session.error().c_str());
        if (!PlayToTheMiddle(session))
            return state.SkipWithError("the autoplayer did not reach the middle of level 12");
        backend->Attach(session.world());
        for (auto _ : state) {
            session.Frame(1.f / 60);
            backend->Present();
            backend->Finish();
        }
        state.counters["draw_calls"] = backend->stats().drawCalls;
        backend->Detach();
    }
    fs::remove_all(data);
}
BENCHMARK(BM_PlayedLevel12)->Unit(benchmark::kMillisecond)->Iterations(120);

void BM_ClearAndSwap(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::string error;
    auto backend = OpenBackend(w, h, error);
    if (!backend)
        return state.SkipWithError(("no GL context: " + error).c_str());
    World world;
    backend->Attach(world);
    Draw(*backend);
    for (auto _ : state)
        Draw(*backend);
    backend->Detach();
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
    } pairs[] = {{"w:540/h:960/scale:100", "540/960"},
                 {"w:1080/h:1920/scale:100", "1080/1920"},
                 {"w:1080/h:1920/scale:50", "1080/1920"}};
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
