/*
 * Checks the visible and audible side of a cut: which particle burst is picked, how it is tinted
 * and scaled, and how a figure changes from its animated to its static model. The burst tests
 * build three idle emitter pairs and occupy some of them to steer the choice. The model tests give
 * the audio manager a bank of sound sources and count how many play after Switch, which also
 * returns the material's colour.
 */
#include "game/cutting/SawEffects.h"
#include "game/cutting/MeshInformation.h"
#include "game/presentation/AudioManager.h"
#include "game/support/GameFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <string>

using namespace sawfly;
using sawfly::testing::GameFixture;

namespace {

struct Effects : GameFixture {
    SawEffects* fx = nullptr;
    std::vector<ParticleSystem*> parents, children;

    Effects() {
        world.BeginDeferredHooks();
        fx = world.CreateGameObject("SawEffects")->AddComponent<SawEffects>();
        for (int i = 0; i < 3; ++i) {
            // Bursts and their sparks are stored at matching indices, in the effect's lists as
            // well as in the fixture's, so index i means one pair throughout.
            auto* p = world.CreateGameObject("Burst", &fx->transform())->AddComponent<ParticleSystem>();
            auto* c = world.CreateGameObject("Sparks", &p->transform())->AddComponent<ParticleSystem>();
            p->playOnAwake = c->playOnAwake = false;
            fx->parentParticle.emplace_back(p);
            fx->childParticle.emplace_back(c);
            parents.push_back(p);
            children.push_back(c);
        }
        world.EndDeferredHooks();
        Frame();
    }
    // Reads the lower end of the colour range; an emitter that was never tinted gives white.
    Color Tint(int i) const { return parents[static_cast<size_t>(i)]->startColor.min; }
};

} // namespace

TEST(SawEffectsColour, BrightensToFullValue) {
    // The parts are divided by the largest of them, so 0.1, 0.4, 0.2 becomes 0.25, 1, 0.5 and the
    // hue is kept. Black has nothing to divide by and turns white. Alpha comes out as 1 whatever
    // went in, as the case with 0.3 shows.
    const std::pair<Color, Color> cases[] = {
        {{1, 0, 0}, {1, 0, 0}},
        {{0.4f, 0, 0}, {1, 0, 0}},
        {{0.5f, 0.5f, 0.5f}, {1, 1, 1}},
        {{0, 0, 0}, {1, 1, 1}},
        {{0.2f, 0.1f, 0, 0.3f}, {1, 0.5f, 0, 1}},
        {{0.1f, 0.4f, 0.2f}, {0.25f, 1, 0.5f}},
    };
    for (auto [in, out] : cases) {
        const Color c = SawEffects::ColorVUp(in);
        EXPECT_NEAR(c.r, out.r, 1e-5f);
        EXPECT_NEAR(c.g, out.g, 1e-5f);
        EXPECT_NEAR(c.b, out.b, 1e-5f);
        EXPECT_EQ(c.a, 1);
    }
}

TEST_F(Effects, TheFirstIdleEmitterPlaysTintedWithItsCompanion) {
    // Occupying 0 and 1 leaves emitter 2 as the first idle one.
    parents[0]->Play();
    parents[1]->Play();
    fx->PlayCuttingEffect({0.4f, 0, 0});
    EXPECT_TRUE(parents[2]->isPlaying());
    EXPECT_EQ(Tint(2), Color(1, 0, 0));
    // Both ends of the range get the same colour, so the particles do not vary between two tints.
    EXPECT_EQ(parents[2]->startColor.max, Color(1, 0, 0));
    EXPECT_EQ(children[2]->startColor.min, Color(1, 0, 0));
    EXPECT_EQ(Tint(0), Color(1, 1, 1)) << "the busy ones are left alone";
}

TEST_F(Effects, WithAllBusyTheFirstIsRetintedAndReplayed) {
    for (auto* p : parents)
        p->Play();
    fx->PlayCuttingEffect({0, 0, 0.5f});
    EXPECT_EQ(Tint(0), Color(0, 0, 1));
    EXPECT_EQ(children[0]->startColor.min, Color(0, 0, 1));
    // White means untouched: with no idle emitter just the first pair is reused and the others
    // finish as they were.
    EXPECT_EQ(Tint(1), Color(1, 1, 1));
    EXPECT_EQ(Tint(2), Color(1, 1, 1));
}

TEST_F(Effects, TheSmallEffectScalesTheChosenEmitterAndTheScaleStays) {
    fx->smallSize = 0.5f;
    // With 0 busy, the small effect takes emitter 1 and scales it to 0.5.
    parents[0]->Play();
    fx->PlaySmallCuttingEffect({0, 1, 0});
    EXPECT_EQ(parents[1]->transform().localScale(), Vec3(0.5f));
    EXPECT_EQ(parents[0]->transform().localScale(), Vec3(1));
    // Now all three are busy, 1 from the call above, so the next small effect falls back to
    // emitter 0.
    parents[2]->Play();
    fx->PlaySmallCuttingEffect({0, 1, 0});
    EXPECT_EQ(parents[0]->transform().localScale(), Vec3(0.5f)) << "all busy: emitter 0";
    // Makes emitter 1 the sole idle one, so the full effect must pick an emitter that was scaled
    // before.
    parents[1]->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    fx->PlayCuttingEffect({1, 0, 0});
    EXPECT_TRUE(parents[1]->isPlaying());
    EXPECT_EQ(parents[1]->transform().localScale(), Vec3(0.5f)) << "a full effect keeps the small scale";
}

TEST_F(Effects, NoEmittersShowNothing) {
    // Empties just the effect's list; the fixture's own pointers remain, so the emitters can still
    // be checked. Both calls must cope with having nothing to pick or fall back to.
    fx->parentParticle.clear();
    fx->PlayCuttingEffect({1, 0, 0});
    fx->PlaySmallCuttingEffect({1, 0, 0});
    for (auto* p : parents)
        EXPECT_FALSE(p->isPlaying());
}

namespace {

// A figure with an animated child and a hidden static renderer, beside an audio manager with three
// cutting sources.
struct CutModel : GameFixture {
    AudioManager* audio = nullptr;
    std::vector<AudioSource*> bank;
    MeshInformation* info = nullptr;
    MeshRenderer* main = nullptr;
    GameObject* animated = nullptr;

    CutModel() {
        world.BeginDeferredHooks();
        audio = world.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
        for (int i = 0; i < 3; ++i) {
            auto* s = world.CreateGameObject("Cutting")->AddComponent<AudioSource>();
            // One second of silence, 44100 samples at 44100 per second, long enough that a started
            // source still counts as playing when the test looks.
            s->clip =
                AudioClip::FromFloat("cut" + std::to_string(i), 44100, 1, std::vector<float>(44100, 0.f));
            audio->sfxPlayerDuplicates.emplace_back(s);
            bank.push_back(s);
        }
        GameObject* figure = world.CreateGameObject("Figure");
        main = figure->AddComponent<MeshRenderer>();
        auto mat = std::make_shared<Material>("Jelly");
        mat->SetColor({0.2f, 0.6f, 0.3f});
        main->SetSharedMaterial(mat);
        // Off at first, so finding it enabled later shows that Switch did it.
        main->SetEnabled(false);
        animated = world.CreateGameObject("Animated", &figure->transform());
        info = figure->AddComponent<MeshInformation>();
        info->Main = main;
        info->AnimatiedSkinned = animated;
        world.EndDeferredHooks();
        Frame();
    }
    // Counts sources rather than calls: two overlapping sounds give 2 only if the second went to a
    // source that was free.
    int Playing() const {
        return static_cast<int>(
            std::count_if(bank.begin(), bank.end(), [](AudioSource* s) { return s->isPlaying(); }));
    }
};

} // namespace

TEST_F(CutModel, SwitchingSwapsToTheStaticModelOnceAndSoundsEveryTime) {
    EXPECT_EQ(info->Switch(false), Color(0.2f, 0.6f, 0.3f));
    EXPECT_FALSE(animated->activeSelf());
    EXPECT_TRUE(main->enabled());
    // The second call finds the models already swapped; it still returns the colour and plays
    // another sound, but must not swap them back.
    EXPECT_EQ(info->Switch(false), Color(0.2f, 0.6f, 0.3f));
    EXPECT_FALSE(animated->activeSelf());
    EXPECT_EQ(Playing(), 2) << "a cutting sound for each call";
}

TEST_F(CutModel, TheEndgameSlashKeepsTheAnimatedModelYetSoundsAndGivesTheColour) {
    // With true the swap is skipped and the other two results, colour and sound, stay the same.
    EXPECT_EQ(info->Switch(true), Color(0.2f, 0.6f, 0.3f));
    EXPECT_TRUE(animated->activeSelf());
    EXPECT_FALSE(main->enabled());
    EXPECT_EQ(Playing(), 1);
}
