#pragma once
#include "platform/scene/Component.h"

namespace sawfly {

// A panel that springs up to its size whenever it is shown.
class PopIn : public Component {
    SAWFLY_COMPONENT(PopIn)
  public:
    float from = 0.8f;      // of its size, at the start
    float duration = 0.25f; // seconds

    void OnEnable() override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
