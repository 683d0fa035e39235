#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace sawfly {

// At start-up picks a random destination (x from 0 to 10, y 1, z 3, local) and glides there
// in a short burst of kSteps steps, kStepInterval seconds apart.
class RandomSmoothMovement : public Component {
    SAWFLY_COMPONENT(RandomSmoothMovement)
  public:
    static constexpr int kSteps = 25;
    static constexpr float kStepInterval = 0.02f;

    Vec3 newDestinationForTarget{0, 0, 0};

    void Start() override;
    void VisitFields(FieldVisitor& v) override;

    // The local position after step k (0 to kSteps - 1) of a glide from `from` to `to`: an
    // even share of the way per step, at `to` after the last.
    static Vec3 StepPosition(const Vec3& from, const Vec3& to, int k);

  private:
    Routine SawNoseRotation();
};

} // namespace sawfly
