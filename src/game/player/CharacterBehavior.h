#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace sawfly {

class GameController;

// Common base of the player and the enemies.
class CharacterBehavior : public Component {
  public:
    // Takes the game controller from the registry.
    void Start() override;

  protected:
    Ref<GameController> GC; // not stored
};

} // namespace sawfly
