#pragma once
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"

namespace sawfly {

// Grows a see-through visual while something blocks the camera's line of sight to it and
// shrinks it away once the first thing the ray meets is the visual's own kind again.
class CameraWallHack : public Component {
    SAWFLY_COMPONENT(CameraWallHack)
  public:
    static constexpr float kScaleTime = 2;
    static constexpr float kBlockedScale = 10;

    Ref<GameObject> CutVisualObject;
    int LayerToWork = -1;
    // The last hit; its object pointers are cleared after each frame's use.
    RaycastHit hit;

    void Update() override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
