#pragma once
#include "platform/services/Haptics.h"
#include "platform/services/LinkOpener.h"

namespace sawfly {

// Haptic pulses as the phone's vibration (navigator.vibrate); silent where there is none
// and before the page's first touch.
class WebHaptics : public SwitchedHaptics {
  protected:
    void Play(HapticPulse pulse) override;
};

// Web links open in a new tab, cut off from the game's page.
class WebLinkOpener : public ILinkOpener {
  public:
    bool OpenURL(std::string url) override;
};

} // namespace sawfly
