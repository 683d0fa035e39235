// Per-frame cost of the render data without a GPU: the visibility pass and particle steps.
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

namespace {

using namespace sawfly;

MeshPtr Cube() {
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i < 8; ++i)
        m->positions.push_back(Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    return m;
}

// Renderers spread along a track, half of them in view; four cameras like a level's.
void BM_VisibilityPass(benchmark::State& state) {
    World world;
    MeshPtr cube = Cube();
    for (int i = 0; i < 4; ++i) {
        auto* cam = world.CreateGameObject("cam")->AddComponent<Camera>();
        cam->farClipPlane = 200;
        cam->SetEnabled(i == 0);
    }
    auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* go = world.CreateGameObject("r");
        go->transform().SetPosition(Vec3(float(i % 7) - 3, 0, float(i) * 400.f / float(n)));
        go->AddComponent<MeshFilter>()->SetSharedMesh(cube);
        go->AddComponent<MeshRenderer>();
    }
    RenderSystem& rs = RenderSystem::For(world);
    for (auto _ : state)
        rs.UpdateVisibility();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VisibilityPass)->Arg(500)->Arg(5000);

// Cut effects: systems each bursting a few hundred particles, stepped one frame at a time.
void BM_ParticleStep(benchmark::State& state) {
    World world;
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 8; ++i) {
        auto* ps = world.CreateGameObject("fx")->AddComponent<ParticleSystem>();
        ps->startLifetime = 1000;
        ps->gravityModifier = 1;
        ps->rateOverTime = 0;
        ps->Emit(static_cast<int>(state.range(0)));
        systems.push_back(ps);
    }
    for (auto _ : state)
        for (ParticleSystem* ps : systems)
            ps->Advance(1.f / 60);
    state.SetItemsProcessed(state.iterations() * 8 * state.range(0));
}
BENCHMARK(BM_ParticleStep)->Arg(200)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
