/*
 * Plays AudioSource components in a World against a device that only records what it is asked, so
 * playback is judged both by what the source reports and by the voices it started or stopped. The
 * fixture gives each test a new world and a new device. Time moves only when a test steps the
 * world, so clip lengths are measured in game time and no test waits for real sound. Voice ids
 * count up from 1 in each device, which lets the tests look up voices by the order in which they
 * were started.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace sawfly {
namespace {

// Remembers what the sources asked of it.
struct FakeDevice : IAudioDevice {
    struct Voice {
        AudioClipPtr clip;
        float volume;
        bool loop;
        bool stopped = false;
    };
    bool audible() const override { return true; }
    VoiceId Play(const AudioClipPtr& clip, float volume, bool loop) override {
        // `last` is raised before use, so the first voice is 1. Stopped voices keep their entry,
        // so an id is not reused and a test can still inspect a voice that was cut off.
        voices[++last] = {clip, volume, loop};
        return last;
    }
    void Stop(VoiceId v) override {
        // Checked first because operator[] would add an entry for an unknown id, and Sounding()
        // would then count it as playing.
        if (voices.count(v))
            voices[v].stopped = true;
    }
    void SetVolume(VoiceId v, float volume) override {
        if (voices.count(v))
            voices[v].volume = volume;
    }
    void SetMasterVolume(float v) override { master = v; }
    // Counts the voices that were not told to stop. The device keeps no time, so a clip that
    // simply ran out is still counted here.
    int Sounding() const {
        int n = 0;
        for (auto& [id, v] : voices)
            n += !v.stopped;
        return n;
    }
    std::map<VoiceId, Voice> voices;
    VoiceId last = 0;
    // -1 lies outside the 0 to 1 range that listener volumes are clamped to, so a master volume
    // that was never set cannot pass for a real one.
    float master = -1;
};

// A clip of `seconds` at 1000 Hz.
AudioClipPtr Clip(const char* name, float seconds) {
    // The cast cuts to whole samples: 0.5 seconds gives 500 samples, each 0.25.
    std::vector<float> s(static_cast<size_t>(seconds * 1000), 0.25f);
    return AudioClip::FromFloat(name, 1000, 1, s);
}

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world = std::make_unique<World>();
        auto d = std::make_unique<FakeDevice>();
        // Taken before ownership passes to Audio, as `d` is empty after the move.
        device = d.get();
        Audio::SetDevice(std::move(d));
    }
    void TearDown() override { world.reset(); }
    AudioSource* Source(AudioClipPtr clip) {
        auto* s = world->CreateGameObject("source")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    // Rounds to whole frames. In float 2.1f * 60 falls just short of 126, so a plain cast would
    // lose a frame.
    void Seconds(float s) { world->StepFrames(static_cast<int>(std::lround(s * 60))); }

    FakeDevice* device = nullptr;
    std::unique_ptr<World> world;
};

TEST_F(AudioSourceTest, PlayingLastsTheClipsLengthInGameTime) {
    AudioSource* s = Source(Clip("beep", 0.5f));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.4f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.4f, 1e-3);
    // 24 frames and now 12 more make 0.6 seconds, past the clip's 0.5.
    Seconds(0.2f);
    EXPECT_FALSE(s->isPlaying());
    ASSERT_EQ(device->voices.size(), 1u);
    EXPECT_EQ(device->voices[1].clip->name, "beep");
    EXPECT_FALSE(device->voices[1].loop);
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStoppedAndPlayRestartsFromTheStart) {
    AudioSource* s = Source(Clip("music", 0.5f));
    s->loop = true;
    s->Play();
    Seconds(2.1f);
    EXPECT_TRUE(s->isPlaying());
    // 2.1 seconds are four whole rounds of 0.5 and 0.1 into the fifth.
    EXPECT_NEAR(s->time(), 0.1f, 1e-3);
    s->Play(); // cuts the first voice off
    EXPECT_EQ(s->time(), 0.f);
    EXPECT_TRUE(device->voices[1].stopped);
    EXPECT_EQ(device->Sounding(), 1);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device->Sounding(), 0);
}

TEST_F(AudioSourceTest, ABankOfSourcesShowsWhichAreIdle) {
    std::vector<AudioSource*> bank = {Source(Clip("cut", 1)), Source(Clip("cut", 1)), Source(Clip("cut", 1))};
    bank[0]->Play();
    bank[1]->Play();
    Seconds(0.5f);
    EXPECT_TRUE(bank[0]->isPlaying());
    EXPECT_TRUE(bank[1]->isPlaying());
    EXPECT_FALSE(bank[2]->isPlaying());
    Seconds(0.6f);
    for (AudioSource* s : bank)
        EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, NoClipPlaysNothingAndDisablingStops) {
    AudioSource* none = Source(nullptr);
    none->Play();
    EXPECT_FALSE(none->isPlaying());
    EXPECT_TRUE(device->voices.empty());

    AudioSource* s = Source(Clip("a", 5));
    s->Play();
    s->PlayOneShot(Clip("b", 5), 0.5f);
    EXPECT_EQ(device->Sounding(), 2);
    // Takes the one-shot down together with the main voice: Sounding() goes from 2 to 0.
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device->Sounding(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnEveryEnable) {
    auto* go = world->CreateGameObject("auto");
    // Inactive while the source is set up, so that its first enable comes after the clip and
    // playOnAwake are in place.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Clip("loop", 1);
    s->playOnAwake = true;
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteReachTheVoicesAndOneShotsScale) {
    AudioSource* s = Source(Clip("a", 5));
    s->volume = 0.8f;
    s->Play();
    s->PlayOneShot(Clip("b", 5), 0.5f);
    EXPECT_FLOAT_EQ(device->voices[1].volume, 0.8f);
    // The source's 0.8 times the one-shot's own 0.5.
    EXPECT_FLOAT_EQ(device->voices[2].volume, 0.4f);
    s->mute = true;
    // `mute` is a plain field, so voices that are already playing learn of the change when the
    // world next steps.
    world->Step(1.f / 60);
    EXPECT_EQ(device->voices[1].volume, 0.f);
    EXPECT_EQ(device->voices[2].volume, 0.f);
    EXPECT_TRUE(s->isPlaying()); // muted still plays
}

TEST_F(AudioSourceTest, ListenerVolumeIsClampedAndReachesTheDevice) {
    AudioListener::SetVolume(0);
    EXPECT_EQ(device->master, 0.f);
    AudioListener::SetVolume(3);
    EXPECT_EQ(AudioListener::volume(), 1.f);
    AudioListener::SetVolume(-1);
    EXPECT_EQ(AudioListener::volume(), 0.f);
    // A device installed later takes the current volume.
    AudioListener::SetVolume(0.25f);
    auto d = std::make_unique<FakeDevice>();
    FakeDevice* second = d.get();
    Audio::SetDevice(std::move(d));
    EXPECT_EQ(second->master, 0.25f);
}

TEST_F(AudioSourceTest, ClipsAreFoundByNameAndConvertedFromInt16) {
    // Samples are scaled by 1/32768: 16384 becomes 0.5 and -32768 becomes -1. Four samples in two
    // channels make two frames.
    const std::int16_t pcm[] = {0, 16384, -32768, 32767};
    auto c = AudioClip::FromInt16("click", 22050, 2, pcm);
    EXPECT_EQ(c->frames(), 2u);
    EXPECT_FLOAT_EQ(c->samples[1], 0.5f);
    EXPECT_FLOAT_EQ(c->samples[2], -1.f);
    AudioClips::Register("", c);
    AudioClipRef ref;
    ref.SetName("click");
    EXPECT_EQ(ref.Get(), c);
    AudioClipRef byPointer(c);
    EXPECT_EQ(byPointer.name(), "click");
    ref.SetName("missing");
    EXPECT_FALSE(ref);
}

} // namespace
} // namespace sawfly
