#pragma once
#include "platform/audio/AudioClip.h"

#include <cstdint>

namespace sawfly {

// Where sounds are heard. A voice is one playing clip; its id is never reused, and calls
// on a voice that has finished do nothing. Volumes are 0..1.
class IAudioDevice {
  public:
    using VoiceId = std::uint64_t; // 0: no voice

    virtual ~IAudioDevice() = default;
    // False for the silent device.
    virtual bool audible() const = 0;
    // Starts the clip from its beginning; 0 when it cannot be played.
    virtual VoiceId Play(const AudioClipPtr& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // The global volume every voice is scaled by (the listener's).
    virtual void SetMasterVolume(float volume) = 0;
};

// No sound: voices get ids and are forgotten. Headless runs and machines without sound.
class NullAudioDevice : public IAudioDevice {
  public:
    bool audible() const override { return false; }
    VoiceId Play(const AudioClipPtr& clip, float, bool) override { return clip ? ++last_ : 0; }
    void Stop(VoiceId) override {}
    void SetVolume(VoiceId, float) override {}
    void SetMasterVolume(float) override {}

  private:
    VoiceId last_ = 0;
};

} // namespace sawfly
