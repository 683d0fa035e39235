// Cost of advancing running tweens, per tween and frame, and the same move tweens done with
// tweeny (Debian's libtweeny-dev) as the anchor: ours should take at most a quarter of its time.
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace sawfly;

namespace {

constexpr int kTweens = 10000;
std::map<std::string, double> g_ns; // per tween and frame, by benchmark

template <class Start> void RunTweens(benchmark::State& state, const char* name, bool parented, Start start) {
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
    g_ns[name] = state.counters["ns_per_tween"];
}

// The budget: at most 15 ns per tween per frame.
void BM_MoveTweens(benchmark::State& state) {
    RunTweens(state, "BM_MoveTweens", false, [](Transform& t, int i) {
        Tweens::Move(t, Vec3(static_cast<float>(i), 5, 10), 1000)
            .SetEase(Ease::OutQuad)
            .SetLoops(-1, LoopType::Yoyo);
    });
}
BENCHMARK(BM_MoveTweens);

// The same work with tweeny: each object's position eased out-quad toward its end over 1000 s,
// stepped a sixtieth of a second and written to the transform each frame.
void BM_MoveTweensWithTweeny(benchmark::State& state) {
    World world;
    std::vector<Transform*> targets;
    std::vector<tweeny::tween<float, float, float>> tweens;
    for (int i = 0; i < kTweens; ++i) {
        GameObject* go = world.CreateGameObject("t");
        go->transform().SetLocalPosition(Vec3(static_cast<float>(i), 0, 0));
        targets.push_back(&go->transform());
        const Vec3 from = go->transform().position();
        tweens.push_back(tweeny::from(from.x, from.y, from.z)
                             .to(static_cast<float>(i), 5.f, 10.f)
                             .during(1000000u)
                             .via(tweeny::easing::quadraticOut));
    }
    const float step = (1.f / 60) / 1000.f; // of the tween's progress
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < tweens.size(); ++i) {
            const auto& v = tweens[i].step(step);
            targets[i]->SetPosition(Vec3(v[0], v[1], v[2]));
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ns_per_tween"] =
        seconds * 1e9 / (static_cast<double>(state.iterations()) * static_cast<double>(kTweens));
    g_ns["BM_MoveTweensWithTweeny"] = state.counters["ns_per_tween"];
}
BENCHMARK(BM_MoveTweensWithTweeny);

void BM_LocalMoveTweensUnderAParent(benchmark::State& state) {
    RunTweens(state, "BM_LocalMoveTweensUnderAParent", true, [](Transform& t, int i) {
        Tweens::LocalMove(t, Vec3(static_cast<float>(i), 5, 10), 1000).SetLoops(-1, LoopType::Yoyo);
    });
}
BENCHMARK(BM_LocalMoveTweensUnderAParent);

void BM_CurvedPathTweens(benchmark::State& state) {
    RunTweens(state, "BM_CurvedPathTweens", false, [](Transform& t, int) {
        Tweens::Path(t, {{1, 0, 2}, {3, 1, 4}, {0, 0, 8}, {2, 2, 12}}, 1000, PathType::CatmullRom)
            .SetLookAt(0.01f)
            .SetLoops(-1);
    });
}
BENCHMARK(BM_CurvedPathTweens);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double ours = g_ns["BM_MoveTweens"], theirs = g_ns["BM_MoveTweensWithTweeny"];
    if (ours > 0 && theirs > 0)
        std::printf("move tweens: %.2f ns, tweeny %.2f ns per tween and frame: %.1fx faster (budget 4x)\n",
                    ours, theirs, theirs / ours);
    benchmark::Shutdown();
    return 0;
}
