#pragma once
#include "platform/services/Haptics.h"

#include <vector>

namespace sawfly {

// Records the pulses that were played (those sent while switched on); for tests.
class HapticsRecorder final : public SwitchedHaptics {
  public:
    std::vector<HapticPulse> pulses;

  protected:
    void Play(HapticPulse pulse) override { pulses.push_back(pulse); }
};

} // namespace sawfly
