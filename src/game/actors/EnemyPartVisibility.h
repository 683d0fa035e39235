#pragma once
#include "platform/scene/Component.h"

namespace sawfly {

// On a drawn part of an enemy (its body, say) when the enemy's own object draws nothing
// until it is cut: the part leaving the view of every camera counts as the enemy leaving it.
class EnemyPartVisibility : public Component {
    SAWFLY_COMPONENT(EnemyPartVisibility)
  public:
    void OnBecameInvisible() override;
};

} // namespace sawfly
