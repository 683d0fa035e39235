/*
 * Plays one main clip and any number of overlapping one-shots through the current audio device,
 * while keeping its own clock in game time. Play starts the main voice and Update advances the
 * clock, decides when the clip has ended and sends volume changes to the voices. The device is
 * never asked whether a voice has finished; the clip lengths alone decide that. Disabling and
 * destroying both go through Stop.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

AudioSource::~AudioSource() = default;

float AudioSource::EffectiveVolume() const {
    return mute ? 0.f : std::clamp(volume, 0.f, 1.f);
}

void AudioSource::Play() {
    IAudioDevice& device = Audio::Device();
    if (voice_)
        device.Stop(voice_);
    // Cleared before the clip is checked, so a source without a clip ends up stopped, with no
    // stale voice id.
    voice_ = 0;
    time_ = 0;
    const AudioClipPtr& c = clip.Get();
    if (!c) {
        playing_ = false;
        return;
    }
    // Remembered so that Update calls the device only when the volume or mute has changed since.
    appliedVolume_ = EffectiveVolume();
    voice_ = device.Play(c, appliedVolume_, loop);
    length_ = c->length();
    playing_ = true;
}

void AudioSource::Stop() {
    IAudioDevice& device = Audio::Device();
    if (voice_)
        device.Stop(voice_);
    for (const OneShot& s : oneShots_)
        device.Stop(s.voice);
    oneShots_.clear();
    voice_ = 0;
    playing_ = false;
    time_ = 0;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot)
        return;
    float scale = std::clamp(volumeScale, 0.f, 1.f);
    IAudioDevice::VoiceId v = Audio::Device().Play(oneShot, EffectiveVolume() * scale, false);
    // Voice 0 means the device did not play the clip, so there is nothing to follow.
    if (v)
        oneShots_.push_back({v, oneShot->length(), scale});
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip)
        Play();
}

void AudioSource::Update() {
    const float dt = world().time().deltaTime;
    IAudioDevice& device = Audio::Device();
    if (playing_) {
        time_ += dt;
        if (time_ >= length_) {
            // A looping clip of length 0 ends like any other, which keeps fmod from dividing by
            // zero. With length 0.5 and time 1.2 the clock wraps to 0.2.
            if (loop && length_ > 0) {
                time_ = std::fmod(time_, length_);
            } else {
                playing_ = false; // the device's voice ends by itself
                voice_ = 0;
                time_ = 0;
            }
        }
    }
    const float v = EffectiveVolume();
    if (v != appliedVolume_) {
        appliedVolume_ = v;
        if (voice_)
            device.SetVolume(voice_, v);
        // Each one-shot keeps its own scale: source volume 0.5 and scale 0.5 give 0.25.
        for (const OneShot& s : oneShots_)
            device.SetVolume(s.voice, v * s.scale);
    }
    for (OneShot& s : oneShots_)
        s.remaining -= dt;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.remaining <= 0; });
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::VisitFields(FieldVisitor& v) {
    Field(v, "clip", clip);
    Field(v, "volume", volume);
    Field(v, "loop", loop);
    Field(v, "mute", mute);
    Field(v, "playOnAwake", playOnAwake);
}

} // namespace sawfly
