/*
 * Keeps one audio device per run, starting with a NullAudioDevice so that callers have a device
 * from the first call.
 */
#include "platform/audio/Audio.h"
#include "platform/run/RunState.h"

#include "platform/audio/AudioListener.h"

namespace sawfly {

namespace {
struct Device {
    std::unique_ptr<IAudioDevice> device = std::make_unique<NullAudioDevice>();
};
// The run's device.
std::unique_ptr<IAudioDevice>& Current() {
    return RunLocal<Device>().device;
}
} // namespace

IAudioDevice& Audio::Device() {
    return *Current();
}

void Audio::SetDevice(std::unique_ptr<IAudioDevice> device) {
    // Null is replaced here, so Current() stays non-null, as Device() needs.
    Current() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    Current()->SetMasterVolume(AudioListener::volume());
}

} // namespace sawfly
