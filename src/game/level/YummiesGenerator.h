#pragma once
#include "game/level/CollectableSpawner.h"

namespace sawfly {

// Puts good pickups (health) at the chosen places of a tile.
class YummiesGenerator : public CollectableSpawner {
    SAWFLY_COMPONENT(YummiesGenerator)
  public:
    Ref<Collectables> GoodiesPrefab;

    void VisitFields(FieldVisitor& v) override;

  protected:
    Collectables* Template() const override;
};

} // namespace sawfly
