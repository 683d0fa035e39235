/*
 * Checks how the cutting sound picks a source from a bank of three one-second silent clips.
 * Playback is read from isPlaying and time after stepping frames, so a source that was just
 * restarted stands at 0 while one left running stands above it. The fixture fills the bank, and
 * the tests start sources directly or through SFX_Cutting.
 */
#include "game/presentation/AudioManager.h"
#include "game/support/GameFixture.h"
#include "platform/audio/AudioSource.h"

using namespace sawfly;

namespace {

struct CuttingBank : sawfly::testing::GameFixture {
    AudioManager* audio = nullptr;
    std::vector<AudioSource*> bank;

    CuttingBank() {
        std::vector<float> pcm(44100, 0.f); // 1 s
        GameObject* g = world.CreateGameObject("AudioManager");
        world.BeginDeferredHooks();
        audio = g->AddComponent<AudioManager>();
        for (int i = 0; i < 3; ++i) {
            auto* s = world.CreateGameObject("cut", &g->transform())->AddComponent<AudioSource>();
            s->clip = AudioClip::FromFloat("cut" + std::to_string(i), 44100, 1, pcm);
            audio->sfxPlayerDuplicates.push_back(s);
            bank.push_back(s);
        }
        world.EndDeferredHooks();
    }
};

} // namespace

TEST_F(CuttingBank, FirstIdleSourcePlaysAndAFullBankRestartsTheFirst) {
    bank[0]->Play();
    bank[2]->Play();
    Frame(6);
    audio->SFX_Cutting();
    EXPECT_TRUE(bank[1]->isPlaying());
    EXPECT_EQ(bank[1]->time(), 0.f);
    EXPECT_GT(bank[0]->time(), 0.f);
    Frame(6);
    audio->SFX_Cutting(); // all three busy
    EXPECT_EQ(bank[0]->time(), 0.f);
    EXPECT_GT(bank[1]->time(), 0.f);
    EXPECT_GT(bank[2]->time(), 0.f);
    // 70 frames at 60 a second are about 1.17 s, longer than the 1 s clips, so every source is
    // idle again.
    Frame(70); // all done
    audio->SFX_Cutting();
    EXPECT_TRUE(bank[0]->isPlaying());
    EXPECT_FALSE(bank[1]->isPlaying());
}

TEST_F(CuttingBank, EmptyBankPlaysNothing) {
    audio->sfxPlayerDuplicates.clear();
    audio->SFX_Cutting();
    for (auto* s : bank)
        EXPECT_FALSE(s->isPlaying());
}
