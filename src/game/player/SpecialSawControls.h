#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace sawfly {

// On the saw: at the close-up ending the saw leaves its rope and stands at its parent's
// origin, facing a point ahead.
class SpecialSawControls : public Component {
    SAWFLY_COMPONENT(SpecialSawControls)
  public:
    Ref<Transform> whatToLookAt;
    Ref<GameObject> IAmHangingFrom;
    bool CrossTheFinishLine = false;

    void Update() override;
    void VisitFields(FieldVisitor& v) override;

    void CrossedTheFinishLine();
};

} // namespace sawfly
