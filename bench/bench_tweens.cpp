// Cost of advancing running tweens, per tween and frame.
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace sawfly;

namespace {

constexpr int kTweens = 10000;

template <class Start> void RunTweens(benchmark::State& state, bool parented, Start start) {
    World world;
    TweenManager& tweens = world.systems().Create<TweenManager>(world);
    GameObject* parent = parented ? world.CreateGameObject("parent") : nullptr;
    for (int i = 0; i < kTweens; ++i) {
        GameObject* go = world.CreateGameObject("t", parent ? &parent->transform() : nullptr);
        go->transform().SetLocalPosition(Vec3(static_cast<float>(i), 0, 0));
        start(go->transform(), i);
    }
    tweens.Update(1.f / 60); // take the start values
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        tweens.Update(1.f / 60);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["tweens"] = kTweens;
    state.counters["ns_per_tween"] =
        seconds * 1e9 / (static_cast<double>(state.iterations()) * static_cast<double>(kTweens));
}

// The budget: at most 15 ns per tween per frame.
void BM_MoveTweens(benchmark::State& state) {
    RunTweens(state, false, [](Transform& t, int i) {
        Tweens::Move(t, Vec3(static_cast<float>(i), 5, 10), 1000)
            .SetEase(Ease::OutQuad)
            .SetLoops(-1, LoopType::Yoyo);
    });
}
BENCHMARK(BM_MoveTweens);

void BM_LocalMoveTweensUnderAParent(benchmark::State& state) {
    RunTweens(state, true, [](Transform& t, int i) {
        Tweens::LocalMove(t, Vec3(static_cast<float>(i), 5, 10), 1000).SetLoops(-1, LoopType::Yoyo);
    });
}
BENCHMARK(BM_LocalMoveTweensUnderAParent);

void BM_CurvedPathTweens(benchmark::State& state) {
    RunTweens(state, false, [](Transform& t, int) {
        Tweens::Path(t, {{1, 0, 2}, {3, 1, 4}, {0, 0, 8}, {2, 2, 12}}, 1000, PathType::CatmullRom)
            .SetLookAt(0.01f)
            .SetLoops(-1);
    });
}
BENCHMARK(BM_CurvedPathTweens);

} // namespace

BENCHMARK_MAIN();
