/*
 * Runs the boss fight as a coroutine plus a chain of delayed calls. StartBossFightingScene starts
 * the loop that waits and punches; Punch schedules EnableCrack, which makes the hit count. Fall
 * cancels what is pending, raises both flags and schedules EnableSlicer, which in turn schedules
 * LevelComplete. Fall does not stop the loop itself: the loop ends when it next checks
 * BossYieldingInitiated after its wait.
 */
#include "game/endgame/EnemyBoss.h"

#include "game/core/GameController.h"
#include "game/cutting/MeshInformation.h"
#include "game/endgame/EnemyFaceExpression.h"
#include "game/endgame/EnemyParts.h"
#include "game/level/LevelGenerator.h"
#include "game/player/PlayerScript.h"
#include "platform/io/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/services/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace sawfly {

namespace {

GameState StateNow() {
    // A missing controller counts as a finished game, so the fight loop ends instead of punching
    // on.
    GameController* gc = GameController::Instance();
    return gc ? gc->currentGameState : GameState::GAMEOVER;
}

Transform* MainCamera(World& world) {
    Camera* cam = Camera::main(world);
    return cam ? &cam->transform() : nullptr;
}

} // namespace

void EnemyBoss::Start() {
    // The level's own intervals replace the field values; without a generator those stay in force.
    if (LevelGenerator* lc = LC.Get()) {
        HitTimeRepeatMAX = lc->ThisLevelInfo.BossHitTimeIntervalMAX;
        HitTimeRepeatMIN = lc->ThisLevelInfo.BossHitTimeIntervalMIN;
    }
}

void EnemyBoss::StartBossFightingScene() {
    FightRoutine = StartCoroutine(BossFightAnimation());
}

Routine EnemyBoss::BossFightAnimation() {
    for (;;) {
        // A pause holds the fight; it goes on when play resumes.
        while (StateNow() == GameState::PAUSE && !BossYieldingInitiated)
            co_await NextFrame{};
        if (StateNow() != GameState::PLAYING || BossYieldingInitiated)
            co_return;
        // The wait counts played time only. Once begun it ends in a punch, even if the level
        // ends meanwhile (a fallen boss's punch does nothing).
        double due = world().time().time + Random::Range(HitTimeRepeatMIN, HitTimeRepeatMAX);
        for (;;) {
            // The small tolerance lets a frame that falls short of the due time by rounding alone
            // still count as on time.
            if (world().time().time + 1e-9 >= due)
                break;
            co_await NextFrame{};
            // Each paused frame pushes the due time back by its own length: a punch due at 10 s,
            // held by a 2 s pause, comes at 12 s.
            if (StateNow() == GameState::PAUSE)
                due += world().time().deltaTime;
        }
        Punch();
    }
}

void EnemyBoss::Punch() {
    if (BossYieldingInitiated)
        return;
    if (Animator* a = self.Get())
        a->Play(punchAnimation);
    // The hit is a separate delayed call, so a fall in the meantime can still take it back through
    // CancelInvoke.
    Invoke("EnableCrack", kCrackDelay, [this] { EnableCrack(); });
}

void EnemyBoss::EnableCrack() {
    if (BossDefeated)
        return;
    if (StateNow() == GameState::PAUSE) {
        // Held: lands on the first frame of play after the pause.
        Invoke("EnableCrack", 0, [this] { EnableCrack(); });
        return;
    }
    // The shake and the hit come before the image is looked up, so a boss without a crack image
    // still hurts the player.
    Shake();
    if (PlayerScript* ps = PS.Get())
        ps->AttemptAKill();
    Image* crack = CrackImageHolder.Get();
    if (!crack)
        return;
    if (!CrackSprites.empty()) {
        // The result indexes the list, so this relies on the integer range leaving out its upper
        // bound: three sprites give 0, 1 or 2.
        const size_t k = static_cast<size_t>(Random::Range(0, static_cast<int>(CrackSprites.size())));
        crack->SetSprite(CrackSprites[k].Get());
    }
    crack->SetEnabled(true);
    // The callback keeps a Ref and tests it again, since the image may be gone by the time the
    // fade ends.
    Ref<Image> holder(crack);
    Tweens::Fade(*crack, 0, 1).SetEase(Ease::InCirc).OnComplete([holder] {
        if (Image* img = holder.Get()) {
            // Hidden first, then faded back to full opacity out of sight, so that the next crack
            // starts visible.
            img->SetEnabled(false);
            Tweens::Fade(*img, 1, 0.05f);
        }
    });
}

void EnemyBoss::DisableCrack() {
    if (Image* crack = CrackImageHolder.Get())
        crack->SetEnabled(false);
}

void EnemyBoss::Shake() {
    Transform* cam = MainCamera(world());
    if (!cam)
        return;
    Ref<EnemyBoss> me(this);
    Ref<Transform> camera(cam);
    // Three turns of 0.1 s each, chained by their callbacks: roll to 15 degrees, over to -15, then
    // back to the default tilt. The boss and the camera are held as Refs and checked at each link.
    Tweens::LocalRotate(*cam, Vec3(0, 0, 15), 0.1f).SetEase(Ease::Linear).OnComplete([me, camera] {
        if (!camera)
            return;
        Tweens::LocalRotate(*camera, Vec3(0, 0, -15), 0.1f).SetEase(Ease::Linear).OnComplete([me] {
            if (me)
                me->ReturnToDefaultPosition();
        });
    });
}

void EnemyBoss::ReturnToDefaultPosition() {
    if (Transform* cam = MainCamera(world()))
        Tweens::LocalRotate(*cam, Vec3(15, 0, 0), 0.1f).SetEase(Ease::Linear);
}

void EnemyBoss::Fall() {
    if (BossYieldingInitiated)
        return;
    // Has to come before the Invoke below, which it would otherwise cancel too. It drops a punch
    // that was thrown but has not landed.
    CancelInvoke();
    DisableCrack();
    ReturnToDefaultPosition();
    BossDefeated = true;
    BossYieldingInitiated = true;
    if (Animator* a = self.Get())
        a->Play(fallAnimation);
    Invoke("EnableSlicer", kSlicerDelay, [this] { EnableSlicer(); });
}

void EnemyBoss::EnableSlicer() {
    if (SkinnedMeshRenderer* animated = animatedModel.Get())
        animated->SetEnabled(false);
    if (MeshRenderer* still = fallModel.Get())
        still->SetEnabled(true);
    if (Collider* c = slicerCollider.Get())
        c->SetEnabled(true);
    gameObject().layer = kSlicerLayer;
    // Counted from here, so the level completes 2.2 + 4 = 6.2 s after the fall begins.
    Invoke("LevelComplete", kCompleteDelay, [this] { LevelComplete(); });
}

void EnemyBoss::LevelComplete() {
    if (GameController* gc = GameController::Instance())
        gc->LevelComplete();
}

void EnemyBoss::VisitFields(FieldVisitor& v) {
    Field(v, "PS", PS);
    Field(v, "LC", LC);
    Field(v, "EP", EP);
    Field(v, "MF", MF);
    Field(v, "EFE", EFE);
    Field(v, "HitTimeRepeatMAX", HitTimeRepeatMAX);
    Field(v, "HitTimeRepeatMIN", HitTimeRepeatMIN);
    Field(v, "BossDefeated", BossDefeated);
    Field(v, "BossYieldingInitiated", BossYieldingInitiated);
    Field(v, "punchAnimation", punchAnimation);
    Field(v, "fallAnimation", fallAnimation);
    Field(v, "fallModel", fallModel);
    Field(v, "animatedModel", animatedModel);
    Field(v, "slicerCollider", slicerCollider);
    Field(v, "self", self);
    Field(v, "CrackSprites", CrackSprites);
    Field(v, "CrackImageHolder", CrackImageHolder);
}

} // namespace sawfly
