#pragma once
#include "platform/scene/Component.h"

namespace sawfly {

class Camera;

// Tells the materials of every wall between the camera and the target where on screen the
// target is, so the wall shader cuts a hole around it. Only while its camera is in use.
class CutoutObject : public Component {
    SAWFLY_COMPONENT(CutoutObject)
  public:
    static constexpr const char* kCutoutPos = "_CutoutPos";
    static constexpr const char* kCutoutSize = "_CutoutSize";
    static constexpr const char* kFalloffSize = "_FalloffSize";
    static constexpr float kCutoutSizeValue = 0.1f;
    static constexpr float kFalloffSizeValue = 0.05f;

    Ref<Transform> targetObject;
    int wallMask = -1;
    Ref<Camera> mainCamera;

    void Awake() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
