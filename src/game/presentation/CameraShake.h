#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace sawfly {

// Shakes the main camera for a moment: a random offset that dies away, laid over whatever
// moves the camera (its follow, its tweens) and taken off again frame by frame.
class CameraShake : public Component {
    SAWFLY_COMPONENT(CameraShake)
  public:
    // Starts a shake of `strength` world units that fades out over `seconds`; a stronger
    // shake replaces a weaker one.
    void Shake(float strength, float seconds);
    bool shaking() const { return left_ > 0; }

    void LateUpdate() override;
    void OnDisable() override { Settle(); }

  private:
    void Settle();
    Ref<Transform> camera_;
    Vec3 offset_{0}; // applied last frame
    Vec3 leftAt_{0}; // the camera's local position after it
    float strength_ = 0, length_ = 0, left_ = 0;
};

} // namespace sawfly
