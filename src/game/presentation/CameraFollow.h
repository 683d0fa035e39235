#pragma once
#include "platform/scene/Component.h"

namespace sawfly {

// Moves its camera along local z by as much as the target moved along its own local z.
class CameraFollow : public Component {
    SAWFLY_COMPONENT(CameraFollow)
  public:
    Ref<Transform> TargetToFollow;
    float BeforeChange = 0;
    float AfterChange = 0;
    float DeltaChange = 0;

    void Update() override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
