/*
 * Carries the player along the level and stages the finish. While the game plays, FixedUpdate
 * moves this transform after its target and drains the player's energy.
 * ExecuteAfterCrossingTheFinishLine ends the following, enters the end-game phase and starts a
 * glide, then calls INTERACTIVE_CLOSE_UP, which sets the final stop and camera pose and takes
 * steering away. ExecuteSwipe turns the rig, but only while EndGameMechanics is set.
 */
#include "game/endgame/FollowTheObject.h"

#include "game/core/GameController.h"
#include "game/core/GlobalVariables.h"
#include "game/endgame/SawNoseRotationScript.h"
#include "game/endgame/VariousStates.h"
#include "game/level/LevelGenerator.h"
#include "game/player/MovementScript.h"
#include "game/player/PlayerScript.h"
#include "game/player/RopeControl.h"
#include "game/player/SpecialSawControls.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CameraManager.h"
#include "platform/io/Fields.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace sawfly {

namespace {

// Target angles for ExecuteSwipe; any direction other than left uses the second.
const Vec3 kSwipeLeftAngles(0, -130, 0);
const Vec3 kSwipeOtherAngles(0, -65, 0);
constexpr float kCloseUpRopeSection = 0.5f;

} // namespace

// High behind the drone and looking down past it, so that the boss or the tube stack stands
// whole above the drone and saw.
const Vec3 FollowTheObject::kCloseUpCameraPosition(0, 6.6f, -3.2f);
const Vec3 FollowTheObject::kCloseUpCameraAngles(38, 0, 0);

void FollowTheObject::Start() {
    GC = GameController::Instance();
}

void FollowTheObject::FixedUpdate() {
    // Falls back to the current instance when Start found none or the stored one is gone.
    GameController* gc = GC ? GC.Get() : GameController::Instance();
    if (!gc || gc->currentGameState != GameState::PLAYING)
        return;
    if (!StopFollowingCarrot) {
        if (Transform* target = TargetToFollow.Get()) {
            Transform& me = transform();
            if (FollowTheTarget) {
                // The step is the gap times the fixed time step, so the rig slows as it closes in:
                // 5 units away with a step of 0.02 s, it moves 0.1. It moves along its own forward
                // axis, so it heads for the target only if something has aimed it there.
                const float d = glm::distance(me.position(), target->position());
                if (d > kStopDistance)
                    me.SetPosition(me.position() + me.forward() * (d * world().time().fixedDeltaTime));
            }
            // Aiming after the move means each step follows the heading left by the one before.
            if (LookAtTheTarget)
                me.LookAt(target->position());
        }
    }
    // Outside the following check on purpose of order: energy keeps draining after the finish line
    // for as long as the state is PLAYING.
    if (PlayerScript* ps = PS.Get())
        ps->DepleteEnergy();
}

void FollowTheObject::ExecuteAfterCrossingTheFinishLine() {
    // Raised first, since FixedUpdate would otherwise go on writing the position that the glide
    // below animates.
    StopFollowingCarrot = true;
    PlayerScript* ps = PS.Get();
    if (ps) {
        if (IEnergyCake* cake = ps->CakeMeshTransformation.Get())
            cake->FinalReset();
        ps->ForwardImpulseForce = 0;
    }
    if (GameController* gc = GC ? GC.Get() : GameController::Instance())
        gc->_GamePhase = GamePhase::END_GAME;
    // A larger BatteryLife slows the drain: an end-game rate of 1 with a BatteryLife of 2 gives
    // 0.5. BatteryLife must not be zero.
    if (ps)
        ps->EnergyDepleteRate = GlobalVariables::Instance()->EndgameEnergyDepleteRate / ps->BatteryLife;

    // The rig ends at this stop only when no close-up stop is set; otherwise the move in
    // INTERACTIVE_CLOSE_UP takes over.
    if (Transform* stop = FinalStopPosition.Get())
        Tweens::Move(transform(), stop->position(), kGlideTime);
    // The final heading is the sum of both local angles, an unset one adding nothing: (0, 10, 0)
    // and (0, 90, 0) give (0, 100, 0).
    Vec3 angles(0);
    if (Transform* closeUp = FinalCloseUpStopPosition.Get())
        angles += closeUp->localEulerAngles();
    if (Transform* tile = FinalTile.Get())
        angles += tile->localEulerAngles();
    Tweens::Rotate(transform(), angles, kGlideTime);
    if (ps)
        ps->transform().SetLocalPosition(Vec3(0));
    INTERACTIVE_CLOSE_UP();
}

void FollowTheObject::INTERACTIVE_CLOSE_UP() {
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->ChangeCameraMode(0);
    PlayerScript* ps = PS.Get();
    if (ps)
        if (RopeControl* rope = ps->DroneRopeControl.Get())
            rope->ropeSectionLength = kCloseUpRopeSection;
    // Started after the finish glide, so it wins: the rig rests at the close-up stop.
    if (Transform* closeUp = FinalCloseUpStopPosition.Get())
        Tweens::Move(transform(), closeUp->position(), kGlideTime);
    if (Camera* cam = Camera::main(world())) {
        if (auto* follow = cam->gameObject().GetComponent<CameraFollow>())
            follow->SetEnabled(false);
        // Both tweens are local, so the close-up pose is relative to the camera's parent and keeps
        // its framing while the rig glides or turns.
        Tweens::LocalMove(cam->transform(), kCloseUpCameraPosition, kGlideTime);
        Tweens::LocalRotate(cam->transform(), kCloseUpCameraAngles, kGlideTime);
    }
    if (ps) {
        if (auto* steering = ps->gameObject().GetComponent<MovementScript>()) {
            steering->CanMove = false;
            steering->SetEnabled(false);
        }
        ps->transform().SetLocalPosition(Vec3(0));
    }
    // Needed on both sides of the saw's call: the nose's tween is killed before it and its
    // end-game flag raised after it.
    SawNoseRotationScript* nose = SawNose.Get();
    if (nose)
        nose->SawNoseTween.Kill(false);
    if (SpecialSawControls* saw = SawItself.Get())
        saw->CrossedTheFinishLine();
    if (nose)
        nose->EndGameMechanics = true;
}

void FollowTheObject::ExecuteSwipe(SwipeData _swipeData) {
    // This component's own flag, separate from the one of the same name that INTERACTIVE_CLOSE_UP
    // sets on the saw nose.
    if (!EndGameMechanics)
        return;
    // Clears an earlier turn, so that two quick swipes do not leave two rotations pulling at the
    // same transform.
    Tweens::Kill(transform());
    // The angles are absolute targets, not steps: two left swipes in a row still end at -130, not
    // -260.
    Tweens::LocalRotate(transform(),
                        _swipeData.Direction == SwipeDirection::Left ? kSwipeLeftAngles : kSwipeOtherAngles,
                        kTurnTime);
}

void FollowTheObject::VisitFields(FieldVisitor& v) {
    Field(v, "LevelMaster", LevelMaster);
    Field(v, "PS", PS);
    Field(v, "SawNose", SawNose);
    Field(v, "SawItself", SawItself);
    Field(v, "FinalTile", FinalTile);
    Field(v, "TargetToFollow", TargetToFollow);
    Field(v, "FinalStopPosition", FinalStopPosition);
    Field(v, "CameraFinalStopPosition", CameraFinalStopPosition);
    Field(v, "FinalCloseUpStopPosition", FinalCloseUpStopPosition);
    Field(v, "movementTime", movementTime);
    Field(v, "LookAtTheTarget", LookAtTheTarget);
    Field(v, "FollowTheTarget", FollowTheTarget);
    Field(v, "StopFollowingCarrot", StopFollowingCarrot);
    Field(v, "EndGameMechanics", EndGameMechanics);
}

} // namespace sawfly
