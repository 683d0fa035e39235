#pragma once
#include "game/core/SceneRoles.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/EventSubscription.h"
#include "platform/tween/Tween.h"

#include <vector>

namespace sawfly {

class Animator;
enum class GameState;

// An enemy's walk: one path tween through its path, built paused at start-up, played when
// the game starts and paused and resumed with the game state. At the enemies' finish line
// it stops, leaps forward and falls.
class EnemyMovement : public Component {
    SAWFLY_COMPONENT(EnemyMovement)
  public:
    static constexpr float kMinShortestTime = 20;
    static constexpr float kMinLongestTime = 45;

    Ref<ILevelDescription> LevelMaster;
    std::vector<Vec3> WayPoints;
    bool RandomMovementTime = false;
    float AnimationTime = 30;
    std::vector<float> MovementTimeRangeMinMax = {kMinShortestTime, kMinLongestTime};
    Ref<Animator> self;
    float HorizontalDistance = 5;
    float VerticalDistance = 1;
    float JumpTime = 0.75f;
    Tween EnemyMoveAnimationTween; // not stored

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

    void GameStateCallback(GameState newState);
    void PauseAllTweens();
    // Sets "Running" and plays every tween of the enemy.
    void PlayAllTweens();
    // Kills the walk, leaps forward, then falls under gravity.
    void CrossingTheFInishLine();

    // The walking-time bounds for an enemy at `z` given the level's range (lo, hi).
    static std::pair<float, float> TimeBounds(float lo, float hi, float z);

  private:
    void Unsubscribe();
    EventSubscription<> onGameStart_;
    EventSubscription<GameState> onStateChange_;
};

} // namespace sawfly
