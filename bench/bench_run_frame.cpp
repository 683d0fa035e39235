// The game logic of one frame in play (frame updates, physics steps with the trigger
// contacts, timed routines, tweens; nothing drawn) with 300 figures on the track of level 1:
// median and 99th percentile. Budget: p99 0.5 ms.
#include "app/common/GameSession.h"
#include "game/core/CharacterInterfaces.h"
#include "game/core/GameController.h"
#include "platform/input/Input.h"
#include "platform/io/Instantiate.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

constexpr int kFigures = 300;

// The level's figures, copied beside the originals (a step to the side and along the
// track) until there are `count`.
int FillWithFigures(World& world, int count) {
    std::vector<Component*> originals;
    for (IContainCrystal* f : world.FindObjectsOfType<IContainCrystal>())
        if (auto* c = dynamic_cast<Component*>(f))
            originals.push_back(c);
    if (originals.empty())
        return 0;
    int have = static_cast<int>(originals.size());
    for (int i = 0; have < count; ++i, ++have) {
        GameObject& o = originals[static_cast<size_t>(i) % originals.size()]->gameObject();
        Transform* parent = o.transform().parent();
        GameObject* copy = Instantiate(o, parent);
        float row = static_cast<float>(i / static_cast<int>(originals.size()) + 1);
        copy->transform().SetLocalPosition(o.transform().localPosition() + Vec3(0.35f * row, 0, 0.5f * row));
    }
    return have;
}

void BM_RunFrameWith300Figures(benchmark::State& state) {
    Log::SetQuiet(true);
    fs::path data = fs::temp_directory_path() / ("sawfly-bench-run-frame-" + std::to_string(getpid()));
    fs::remove_all(data);
    ProgramOptions o;
    o.headless = true;
    o.seed = 1;
    o.dataDir = data.string();
    o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
    std::vector<double> ms;
    int figures = 0;
    {
        GameSession session(o);
        if (!session.Start())
            return state.SkipWithError(session.error().c_str());
        // The title swipe, then a finger held in the middle: the drone flies straight on.
        Vec2 at(Screen::size().x * 0.5f, Screen::size().y * 0.3f);
        for (int i = 0; i < 20; ++i)
            session.Frame(1.f / 60);
        Input::FeedTouchDown(1, at);
        for (int i = 1; i <= 6; ++i) {
            session.Frame(1.f / 60);
            Input::FeedTouchMove(1, at + Vec2(0, Screen::size().y * 0.05f * static_cast<float>(i)));
        }
        Input::FeedTouchUp(1, at + Vec2(0, Screen::size().y * 0.3f));
        session.Frame(1.f / 60);
        Input::FeedTouchDown(2, Vec2(at.x, Screen::size().y * 0.25f));
        session.Frame(1.f / 60);
        auto* gc = GameController::Peek();
        if (!gc || gc->currentGameState != GameState::PLAYING)
            return state.SkipWithError("the title swipe did not start the level");
        figures = FillWithFigures(session.world(), kFigures);
        if (figures < kFigures)
            return state.SkipWithError("level 1 holds no figures to copy");
        for (auto _ : state) {
            auto begin = std::chrono::steady_clock::now();
            session.Frame(1.f / 60);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        }
    }
    fs::remove_all(data);
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
    state.counters["figures"] = figures;
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
}
// Twenty seconds of play.
BENCHMARK(BM_RunFrameWith300Figures)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(1200);

} // namespace

BENCHMARK_MAIN();
