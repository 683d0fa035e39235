// Cutting one figure as the saw does: the kill, crystal and energy credits, the swap to the
// static model with its sound and burst, the slice, and the two thrown halves.
#include "game/GameComponents.h"
#include "game/core/GameController.h"
#include "game/cutting/CutterMethod.h"
#include "game/cutting/MeshInformation.h"
#include "game/cutting/SawEffects.h"
#include "game/player/Health.h"
#include "game/player/PlayerScript.h"
#include "game/presentation/AudioManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/mesh/MeshBuilders.h"
#include "platform/mesh/Sliceable.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace sawfly;

namespace {

// A figure's points for the kill, its crystal and its energy.
class BenchFigure : public Component, public IKillable, public IContainCrystal, public IContainEnergy {
    SAWFLY_COMPONENT(BenchFigure)
  public:
    int GetKillingPoints() const override { return 10; }
    void SetKillingPoints(int) override {}
    void AttemptAKill() override {}
    void DeathAnimationCallback() override {}
    int GetCrystalScore() const override { return 5; }
    void SetCrystalScore(int) override {}
    void PlayCrystalCollectAnimation() override {}
    float GetEnergyAmount() const override { return 0.01f; }
    void SetEnergyAmount(float) override {}
};

// Builds the saw's scene once, then for each iteration makes a fresh figure, enters it with the
// blade and puts the clock around the exit call alone. A cut uses its figure up, so none is used
// twice.
void BM_CutOneFigure(benchmark::State& state) {
    Log::SetQuiet(true);
    World world;
    GameController::Instance();
    // The sound sources, the particle lists and the cutter's fields are filled in only after
    // AddComponent, so all of that has to happen before EndDeferredHooks closes this bracket.
    world.BeginDeferredHooks();
    auto* audio = world.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
    for (int i = 0; i < 3; ++i) {
        auto* s = world.CreateGameObject("Cutting")->AddComponent<AudioSource>();
        // Silence: 4410 mono samples at 44100 Hz make a clip of a tenth of a second.
        s->clip = AudioClip::FromFloat("cut", 44100, 1, std::vector<float>(4410, 0.f));
        audio->sfxPlayerDuplicates.emplace_back(s);
    }
    auto* effects = world.CreateGameObject("SawEffects")->AddComponent<SawEffects>();
    for (int i = 0; i < 3; ++i) {
        auto* p = world.CreateGameObject("Burst", &effects->transform())->AddComponent<ParticleSystem>();
        auto* c = world.CreateGameObject("Sparks", &p->transform())->AddComponent<ParticleSystem>();
        p->playOnAwake = c->playOnAwake = false;
        effects->parentParticle.emplace_back(p);
        effects->childParticle.emplace_back(c);
    }
    GameObject* player = world.CreateGameObject("Player");
    player->AddComponent<Health>();
    player->AddComponent<PlayerScript>();
    auto* cutter = player->AddComponent<CutterMethod>();
    GameObject* tip = world.CreateGameObject("Tip");
    GameObject* base = world.CreateGameObject("Base");
    cutter->_tip = tip;
    cutter->_base = base;
    cutter->ParticleController = effects;
    world.EndDeferredHooks();
    world.Step(1.f / 60);

    // A jelly figure's static model: a capsule of about 1300 triangles.
    const MeshPtr mesh = std::make_shared<Mesh>(MakeCapsule(0.35f, 1.4f, 24, 14));
    auto material = std::make_shared<Material>("Jelly");
    material->SetColor({0.3f, 0.8f, 0.4f});

    std::vector<double> samples;
    double halves = 0;
    for (auto _ : state) {
        GameObject* figure = world.CreateGameObject("Figure");
        figure->transform().SetPosition({0, 0, 5});
        figure->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        auto* renderer = figure->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        // The static model starts hidden, since turning from the animated one to it is part of the
        // timed cut.
        renderer->SetEnabled(false);
        figure->AddComponent<Sliceable>();
        figure->AddComponent<CapsuleCollider>();
        figure->AddComponent<BenchFigure>();
        auto* info = figure->AddComponent<MeshInformation>();
        info->Main = renderer;
        info->AnimatiedSkinned = world.CreateGameObject("Animated", &figure->transform());
        // Tip and base are placed for the entry, then only the tip moves, 2 down and 0.2 along z.
        // The three points are not in line, so they fix a plane; it passes about 0.1 from the
        // figure's centre, inside the capsule's 0.35 radius, and so leaves material on both sides.
        tip->transform().SetPosition({0.1f, 1, 5});
        base->transform().SetPosition({-1, 1.1f, 5});
        // The trigger hooks are called by hand, so the cut does not wait for a physics step to
        // find the overlap. The entry has to come while the tip is still at its upper point.
        cutter->OnTriggerEnter(*figure->GetComponent<Collider>());
        tip->transform().SetPosition({0.1f, -1, 5.2f});

        const auto start = std::chrono::steady_clock::now();
        cutter->OnTriggerExit(*figure->GetComponent<Collider>());
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        // UseManualTime takes this as the iteration's time, which leaves out building the figure
        // and clearing up after it.
        state.SetIterationTime(seconds);
        samples.push_back(seconds);

        // The pieces and the figure go before the next cut.
        const std::vector<GameObject*> roots = world.GetActiveScene()->GetRootGameObjects();
        for (GameObject* root : roots)
            if (root->name.rfind("Figure", 0) == 0) {
                // Adds 1 for a root whose name goes on after "Figure" and 0 for the figure itself.
                // The name has to be read before the object is destroyed.
                halves += root->name != "Figure";
                world.DestroyImmediate(root);
            }
        world.Step(1.f / 60); // lets the frame free what the cut left behind
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty())
        state.counters["median_ms"] = samples[samples.size() / 2] * 1e3;
    // Two halves from each cut give 2 here; a lower value means that some cuts left fewer pieces.
    // The floor of 1 avoids dividing by zero when no sample was taken.
    state.counters["halves_per_cut"] = halves / double(std::max<size_t>(samples.size(), 1));
    state.counters["triangles"] = double(mesh->TriangleCount());
    Log::SetQuiet(false);
}
BENCHMARK(BM_CutOneFigure)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

} // namespace

// A main of its own, in place of BENCHMARK_MAIN, lets the game's components be registered before a
// benchmark creates one.
int main(int argc, char** argv) {
    RegisterGameComponents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
