#pragma once
#include "platform/scene/Component.h"

namespace sawfly {

// Hands the swipe detector's gestures to the gesture consumer on its own object. Subscribes
// once, at creation; once disabled it stays deaf.
class SwipeLogger : public Component {
    SAWFLY_COMPONENT(SwipeLogger)
  public:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Unsubscribe();
};

} // namespace sawfly
