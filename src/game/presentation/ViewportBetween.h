#pragma once
#include "platform/scene/Component.h"

namespace sawfly {

class RectTransform;

// Fits its camera's viewport to the gap between two UI panels on every screen: from the
// bottom edge of Above to the top edge of Below, as wide as Above. The game-over drone
// stands between the panel's cards this way.
class ViewportBetween : public Component {
    SAWFLY_COMPONENT(ViewportBetween)
  public:
    Ref<RectTransform> Above;
    Ref<RectTransform> Below;
    float margin = 12; // canvas units kept clear of each panel

    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
