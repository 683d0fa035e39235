#pragma once
#include "platform/scene/Component.h"

namespace sawfly {

// Sets the "Multiplier" parameter of the animator on its object, by which that object's
// animations scale their speed. Adds an animator when the object has none.
class SetAnimationSpeed : public Component {
    SAWFLY_COMPONENT(SetAnimationSpeed)
  public:
    float Multiplier = 1;

    void Awake() override;
    void Start() override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
