#pragma once
#include "platform/audio/IAudioDevice.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sawfly {

// Sound through OpenAL, which the browser build plays through Web Audio: each clip becomes
// a 16-bit buffer the first time it plays (again when its version changes); voices are a
// fixed pool of sources. The audio context is made in the page's first touch, click or key
// (a browser refuses to start one before): until then single sounds are dropped and loops
// wait, keeping their voices, to start then.
class WebAudioDevice : public IAudioDevice {
  public:
    static constexpr int kVoices = 32;

    // Null with `error` set when the browser gives no audio context.
    static std::unique_ptr<WebAudioDevice> Open(std::string& error);
    ~WebAudioDevice() override;

    bool audible() const override { return true; }
    VoiceId Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override;

    // Silences everything while the page is hidden, and brings it back.
    void Pause(bool paused);

    // The audio context, made in the page's first gesture; nothing when it cannot be made.
    void Start();

  private:
    WebAudioDevice() = default;
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        std::uint64_t version = 0;
        unsigned id = 0;
    };
    struct Pending {
        AudioClipPtr clip;
        float volume = 1;
        VoiceId voice = 0;
    };
    VoiceId Start(const AudioClipPtr& clip, float volume, bool loop, VoiceId voice);
    unsigned BufferFor(const AudioClipPtr& clip);
    int SourceOf(VoiceId voice) const;
    bool Playing(int source) const;
    void FreeUnused();

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::vector<unsigned> sources_;
    std::vector<VoiceId> voices_;           // by source
    std::vector<const AudioClip*> playing_; // clip on each source
    std::vector<Pending> pending_;          // loops asked for before the first gesture
    VoiceId next_ = 0;
    float master_ = 1;
    bool paused_ = false;
};

} // namespace sawfly
