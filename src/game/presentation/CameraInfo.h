#pragma once
#include "platform/scene/Component.h"

namespace sawfly {

class Camera;

// Hands its camera to the camera manager when it starts.
class CameraInfo : public Component {
    SAWFLY_COMPONENT(CameraInfo)
  public:
    Ref<Camera> info;

    void Start() override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
