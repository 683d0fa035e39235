/*
 * Each axis runs as an endless chain: a leg's completion callback starts the next leg towards the
 * opposite side. Start launches the chains and subscribes to the game's events, which pause or
 * resume the tweens on this transform.
 */
#include "game/presentation/SimpleMovementAnimation.h"

#include "game/core/GameController.h"
#include "platform/io/Fields.h"
#include "platform/tween/Tweens.h"

namespace sawfly {

void SimpleMovementAnimation::Start() {
    // Without a positive time there is no leg to run, so the axis is left alone.
    if (H_Speed_Time > 0)
        RepeatMovementX();
    if (V_Speed_Time > 0)
        RepeatMovementY();
    onGameStart_.Subscribe(GameController::START_THE_GAME(), this,
                           [](SimpleMovementAnimation& self) { self.PlayAllTweens(); });
    onStateChange_.Subscribe(GameController::GAME_STATE_CHANGE(), this,
                             [](SimpleMovementAnimation& self, GameState s) { self.GameStateCallback(s); });
}

void SimpleMovementAnimation::RepeatMovementX() {
    // Flipped before the move, so a value of 6 sends the first leg to -6 and the second to +6.
    // Each leg takes the same time: from 0 the first covers 6 units, the next 12, at twice the
    // speed.
    MaximumRight = -MaximumRight;
    // The callback can fire after this component is gone; the reference is then empty and the
    // chain ends.
    Ref<SimpleMovementAnimation> me(this);
    Tweens::LocalMoveX(transform(), MaximumRight, H_Speed_Time).SetEase(Ease::Linear).OnComplete([me] {
        if (me)
            me->RepeatMovementX();
    });
}

void SimpleMovementAnimation::RepeatMovementY() {
    // Same scheme as the horizontal swing, with its own time, so the two axes need not turn
    // together.
    MaximumUp = -MaximumUp;
    Ref<SimpleMovementAnimation> me(this);
    Tweens::LocalMoveY(transform(), MaximumUp, V_Speed_Time).SetEase(Ease::Linear).OnComplete([me] {
        if (me)
            me->RepeatMovementY();
    });
}

void SimpleMovementAnimation::GameStateCallback(GameState newState) {
    // Every other state resumes the swing, not just PLAYING.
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
    onGameStart_.Reset();
    onStateChange_.Reset();
}

void SimpleMovementAnimation::OnDisable() {
    Unsubscribe();
}

void SimpleMovementAnimation::OnDestroy() {
    Unsubscribe();
}

// The two maxima are visited with the sign of the leg under way.
void SimpleMovementAnimation::VisitFields(FieldVisitor& v) {
    Field(v, "V_Speed_Time", V_Speed_Time);
    Field(v, "MaximumUp", MaximumUp);
    Field(v, "H_Speed_Time", H_Speed_Time);
    Field(v, "MaximumRight", MaximumRight);
}

} // namespace sawfly
