#include "game/endgame/EatingAnimationStates.h"

#include "game/core/GameController.h"
#include "platform/io/Fields.h"
#include "platform/render/Animator.h"

namespace sawfly {

void EatingAnimationStates::Start() {
    Ref<EatingAnimationStates> self(this);
    GameController::START_THE_GAME().Add(this, [self] {
        if (self)
            self->StartEatingAnimation();
    });
}

void EatingAnimationStates::OnDisable() {
    GameController::START_THE_GAME().Remove(this);
}

void EatingAnimationStates::OnDestroy() {
    GameController::START_THE_GAME().Remove(this);
}

void EatingAnimationStates::StartEatingAnimation() {
    if (Animator* a = MyAnim.Get())
        a->SetTrigger(kEatingTrigger);
}

void EatingAnimationStates::VisitFields(FieldVisitor& v) {
    Field(v, "MyAnim", MyAnim);
}

} // namespace sawfly
