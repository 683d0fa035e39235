#pragma once
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

// The first level's hint: a hand that drags side to side over the track until the player
// first steers. Hides itself on any other level, and for good once a finger moves in play.
class SteerHint : public Component {
    SAWFLY_COMPONENT(SteerHint)
  public:
    Ref<Transform> Hand;
    float sway = 180; // canvas units either side
    float period = 1.4f;

    void OnEnable() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

  private:
    float time_ = 0;
    bool steered_ = false;
    std::vector<int> fingers_; // put down during play: the title's swipe is no steer
};

} // namespace sawfly
