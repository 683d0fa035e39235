#include "game/presentation/SimpleMovementAnimation.h"

#include "game/core/GameController.h"
#include "platform/io/Fields.h"
#include "platform/tween/Tweens.h"

namespace sawfly {

void SimpleMovementAnimation::Start() {
    if (H_Speed_Time > 0)
        RepeatMovementX();
    if (V_Speed_Time > 0)
        RepeatMovementY();
    Ref<SimpleMovementAnimation> me(this);
    GameController::START_THE_GAME().Add(this, [me] {
        if (me)
            me->PlayAllTweens();
    });
    GameController::GAME_STATE_CHANGE().Add(this, [me](GameState s) {
        if (me)
            me->GameStateCallback(s);
    });
}

void SimpleMovementAnimation::RepeatMovementX() {
    MaximumRight = -MaximumRight;
    Ref<SimpleMovementAnimation> me(this);
    Tweens::LocalMoveX(transform(), MaximumRight, H_Speed_Time).SetEase(Ease::Linear).OnComplete([me] {
        if (me)
            me->RepeatMovementX();
    });
}

void SimpleMovementAnimation::RepeatMovementY() {
    MaximumUp = -MaximumUp;
    Ref<SimpleMovementAnimation> me(this);
    Tweens::LocalMoveY(transform(), MaximumUp, V_Speed_Time).SetEase(Ease::Linear).OnComplete([me] {
        if (me)
            me->RepeatMovementY();
    });
}

void SimpleMovementAnimation::GameStateCallback(GameState newState) {
    if (newState == GameState::PAUSE || newState == GameState::GAMEOVER)
        PauseAllTweens();
    else
        PlayAllTweens();
}

void SimpleMovementAnimation::PlayAllTweens() {
    Tweens::Play(transform());
}

void SimpleMovementAnimation::PauseAllTweens() {
    Tweens::Pause(transform());
}

void SimpleMovementAnimation::Unsubscribe() {
    GameController::START_THE_GAME().Remove(this);
    GameController::GAME_STATE_CHANGE().Remove(this);
}

void SimpleMovementAnimation::OnDisable() {
    Unsubscribe();
}

void SimpleMovementAnimation::OnDestroy() {
    Unsubscribe();
}

void SimpleMovementAnimation::VisitFields(FieldVisitor& v) {
    Field(v, "V_Speed_Time", V_Speed_Time);
    Field(v, "MaximumUp", MaximumUp);
    Field(v, "H_Speed_Time", H_Speed_Time);
    Field(v, "MaximumRight", MaximumRight);
}

} // namespace sawfly
