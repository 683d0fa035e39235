#pragma once
#include "platform/scene/Component.h"

namespace sawfly {

// Diagnostic: logs "Kaboom" for every trigger contact that begins on its object.
class testTrigger : public Component {
    SAWFLY_COMPONENT(testTrigger)
  public:
    void OnTriggerEnter(Collider& other) override;
};

} // namespace sawfly
