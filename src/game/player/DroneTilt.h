#pragma once
#include "game/player/TiltType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace sawfly {

// Rolls the drone's visual left, right or level, or shakes it. One tilt routine holds the
// slot at a time; a forced request stops it and takes the slot.
class DroneTilt : public Component {
    SAWFLY_COMPONENT(DroneTilt)
  public:
    static constexpr float kTiltAngle = 15;
    static constexpr float kTiltTime = 0.2f;
    static constexpr float kShakeStepTime = 0.1f;

    RoutineHandle DroneAnimation; // not stored
    Ref<Transform> DroneVisualRepresentation;

    // Switching off stops the routines; none is left holding the slot.
    void OnDisable() override { DroneAnimation = {}; }
    void VisitFields(FieldVisitor& v) override;

    void Tilt(TiltType direction, bool ForceStopTheAnimation);
    bool SlotTaken() const { return static_cast<bool>(DroneAnimation); }

    Routine TiltLeft();
    Routine TiltRight();
    Routine ReturnToDefaultPosition();
    Routine Shake();

  private:
    void RotateTo(float z, float duration, std::function<void()> done);
};

} // namespace sawfly
