#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sawfly {

// A sound made by code: interleaved PCM samples in -1..1 at `sampleRate`, one or two channels.
// A deferred clip (`Deferred`) knows its length at once and makes its samples when they are
// first needed: `Synthesise()` (which the sound devices call) runs the synthesiser once.
// Code that reads `samples` directly calls `Synthesise()` first.
struct AudioClip {
    using Synthesiser = std::function<std::vector<float>()>;

    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples; // frames x channels, interleaved
    // Bumped after the samples change, so a device can convert them again.
    std::uint64_t version = 0;

    static std::shared_ptr<AudioClip> FromFloat(std::string name, int sampleRate, int channels,
                                                std::span<const float> samples);
    // 16-bit samples, full scale at +-32768.
    static std::shared_ptr<AudioClip> FromInt16(std::string name, int sampleRate, int channels,
                                                std::span<const std::int16_t> samples);
    // `frames` sample frames that `synthesise` makes when they are first needed.
    static std::shared_ptr<AudioClip> Deferred(std::string name, int sampleRate, int channels,
                                               std::size_t frames, Synthesiser synthesise);
    // Makes the samples of a deferred clip if they are not made yet; main thread only.
    void Synthesise();
    bool synthesised() const { return !synthesiser_; }

    // Sample frames (one sample per channel each).
    std::size_t frames() const {
        if (synthesiser_)
            return deferredFrames_;
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    // Seconds.
    float length() const {
        return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0;
    }

  private:
    Synthesiser synthesiser_;
    std::size_t deferredFrames_ = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

} // namespace sawfly
