#pragma once
#include "platform/scene/Component.h"

namespace sawfly {

class Renderer;

// Hands the material of `self` (the drone's body) to the drone of the HUD's game-over picture
// at start-up.
class SendColorInfo : public Component {
    SAWFLY_COMPONENT(SendColorInfo)
  public:
    Ref<Renderer> self;

    void Start() override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
