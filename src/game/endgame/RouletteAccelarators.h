#pragma once
#include "platform/scene/Component.h"

namespace sawfly {

class LastLevelController;

// An accelerator gate: the rope passing through it reshuffles the deck once, and the gate
// goes away.
class RouletteAccelarators : public Component {
    SAWFLY_COMPONENT(RouletteAccelarators)
  public:
    float AccelarationTime = 0;
    Ref<LastLevelController> ParentScript;

    void OnTriggerEnter(Collider& other) override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
