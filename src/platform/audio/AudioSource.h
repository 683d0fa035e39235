#pragma once
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/IAudioDevice.h"
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

// Plays a clip through the current audio device. Whether it is playing follows game time
// (a clip of 0.5 s started now stops playing 0.5 s of game time later, unless it loops),
// so headless runs, with the silent device, see the same as a run with sound.
// Disabling or destroying the source stops it.
class AudioSource : public Component {
    SAWFLY_COMPONENT(AudioSource)
  public:
    ~AudioSource() override;

    AudioClipRef clip;
    float volume = 1; // 0..1
    bool loop = false;
    bool mute = false;
    // Plays `clip` each time the source is enabled.
    bool playOnAwake = false;

    // Plays `clip` from its start, cutting off what the source was playing.
    void Play();
    void Stop();
    // Plays a clip over whatever plays, at volume x volumeScale; Stop ends it too.
    // It does not count for isPlaying.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);

    // The main clip is playing.
    bool isPlaying() const { return playing_; }
    // Seconds into the main clip.
    float time() const { return time_; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

  private:
    float EffectiveVolume() const;

    struct OneShot {
        IAudioDevice::VoiceId voice;
        float remaining;
        float scale;
    };
    IAudioDevice::VoiceId voice_ = 0;
    bool playing_ = false;
    float time_ = 0;
    float length_ = 0;
    float appliedVolume_ = -1;
    std::vector<OneShot> oneShots_;
};

} // namespace sawfly
