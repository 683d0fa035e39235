#pragma once
#include "platform/scene/Component.h"

namespace sawfly {

class IHealthToolKit;

// The one place where a character's life count changes: by one, then the toolkit reacts.
// The count is not bounded here; it may go below zero.
class Health : public Component {
    SAWFLY_COMPONENT(Health)
  public:
    Ref<IHealthToolKit> HealthInfo; // the toolkit on the same object; not stored

    void Start() override;

    int LoseLife();
    int RecoverLife();

  private:
    IHealthToolKit* Toolkit();
};

} // namespace sawfly
