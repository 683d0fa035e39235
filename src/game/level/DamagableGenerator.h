#pragma once
#include "game/level/CollectableSpawner.h"

namespace sawfly {

// Puts harmful pickups (hazards) at the chosen places of a tile.
class DamagableGenerator : public CollectableSpawner {
    SAWFLY_COMPONENT(DamagableGenerator)
  public:
    Ref<Collectables> BaddyPrefab;

    void VisitFields(FieldVisitor& v) override;

  protected:
    Collectables* Template() const override;
};

} // namespace sawfly
