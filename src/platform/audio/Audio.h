#pragma once
#include "platform/audio/IAudioDevice.h"

#include <memory>

namespace sawfly {

// The run's audio device (see RunState): the silent one until the program installs another.
class Audio {
  public:
    static IAudioDevice& Device();
    // Installs a device (nullptr: the silent one) and gives it the listener's volume.
    static void SetDevice(std::unique_ptr<IAudioDevice> device);
};

} // namespace sawfly
