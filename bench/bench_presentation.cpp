// Start-up cost of the presentation content (sound synthesis, the overlay tree) and the
// per-frame cost of the overlay while a level plays.
#include "content/HudLayout.h"
#include "content/SoundContent.h"
#include "game/core/GameController.h"
#include "game/presentation/StartTheGame.h"
#include "game/presentation/hudManager.h"
#include "platform/audio/AudioClips.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Preferences.h"
#include "platform/run/RunState.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

namespace {

using namespace sawfly;

// Every clip registered: what a program pays at start-up (the samples come when played).
void BM_RegisterSounds(benchmark::State& state) {
    for (auto _ : state) {
        RunState fresh;
        RunState::Scope inFresh(fresh);
        RegisterSoundContent();
        benchmark::DoNotOptimize(AudioClips::Find(SoundNames::kMusicGame));
    }
}
BENCHMARK(BM_RegisterSounds)->Unit(benchmark::kMicrosecond);

// Every clip registered and synthesised: what a program with sound pays over its first plays.
void BM_SynthesiseSounds(benchmark::State& state) {
    const char* names[] = {SoundNames::kClick,  SoundNames::kDamage,     SoundNames::kHealth,
                           SoundNames::kCut[0], SoundNames::kCut[1],     SoundNames::kCut[2],
                           SoundNames::kCut[3], SoundNames::kMusicTitle, SoundNames::kMusicGame};
    for (auto _ : state) {
        RunState fresh;
        RunState::Scope inFresh(fresh);
        RegisterSoundContent();
        for (const char* n : names)
            AudioClips::Find(n)->Synthesise();
        benchmark::DoNotOptimize(AudioClips::Find(SoundNames::kMusicGame));
    }
}
BENCHMARK(BM_SynthesiseSounds)->Unit(benchmark::kMillisecond);

// The whole overlay built into a fresh world (pictures already drawn).
void BM_BuildHudLayout(benchmark::State& state) {
    Preferences::SetCurrent(PreferenceStore::OpenInMemory());
    RegisterHudContent();
    for (auto _ : state) {
        World world;
        GameObject* g = world.CreateGameObject("hudManager");
        world.BeginDeferredHooks();
        auto* hud = g->AddComponent<hudManager>();
        benchmark::DoNotOptimize(BuildHudLayout(world, &g->transform(), hud).root);
        world.EndDeferredHooks();
    }
    Preferences::SetCurrent(nullptr);
}
BENCHMARK(BM_BuildHudLayout)->Unit(benchmark::kMicrosecond);

// One frame of a world holding only the overlay, in play, with the read-outs changing.
void BM_HudFrameInPlay(benchmark::State& state) {
    Preferences::SetCurrent(PreferenceStore::OpenInMemory());
    {
        World world;
        world.systems().Create<InputSystem>(world);
        GameObject* g = world.CreateGameObject("hudManager");
        world.BeginDeferredHooks();
        auto* hud = g->AddComponent<hudManager>();
        HudLayout layout = BuildHudLayout(world, &g->transform(), hud);
        world.EndDeferredHooks();
        world.Step(1.f / 60);
        layout.start->ExecuteSwipe({});
        int frame = 0;
        for (auto _ : state) {
            hud->UpdateProgressBar(float(frame % 600) / 600.f);
            hud->UpdateEnergyConsumption(1.f - float(frame % 300) / 300.f);
            GameController::Instance()->UpdateScore(1);
            world.Step(1.f / 60);
            ++frame;
        }
    }
    Preferences::SetCurrent(nullptr);
}
BENCHMARK(BM_HudFrameInPlay)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
