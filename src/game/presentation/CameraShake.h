#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace sawfly {

class Camera;

// Shakes the main camera's view for a moment: an offset that dies away, laid over the view
// (Camera::viewOffset) so that nothing that moves the camera itself is disturbed.
class CameraShake : public Component {
    SAWFLY_COMPONENT(CameraShake)
  public:
    // Starts a shake of `strength` world units that fades out over `seconds`; a stronger
    // shake replaces a weaker one.
    void Shake(float strength, float seconds);
    bool shaking() const { return left_ > 0; }

    void LateUpdate() override;
    void OnDisable() override { Settle(); }
    void OnDestroy() override { Settle(); }

  private:
    void Settle();
    Ref<Camera> camera_; // the camera shaken last
    float strength_ = 0, length_ = 0, left_ = 0;
};

} // namespace sawfly
