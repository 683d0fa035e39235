#pragma once
#include "game/core/GameTypes.h"
#include "game/endgame/EnemyFaceExpression.h"
#include "game/presentation/ISwipeEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/EventSubscription.h"
#include "platform/tween/Tween.h"

#include <vector>

namespace sawfly {

class CutterMethod;
class EnemyBoss;
class LevelGenerator;
class MeshInformation;
enum class GameState;

// The saw nose. Until the finish line it loops along its waypoints (waiting for the game to
// start, pausing with the game). After the finish line each swipe slashes it down to the
// left or right, and in a boss battle each slash hurts the boss: life, armour, face, the
// small cut effect, and the fall once the boss bar is empty.
class SawNoseRotationScript : public Component, public ISwipeEvents {
    SAWFLY_COMPONENT(SawNoseRotationScript)
  public:
    Ref<LevelGenerator> LC;
    Ref<EnemyBoss> EnemyBossScript;
    Ref<CutterMethod> MyCutterMethod;
    Tween SawNoseTween;
    float NoseRotationAnimationTime = 0;
    float BossHealthDepleteRate = 0;
    std::vector<Ref<Transform>> EndgameWaypointTrasnforms;
    std::vector<Vec3> EndgameWaypoints;
    float EndgameAnimationTime = 0;
    bool EndGameMechanics = false;
    Ref<MeshInformation> temp; // the boss's, taken at the first damaging slash; not stored
    FaceExpression DefeatedFace = FaceExpression::Defeated;
    // Face changes done: the defeated face, Panic, Shock.
    std::vector<bool> FacesUsed = {false, false, false};

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

    void StartNewAnimation();
    void GameStateCallback(GameState state);
    void PauseAllTweens();
    void PlayAllTweens();

    void ExecuteSwipe(SwipeData _swipeData) override;
    void ExecuteClick() override {}

  private:
    void Unsubscribe();
    EventSubscription<> onGameStart_;
    EventSubscription<GameState> onStateChange_;
};

} // namespace sawfly
