/*
 * Walks an enemy along its waypoints with one tween. Start works out the walking time, builds the
 * tween, pauses it and only then subscribes to the game's events, which play and pause it from
 * there on. Pausing and playing address the enemy's transform, not the stored tween handle.
 */
#include "game/actors/EnemyMovement.h"

#include "game/core/GameController.h"
#include "platform/io/Fields.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/services/Random.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace sawfly {

// Each 10 units of z take one second off both bounds, down to the floors of 20 and 45. A range of
// 30 to 60 gives 25 and 55 at z 50, but 20 and 45 at z 200.
std::pair<float, float> EnemyMovement::TimeBounds(float lo, float hi, float z) {
    const float d = z / 10.f;
    return {std::max(lo - d, kMinShortestTime), std::max(hi - d, kMinLongestTime)};
}

void EnemyMovement::Start() {
    // Without a level, or with a range of fewer than two values, these zeros put an enemy at z 0
    // or beyond on the two floors.
    float lo = 0, hi = 0;
    if (const ILevelDescription* level = LevelMaster.Get())
        if (const auto& range = level->DescribedLevel().EnemyMoveSpeedRange; range && range->size() >= 2) {
            lo = (*range)[0];
            hi = (*range)[1];
        }
    const auto [shortest, longest] = TimeBounds(lo, hi, transform().position().z);
    if (MovementTimeRangeMinMax.size() < 2)
        MovementTimeRangeMinMax.resize(2);
    MovementTimeRangeMinMax[0] = shortest;
    MovementTimeRangeMinMax[1] = longest;
    if (RandomMovementTime)
        AnimationTime = Random::Range(MovementTimeRangeMinMax[0], MovementTimeRangeMinMax[1]);

    // A path component's waypoints replace the stored ones. This must follow the choice of
    // AnimationTime, which the tween takes as its duration.
    if (IWaypointPath* path = GetComponent<IWaypointPath>())
        WayPoints = path->ReturnWaypoints();
    // An enemy without a path stands where it was put.
    if (!WayPoints.empty())
        EnemyMoveAnimationTween = Tweens::Path(transform(), WayPoints, AnimationTime, PathType::Linear, 10)
                                      .SetOptions(false, AxisLock::Y, AxisLock::X | AxisLock::Z)
                                      .SetLookAt(0.01f);
    PauseAllTweens();

    onGameStart_.Subscribe(GameController::START_THE_GAME(), this,
                           [](EnemyMovement& self) { self.PlayAllTweens(); });
    onStateChange_.Subscribe(GameController::GAME_STATE_CHANGE(), this,
                             [](EnemyMovement& self, GameState s) { self.GameStateCallback(s); });
}

// Called from both OnDisable and OnDestroy, so it can run twice for one enemy.
void EnemyMovement::Unsubscribe() {
    onGameStart_.Reset();
    onStateChange_.Reset();
}

void EnemyMovement::OnDisable() {
    Unsubscribe();
}

void EnemyMovement::OnDestroy() {
    Unsubscribe();
}

void EnemyMovement::GameStateCallback(GameState newState) {
    if (newState == GameState::PAUSE || newState == GameState::GAMEOVER)
        PauseAllTweens();
    else
        PlayAllTweens();
}

void EnemyMovement::PauseAllTweens() {
    Tweens::Pause(transform());
}

void EnemyMovement::PlayAllTweens() {
    if (Animator* animator = self.Get())
        animator->SetTrigger("Running");
    Tweens::Play(transform());
}

void EnemyMovement::CrossingTheFInishLine() {
    // The walk has to end first, or two tweens would move the same transform.
    EnemyMoveAnimationTween.Kill(false);
    const Vec3 target = transform().localPosition() + transform().forward() * HorizontalDistance;
    // The enemy may be destroyed during the leap, so the callback checks the reference before it
    // adds the body.
    Ref<GameObject> body(&gameObject());
    Tweens::LocalJump(transform(), target, VerticalDistance, 1, JumpTime).OnComplete([body] {
        if (GameObject* go = body.Get())
            if (!go->GetComponent<Rigidbody>())
                go->AddComponent<Rigidbody>()->useGravity = true;
    });
}

void EnemyMovement::VisitFields(FieldVisitor& v) {
    Field(v, "LevelMaster", LevelMaster);
    Field(v, "WayPoints", WayPoints);
    Field(v, "RandomMovementTime", RandomMovementTime);
    Field(v, "AnimationTime", AnimationTime);
    Field(v, "MovementTimeRangeMinMax", MovementTimeRangeMinMax);
    Field(v, "self", self);
    Field(v, "HorizontalDistance", HorizontalDistance);
    Field(v, "VerticalDistance", VerticalDistance);
    Field(v, "JumpTime", JumpTime);
}

} // namespace sawfly
