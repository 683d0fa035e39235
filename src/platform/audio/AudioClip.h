#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sawfly {

// A sound made by code: interleaved PCM samples in -1..1 at `sampleRate`, one or two channels.
struct AudioClip {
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

    // Sample frames (one sample per channel each).
    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    // Seconds.
    float length() const {
        return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0;
    }
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

} // namespace sawfly
