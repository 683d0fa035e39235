#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/EventSubscription.h"

namespace sawfly {

class LastLevelController;

// Sets a roulette deck spinning when the game starts; the deck keeps the spin's handle, so
// taking a door stops it.
class DeckSpinOnStart : public Component {
    SAWFLY_COMPONENT(DeckSpinOnStart)
  public:
    Ref<LastLevelController> Deck;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

  private:
    EventSubscription<> onGameStart_;
};

} // namespace sawfly
