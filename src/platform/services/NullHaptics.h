#pragma once
#include "platform/services/Haptics.h"

namespace sawfly {

// Keeps the switch and plays nothing: where no controller or motor is there.
class NullHaptics final : public SwitchedHaptics {
  protected:
    void Play(HapticPulse) override {}
};

} // namespace sawfly
