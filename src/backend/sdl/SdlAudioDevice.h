#pragma once
#include "platform/audio/IAudioDevice.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace sawfly {

// Sound through SDL_mixer: each clip becomes a chunk in the device's format the first time
// it plays (again when its version changes); voices are mixer channels.
class SdlAudioDevice : public IAudioDevice {
  public:
    static constexpr int kChannels = 32;

    // Opens the default sound device; null with `error` set when there is none.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;

    bool audible() const override { return true; }
    VoiceId Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override;

    int sampleRate() const { return rate_; }

  private:
    SdlAudioDevice() = default;
    struct Chunk {
        std::weak_ptr<AudioClip> clip;
        std::uint64_t version = 0;
        std::vector<std::uint8_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    Chunk* ChunkFor(const AudioClipPtr& clip);
    int ChannelOf(VoiceId voice) const;
    void FreeUnused();

    int rate_ = 0;
    unsigned short format_ = 0;
    int channels_ = 0;
    std::unordered_map<const AudioClip*, Chunk> chunks_;
    std::vector<VoiceId> voices_;           // by mixer channel
    std::vector<const AudioClip*> playing_; // clip on each channel
    VoiceId next_ = 0;
};

} // namespace sawfly
