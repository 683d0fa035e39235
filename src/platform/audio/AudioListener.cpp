/*
 * Keeps one master volume per run and passes each change straight on to the current audio device.
 */
#include "platform/audio/AudioListener.h"
#include "platform/run/RunState.h"

#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

namespace {
struct Volume {
    float value = 1;
};
} // namespace

float AudioListener::volume() {
    return RunLocal<Volume>().value;
}

void AudioListener::SetVolume(float v) {
    float& volume = RunLocal<Volume>().value;
    // std::clamp would let NaN through, so NaN becomes 0 (mute) first.
    volume = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
    Audio::Device().SetMasterVolume(volume);
}

} // namespace sawfly
