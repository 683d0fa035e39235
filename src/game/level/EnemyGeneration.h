#pragma once
#include "platform/scene/Component.h"

namespace sawfly {

// A tile's enemy spawner.
class EnemyGeneration : public Component {
    SAWFLY_COMPONENT(EnemyGeneration)
  public:
    // Filled by the spawner work; nothing to do yet.
    virtual void RemoveAllEnemies();
    // Filled by the spawner work; nothing to do yet.
    virtual void RemoveClearGenerateEnemiesBasedOnCount();
};

} // namespace sawfly
