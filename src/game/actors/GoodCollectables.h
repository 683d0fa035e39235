#pragma once
#include "game/actors/Collectables.h"

namespace sawfly {

// A health pickup: gives the toucher one life back.
class GoodCollectables : public Collectables {
    SAWFLY_COMPONENT(GoodCollectables)
  public:
    bool ExecuteCollectable(GameObject& toucher) override;
};

} // namespace sawfly
