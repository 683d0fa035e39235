/*
 * Holds an enemy's values and its reactions. Start takes the values from the tuning, a hit goes to
 * Health and then to the death animation, and crossing the line is passed on to EnemyMovement.
 */
#include "game/actors/EnemyScript.h"

#include "game/actors/EnemyMovement.h"
#include "game/core/GlobalVariables.h"
#include "game/player/Health.h"
#include "platform/io/Fields.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"

namespace sawfly {

void EnemyScript::Start() {
    // The base start-up is skipped on purpose: an enemy has no use for the controller.
    const GlobalVariables* tuning = GlobalVariables::Instance();
    // Overwrites what these fields held before, so a value set on them ahead of Start does not
    // last.
    Lives = tuning->PlayerStartLives;
    killingPoints = tuning->EnemyCuttingScore;
    EnergyAmount = 0;
    crystalScore = tuning->CrystalScore;
}

void EnemyScript::OnBecameInvisible() {
    gameObject().SetActive(false);
}

void EnemyScript::AttemptAKill() {
    // Looked up on the first hit if no reference was stored, then kept. Without a Health component
    // the hit only plays the animation; Lives is not touched either way.
    if (!HealthController)
        HealthController = GetComponent<Health>();
    if (Health* health = HealthController.Get())
        health->LoseLife();
    DeathAnimation();
}

Animation* EnemyScript::GetDeathAnimationToPlay() const {
    return DeathAnimationToPlay.Get();
}

void EnemyScript::SetDeathAnimationToPlay(Animation* animation) {
    DeathAnimationToPlay = animation;
}

void EnemyScript::DeathAnimation() {
    if (Animation* a = DeathAnimationToPlay.Get())
        a->Play();
}

void EnemyScript::PlayCrystalCollectAnimation() {
    GameObject* crystal = CrystalContainer.Get();
    if (!crystal)
        return;
    Camera* camera = Camera::main(world());
    if (!camera)
        return;
    Transform& cam = camera->transform();
    // A local position under the camera, or the camera's own origin if it has no child. It fits
    // the crystal only because the next line makes the crystal a child of the camera too, so the
    // flight also follows a moving camera.
    const Vec3 target = cam.childCount() > 0 ? cam.GetChild(0)->localPosition() : Vec3(0);
    crystal->transform().SetParent(&cam, true);
    Ref<GameObject> held(crystal);
    Tweens::LocalMove(crystal->transform(), target, kCrystalFlightTime).OnComplete([held] {
        if (GameObject* c = held.Get())
            c->world().Destroy(c);
    });
}

void EnemyScript::ExecuteAfterCrossingTheFinishLine() {
    if (GetComponent<Rigidbody>())
        return;
    if (EnemyMovement* movement = GetComponent<EnemyMovement>())
        movement->CrossingTheFInishLine();
}

void EnemyScript::VisitFields(FieldVisitor& v) {
    Field(v, "Lives", Lives);
    Field(v, "EnergyAmount", EnergyAmount);
    Field(v, "killingPoints", killingPoints);
    Field(v, "CrystalContainer", CrystalContainer);
    Field(v, "crystalScore", crystalScore);
    Field(v, "HealthController", HealthController);
}

} // namespace sawfly
