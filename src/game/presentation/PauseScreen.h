#pragma once
#include "game/core/GameTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/EventSubscription.h"

namespace sawfly {

// Shows its panel while a level is paused; hides it when play goes on, ends or starts.
class PauseScreen : public Component {
    SAWFLY_COMPONENT(PauseScreen)
  public:
    Ref<GameObject> Panel;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    void VisitFields(FieldVisitor& v) override;

  private:
    void OnState(GameState state);
    bool listening_ = false;
    EventSubscription<> onGameStart_;
    EventSubscription<GameState> onStateChange_;
};

} // namespace sawfly
