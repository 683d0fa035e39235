/*
 * Checks that sounds and themes are registered in a usable state. The first test builds an audio
 * manager's sources in a small world, synthesises each clip by hand and measures it, then makes
 * the game music again under a second run state and compares samples. The second reads the theme
 * and skin tables and looks their materials up by name.
 */
#include "content/SoundContent.h"
#include "content/ThemeContent.h"
#include "game/presentation/AudioManager.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/RenderSettings.h"
#include "platform/run/RunState.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace sawfly;

TEST(PresentationContent, SoundsAreAudibleBoundedAndTheMusicLoops) {
    World world;
    GameObject* g = world.CreateGameObject("AudioManager");
    // Hooks are held back until the sources and clips are wired, because the manager starts its
    // menu music at start-up and the checks below expect it to be playing that clip.
    world.BeginDeferredHooks();
    auto* audio = g->AddComponent<AudioManager>();
    BuildAudioSources(world, *audio);
    world.EndDeferredHooks();
    world.Step(1.f / 60);

    for (const AudioClipRef* ref :
         {&audio->sfxButton, &audio->sfxDamage, &audio->sfxHealth, &audio->musicMenu, &audio->musicGame}) {
        ASSERT_TRUE(*ref) << ref->name();
        // Nothing plays without a sound device, so nothing was synthesised; the length is
        // known all the same, and it is the length of the samples made.
        EXPECT_FALSE(ref->Get()->synthesised()) << ref->name();
        const float length = ref->Get()->length();
        ref->Get()->Synthesise();
        EXPECT_EQ(ref->Get()->length(), length) << ref->name();
        const auto& s = ref->Get()->samples;
        float peak = 0;
        for (float v : s)
            peak = std::max(peak, std::fabs(v));
        // The lower bound rejects silent or barely audible clips; the upper one keeps samples
        // within full scale, -1 to 1.
        EXPECT_GT(peak, 0.3f) << ref->name();
        EXPECT_LE(peak, 1.f) << ref->name();
    }
    EXPECT_LT(audio->sfxButton->length(), 0.1f);
    EXPECT_GT(audio->musicMenu->length(), 5.f);
    EXPECT_TRUE(audio->musicPlayer->loop);
    EXPECT_TRUE(audio->musicPlayer->isPlaying()); // the title music starts with the manager
    EXPECT_EQ(audio->musicPlayer->clip.Get(), audio->musicMenu.Get());
    ASSERT_EQ(audio->sfxPlayerDuplicates.size(), 4u);
    for (auto& cut : audio->sfxPlayerDuplicates)
        EXPECT_TRUE(cut->clip) << cut->gameObject().name;

    // The same samples every time they are made.
    std::vector<float> before = audio->musicGame->samples;
    // The scope gives the clip registry an empty state, which the null lookup confirms. The clip
    // registered next therefore owes nothing to the first run, and equal samples show that
    // synthesis is repeatable.
    RunState fresh;
    RunState::Scope inFresh(fresh);
    ASSERT_EQ(AudioClips::Find(SoundNames::kMusicGame), nullptr);
    RegisterSoundContent();
    AudioClips::Find(SoundNames::kMusicGame)->Synthesise();
    EXPECT_EQ(AudioClips::Find(SoundNames::kMusicGame)->samples, before);
}

TEST(PresentationContent, ThemesAndSkinsNameRegisteredMaterials) {
    RegisterThemeContent();
    EXPECT_GE(MakeThemes().size(), 3u);
    const auto skins = MakeDroneSkins();
    ASSERT_GE(skins.size(), 4u);
    for (const DroneSkin& s : skins) {
        EXPECT_TRUE(s.DroneBody && s.rotors && s.Saw) << s.skinName;
        EXPECT_NE(s.DroneBody.Get(), s.Saw.Get()) << s.skinName;
    }
    EXPECT_EQ(RenderSettings::Get().skybox, Assets::FindMaterial(ThemeNames::kSkyBox));
    for (const char* p : ThemeNames::kPallete)
        EXPECT_NE(Assets::FindMaterial(p), nullptr) << p;
}
