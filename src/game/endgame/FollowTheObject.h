#pragma once
#include "game/core/CharacterInterfaces.h"
#include "game/core/SceneRoles.h"
#include "game/presentation/ISwipeEvents.h"
#include "platform/scene/Component.h"

namespace sawfly {

class GameController;
class LevelGenerator;
class PlayerScript;
class SawNoseRotationScript;
class SpecialSawControls;

// The root of the player rig. Every physics step while the game plays it chases the lead
// target, turns to face it and drains the drone's energy; the drain is the only one in the
// game. Leaving the finish line starts the end game: the close-up glide and camera, steering
// off, the saw off its rope and armed for swipes.
class FollowTheObject : public Component, public ICrossTheLine, public ISwipeEvents, public ITubeRider {
    SAWFLY_COMPONENT(FollowTheObject)
  public:
    // The chase stops this far from the lead target.
    static constexpr float kStopDistance = 1;
    static constexpr float kGlideTime = 3;
    static constexpr float kTurnTime = 0.5f;
    // The main camera's place and angle in the close-up, in its parent (the cameras' container).
    static const Vec3 kCloseUpCameraPosition;
    static const Vec3 kCloseUpCameraAngles;

    Ref<GameController> GC; // from the registry at start-up; not stored
    Ref<LevelGenerator> LevelMaster;
    Ref<PlayerScript> PS;
    Ref<SawNoseRotationScript> SawNose;
    Ref<SpecialSawControls> SawItself;
    Ref<Transform> FinalTile;
    Ref<Transform> TargetToFollow;
    Ref<Transform> FinalStopPosition;
    Ref<Transform> CameraFinalStopPosition;
    Ref<Transform> FinalCloseUpStopPosition;
    float movementTime = 1;
    bool LookAtTheTarget = true;
    bool FollowTheTarget = true;
    bool StopFollowingCarrot = false;
    bool EndGameMechanics = false;

    void Start() override;
    void FixedUpdate() override;
    void VisitFields(FieldVisitor& v) override;

    // Starts the end game; every ending begins the same way.
    void ExecuteAfterCrossingTheFinishLine() override;
    // The close-up: camera in behind the drone, rig to its close-up stop, saw armed.
    void INTERACTIVE_CLOSE_UP();
    void INTERACTIVE_DISTAND_CAMERA() {}

    // With EndGameMechanics on, a swipe turns the rig left or right of the track.
    void ExecuteSwipe(SwipeData _swipeData) override;
    void ExecuteClick() override {}
};

} // namespace sawfly
