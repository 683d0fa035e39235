/*
 * Drives the nose entirely through tweens on its own transform. Start builds the looping path and
 * holds it paused; the two game events then play or pause whatever tweens the transform has.
 * ExecuteSwipe does nothing until EndGameMechanics is set and the game is playing, then replaces
 * the path with a slash. In a boss battle the same call goes on to lower the boss's life and the
 * health bar, which decide between the fall, the cutting effect and a new face.
 */
#include "game/endgame/SawNoseRotationScript.h"

#include "game/core/GameController.h"
#include "game/cutting/CutterMethod.h"
#include "game/cutting/MeshInformation.h"
#include "game/cutting/SawEffects.h"
#include "game/endgame/EnemyBoss.h"
#include "game/endgame/EnemyParts.h"
#include "game/level/LevelGenerator.h"
#include "platform/io/Fields.h"
#include "platform/services/Random.h"
#include "platform/tween/Tweens.h"

namespace sawfly {

namespace {

constexpr float kNoseForward = 3;
constexpr float kSlashRise = 1.5f;
constexpr float kSlashRiseTime = 0.01f;
constexpr float kSlashTime = 0.25f;
constexpr float kSlashSide = 1.5f;
constexpr float kSlashDepth = -1.5f;

} // namespace

void SawNoseRotationScript::Start() {
    // Rebuilt from the waypoint transforms on each start, so points loaded from the stored field
    // are dropped and unset references are skipped.
    EndgameWaypoints.clear();
    for (const auto& t : EndgameWaypointTrasnforms)
        if (Transform* p = t.Get())
            EndgameWaypoints.push_back(p->localPosition());
    StartNewAnimation();
    // The path exists from here on but must not run before the start event plays it.
    Tweens::Pause(transform());
    onGameStart_.Subscribe(GameController::START_THE_GAME(), this,
                           [](SawNoseRotationScript& self) { self.PlayAllTweens(); });
    onStateChange_.Subscribe(GameController::GAME_STATE_CHANGE(), this,
                             [](SawNoseRotationScript& self, GameState s) { self.GameStateCallback(s); });
    // The level's rate replaces the stored one; without a generator the stored rate stays.
    if (LevelGenerator* lc = LC.Get())
        BossHealthDepleteRate = lc->ThisLevelInfo.BossLifeMeterDecreaseRate;
}

void SawNoseRotationScript::Unsubscribe() {
    onGameStart_.Reset();
    onStateChange_.Reset();
}

void SawNoseRotationScript::OnDisable() {
    Unsubscribe();
}

void SawNoseRotationScript::OnDestroy() {
    Unsubscribe();
}

void SawNoseRotationScript::StartNewAnimation() {
    transform().SetLocalPosition(Vec3(0, 0, kNoseForward));
    // With no waypoints there is no path, and the nose rests at its forward place.
    if (EndgameWaypoints.empty())
        return;
    SawNoseTween =
        Tweens::LocalPath(transform(), EndgameWaypoints, EndgameAnimationTime, PathType::CatmullRom, 10)
            .SetOptions(false)
            .SetEase(Ease::Linear)
            .SetLookAt(0.01f)
            .SetLoops(-1, LoopType::Restart);
}

void SawNoseRotationScript::GameStateCallback(GameState state) {
    if (state == GameState::PAUSE || state == GameState::GAMEOVER)
        PauseAllTweens();
    else
        PlayAllTweens();
}

void SawNoseRotationScript::PauseAllTweens() {
    Tweens::Pause(transform());
}

void SawNoseRotationScript::PlayAllTweens() {
    Tweens::Play(transform());
}

void SawNoseRotationScript::ExecuteSwipe(SwipeData _swipeData) {
    GameController* gc = GameController::Instance();
    if (!EndGameMechanics || !gc || gc->currentGameState != GameState::PLAYING)
        return;
    // The endless path would otherwise keep pulling the nose back while the slash moves it. This
    // also cuts short an earlier slash.
    Tweens::Kill(transform());
    Tweens::LocalMoveY(transform(), kSlashRise, kSlashRiseTime);
    // Anything other than Left slashes to the right.
    const float side = _swipeData.Direction == SwipeDirection::Left ? -kSlashSide : kSlashSide;
    Tweens::LocalMove(transform(), Vec3(side, kSlashDepth, kNoseForward), kSlashTime);

    LevelGenerator* lc = LC.Get();
    if (!lc || lc->ThisLevelInfo.TypeOfEnding != EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE)
        return;
    EnemyBoss* boss = EnemyBossScript.Get();
    if (!boss)
        return;
    EnemyParts* parts = boss->EP.Get();
    // A boss without parts counts as having no life left, so its first slash that does not empty
    // the bar already brings the defeated face.
    const float life = parts ? parts->DecreaeBossLife(BossHealthDepleteRate) : 0.f;
    const float fill = gc->DecreaseBossHealthUI(BossHealthDepleteRate);
    // The bar, not the life value, decides the fall; the slash that empties it skips the cutting
    // effect and the face change.
    if (fill <= 0) {
        boss->Fall();
        return;
    }
    // Runs until temp is set, normally once, so the one-in-four draw for the Cat face holds for
    // the rest of the fight.
    if (!temp) {
        temp = boss->MF;
        DefeatedFace = Random::value() <= 0.25f ? FaceExpression::Cat : FaceExpression::Defeated;
    }
    if (MeshInformation* info = temp.Get()) {
        const Color colour = info->Switch(true);
        if (CutterMethod* cutter = MyCutterMethod.Get())
            if (SawEffects* effects = cutter->ParticleController.Get())
                effects->PlaySmallCuttingEffect(colour);
    }

    // The list is a stored field and may load with another length; the indices 0 to 2 below need
    // three entries.
    FacesUsed.resize(3, false);
    EnemyFaceExpression* face = boss->EFE.Get();
    auto show = [face](FaceExpression f) {
        if (face)
            face->ChangeFace(f);
    };
    // At most one face change happens per slash, and each flag lets its face appear only once.
    if (life <= 0.25f && !FacesUsed[0]) {
        show(DefeatedFace);
        FacesUsed[0] = true;
    } else if (life <= 0.5f && !FacesUsed[1]) {
        show(FaceExpression::Panic);
        FacesUsed[1] = true;
    } else if (life <= 0.75f && !FacesUsed[2]) {
        show(FaceExpression::Shock);
        FacesUsed[2] = true;
    }
}

void SawNoseRotationScript::VisitFields(FieldVisitor& v) {
    Field(v, "LC", LC);
    Field(v, "EnemyBossScript", EnemyBossScript);
    Field(v, "MyCutterMethod", MyCutterMethod);
    Field(v, "NoseRotationAnimationTime", NoseRotationAnimationTime);
    Field(v, "BossHealthDepleteRate", BossHealthDepleteRate);
    Field(v, "EndgameWaypointTrasnforms", EndgameWaypointTrasnforms);
    Field(v, "EndgameWaypoints", EndgameWaypoints);
    Field(v, "EndgameAnimationTime", EndgameAnimationTime);
    Field(v, "EndGameMechanics", EndGameMechanics);
    Field(v, "DefeatedFace", DefeatedFace);
    Field(v, "FacesUsed", FacesUsed);
}

} // namespace sawfly
