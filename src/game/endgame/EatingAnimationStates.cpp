/*
 * Turns the game-start event into an animator trigger, through a subscription taken in Start and
 * dropped on disable or destroy.
 */
#include "game/endgame/EatingAnimationStates.h"

#include "game/core/GameController.h"
#include "platform/io/Fields.h"
#include "platform/render/Animator.h"

namespace sawfly {

void EatingAnimationStates::Start() {
    onGameStart_.Subscribe(GameController::START_THE_GAME(), this,
                           [](EatingAnimationStates& self) { self.StartEatingAnimation(); });
}

void EatingAnimationStates::OnDisable() {
    onGameStart_.Reset();
}

void EatingAnimationStates::OnDestroy() {
    onGameStart_.Reset();
}

void EatingAnimationStates::StartEatingAnimation() {
    // The animator is resolved at the moment of the call; with none set the event passes without
    // effect.
    if (Animator* a = MyAnim.Get())
        a->SetTrigger(kEatingTrigger);
}

void EatingAnimationStates::VisitFields(FieldVisitor& v) {
    Field(v, "MyAnim", MyAnim);
}

} // namespace sawfly
