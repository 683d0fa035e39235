#pragma once
#include "game/core/GameTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/EventSubscription.h"

namespace sawfly {

enum class GameState;

// Swings its object back and forth along local X and Y, one linear leg after another, from
// start-up on; the swing pauses with the game and resumes when play goes on.
class SimpleMovementAnimation : public Component {
    SAWFLY_COMPONENT(SimpleMovementAnimation)
  public:
    // Seconds per vertical leg; 0 or less: no vertical swing.
    float V_Speed_Time = 0;
    // Vertical swing between local Y -MaximumUp and +MaximumUp; the sign flips every leg.
    float MaximumUp = 2;
    // Seconds per horizontal leg; 0 or less: no horizontal swing.
    float H_Speed_Time = 0;
    // Horizontal swing between local X -MaximumRight and +MaximumRight.
    float MaximumRight = 6;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

    void RepeatMovementX();
    void RepeatMovementY();
    void GameStateCallback(GameState newState);
    void PlayAllTweens();
    void PauseAllTweens();

  private:
    void Unsubscribe();
    EventSubscription<> onGameStart_;
    EventSubscription<GameState> onStateChange_;
};

} // namespace sawfly
