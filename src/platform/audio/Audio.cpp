#include "platform/audio/Audio.h"

#include "platform/audio/AudioListener.h"

namespace sawfly {

namespace {
std::unique_ptr<IAudioDevice>& Current() {
    static std::unique_ptr<IAudioDevice> d = std::make_unique<NullAudioDevice>();
    return d;
}
} // namespace

IAudioDevice& Audio::Device() {
    return *Current();
}

void Audio::SetDevice(std::unique_ptr<IAudioDevice> device) {
    Current() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    Current()->SetMasterVolume(AudioListener::volume());
}

} // namespace sawfly
