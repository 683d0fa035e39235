/*
 * Builds clips either from samples at hand or from a synthesiser that runs later. Both ways force
 * the rate to at least 1 and the channels to 1 or 2, and clamp samples to the -1..1 range.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace sawfly {

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, int sampleRate, int channels,
                                                std::span<const float> samples) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sampleRate = std::max(1, sampleRate);
    c->channels = std::clamp(channels, 1, 2);
    c->samples.reserve(samples.size());
    for (float s : samples)
        c->samples.push_back(std::clamp(s, -1.f, 1.f));
    return c;
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, int sampleRate, int channels,
                                                std::span<const std::int16_t> samples) {
    std::vector<float> f(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    for (std::size_t i = 0; i < samples.size(); ++i)
        f[i] = static_cast<float>(samples[i]) / 32768.f;
    return FromFloat(std::move(name), sampleRate, channels, f);
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int sampleRate, int channels,
                                               std::size_t frames, Synthesiser synthesise) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sampleRate = std::max(1, sampleRate);
    c->channels = std::clamp(channels, 1, 2);
    c->deferredFrames_ = frames;
    c->synthesiser_ = std::move(synthesise);
    return c;
}

void AudioClip::Synthesise() {
    if (!synthesiser_)
        return;
    // Taken out before it runs, so a nested call returns at once. A moved-from std::function has
    // an unspecified state, so it is then cleared explicitly.
    Synthesiser make = std::move(synthesiser_);
    synthesiser_ = nullptr;
    std::vector<float> made = make();
    // The length promised is the length played.
    made.resize(deferredFrames_ * static_cast<std::size_t>(channels), 0.f);
    samples.clear();
    samples.reserve(made.size());
    for (float s : made)
        samples.push_back(std::clamp(s, -1.f, 1.f));
    ++version;
}

} // namespace sawfly
