#include "platform/audio/AudioListener.h"

#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

namespace {
float g_volume = 1;
}

float AudioListener::volume() {
    return g_volume;
}

void AudioListener::SetVolume(float v) {
    g_volume = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
    Audio::Device().SetMasterVolume(g_volume);
}

} // namespace sawfly
