#pragma once
#include "platform/audio/IAudioDevice.h"

#include <memory>

namespace sawfly {

// The current audio device: the silent one until the program installs another.
// Main thread only.
class Audio {
  public:
    static IAudioDevice& Device();
    // Installs a device (nullptr: the silent one) and gives it the listener's volume.
    static void SetDevice(std::unique_ptr<IAudioDevice> device);
};

} // namespace sawfly
