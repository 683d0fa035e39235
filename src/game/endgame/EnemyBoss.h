#pragma once
#include "game/core/SceneRoles.h"
#include "platform/render/Assets.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace sawfly {

class Animator;
class Collider;
class EnemyFaceExpression;
class EnemyParts;
class Image;
class LevelGenerator;
class MeshInformation;
class MeshRenderer;
class PlayerScript;
class SkinnedMeshRenderer;

// The boss fight: punches at random intervals, each landing 0.75 s after its animation
// starts (camera shake, a life lost, a fading screen crack); the fall when the boss bar is
// empty; the cuttable model 2.2 s later and the level's completion 4 s after that.
//
// A pause holds the punches: the wait for the next punch and a punch about to land both
// stand still while the game is paused and go on when it plays again.
class EnemyBoss : public Component, public IBossFight {
    SAWFLY_COMPONENT(EnemyBoss)
  public:
    static constexpr float kCrackDelay = 0.75f;
    static constexpr float kSlicerDelay = 2.2f;
    static constexpr float kCompleteDelay = 4;
    // The physics layer of a fallen boss that the saw may cut.
    static constexpr int kSlicerLayer = 10;

    Ref<PlayerScript> PS;
    Ref<LevelGenerator> LC;
    Ref<EnemyParts> EP;
    Ref<MeshInformation> MF;
    Ref<EnemyFaceExpression> EFE;
    float HitTimeRepeatMAX = 3;
    float HitTimeRepeatMIN = 3;
    // Fallen: no more cracks, and the drone's energy stops draining.
    bool BossDefeated = false;
    bool IsBossDefeated() const override { return BossDefeated; }
    // The fall has begun: no more punches and no second fall.
    bool BossYieldingInitiated = false;
    std::string punchAnimation;
    std::string fallAnimation;
    Ref<MeshRenderer> fallModel;
    Ref<SkinnedMeshRenderer> animatedModel;
    Ref<Collider> slicerCollider;
    Ref<Animator> self;
    std::vector<AssetRef<Sprite>> CrackSprites;
    Ref<Image> CrackImageHolder;

    void Start() override;
    void VisitFields(FieldVisitor& v) override;

    void StartBossFightingScene();
    void Punch();
    void EnableCrack();
    void DisableCrack();
    void Fall();
    void EnableSlicer();
    void LevelComplete();
    Routine BossFightAnimation();
    void Shake();
    void ReturnToDefaultPosition();

    // The running fight routine, if any.
    RoutineHandle FightRoutine;
};

} // namespace sawfly
