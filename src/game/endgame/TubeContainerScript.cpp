/*
 * Prepares both finales in Start and waits for InitiateTheTube to choose one by the level's
 * ending. That call raises the matching container with a tween, and only when the tween completes
 * does it wake the boss or trampoline and start the DropTheJellies coroutine. The coroutine draws
 * its spawn points from the list Start collected and ends itself at game over. Callbacks that can
 * run later hold a Ref to their target and test it first, since the object may be gone by then.
 */
#include "game/endgame/TubeContainerScript.h"

#include "game/core/GameController.h"
#include "game/endgame/EnemyBoss.h"
#include "game/level/LevelGenerator.h"
#include "platform/io/Fields.h"
#include "platform/loading/Instantiate.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace sawfly {

namespace {

EndingType EndingOf(const Ref<LevelGenerator>& lc) {
    // Without a generator the ending counts as not interactive, so Start hides the boss and
    // InitiateTheTube does nothing.
    const LevelGenerator* g = lc.Get();
    return g ? g->ThisLevelInfo.TypeOfEnding : EndingType::NOT_INTERACTIVE;
}

} // namespace

void TubeContainerScript::OnEnable() {
    // The flag keeps the add and remove calls paired: OnDestroy also runs OnDisable, which must
    // not remove the listener a second time.
    if (listening_)
        return;
    listening_ = true;
    Ref<TubeContainerScript> self(this);
    GameController::GAME_STATE_CHANGE().Add(this, [self](GameState s) {
        if (self && s == GameState::GAMEOVER)
            if (Text* hint = self->SwipeControleTMP.Get())
                hint->gameObject().SetActive(false);
    });
}

void TubeContainerScript::OnDisable() {
    if (!listening_)
        return;
    listening_ = false;
    GameController::GAME_STATE_CHANGE().Remove(this);
}

void TubeContainerScript::Start() {
    GC = GameController::Instance();
    CreateTubes();
    FallingJelliesTransformList.clear();
    if (Transform* spawns = FallingJelliesContainer.Get())
        for (Transform* child : spawns->children())
            FallingJelliesTransformList.emplace_back(child);
    // Only the boss battle hides the tubes; every other ending hides the boss, including those
    // that raise neither.
    if (EndingOf(LC) == EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE) {
        if (Transform* tubes = ParetnContainer.Get())
            tubes->gameObject().SetActive(false);
    } else if (Transform* boss = BossContainer.Get()) {
        boss->gameObject().SetActive(false);
    }
}

void TubeContainerScript::CreateTubes() {
    GameObject* prefab = TubePrefab.Get();
    Transform* parent = ParetnContainer.Get();
    if (!prefab || !parent)
        return;
    float scale = 1;
    for (int i = 0; i < TubeCount; ++i) {
        GameObject* tube = Instantiate(*prefab, parent);
        if (!tube)
            return; // the copy failed and said why in the log
        tube->SetActive(true);
        // Tubes stand 2 units apart from a base of 0.25, and each is 0.001 smaller than the one
        // below. The third (i = 2) sits at 4.25 with scale 0.998.
        tube->transform().SetLocalPosition(Vec3(0, 2.f * static_cast<float>(i) + 0.25f, 0));
        if (auto* r = tube->GetComponentInChildren<MeshRenderer>(true)) {
            const float hue = Random::Range(0.f, 1.f);
            // Full saturation and a brightness of at least one half keep the random colours vivid.
            const float value = Random::Range(0.5f, 1.f);
            const Color colour = math::ColorFromHSV(hue, 1, value);
            MaterialPtr own = r->material();
            own->SetColor("_Color1", colour);
            own->SetColor(colour); // what the renderer draws
        }
        tube->transform().SetLocalScale(Vec3(scale));
        scale -= 0.001f;
    }
}

void TubeContainerScript::RemoveAllTubes() {
    Transform* parent = ParetnContainer.Get();
    if (!parent)
        return;
    // Counts down because an immediate destroy shifts the later children; going up would skip
    // every second tube. Stopping at 1 spares child 0.
    for (int i = parent->childCount() - 1; i >= 1; --i)
        world().DestroyImmediate(&parent->GetChild(i)->gameObject());
}

void TubeContainerScript::InitiateTheTube() {
    Ref<TubeContainerScript> self(this);
    switch (EndingOf(LC)) {
    case EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE: {
        // The bonus and the interface change come before the container check, so they apply even
        // when no boss container is set.
        if (GameController* gc = GC.Get()) {
            gc->UpdateScoreMultiplier(kBossMultiplierBonus);
            gc->TurnOffTheUI(true);
        }
        Transform* boss = BossContainer.Get();
        if (!boss)
            return;
        Tweens::LocalMoveY(*boss, kBossHeight, kRiseTime).OnComplete([self] {
            if (!self)
                return;
            Transform* container = self->BossContainer.Get();
            // The boss must be the container's first child; if it is not found there, the fight
            // does not start but the jellies still fall.
            if (container && container->childCount() > 0)
                if (auto* fighter = container->GetChild(0)->gameObject().GetComponent<EnemyBoss>())
                    fighter->StartBossFightingScene();
            self->StartCoroutine(self->DropTheJellies());
        });
        break;
    }
    case EndingType::INTERACTIVE_CLOSE_UP: {
        Transform* tubes = ParetnContainer.Get();
        if (!tubes)
            return;
        // The trampoline and the jellies wait until the tubes have arrived at local height 0.
        Tweens::LocalMoveY(*tubes, 0, kRiseTime).OnComplete([self] {
            if (!self)
                return;
            if (GameObject* t = self->Trampoline.Get())
                t->SetActive(true);
            if (GameController* gc = self->GC.Get())
                gc->TurnOffTheUI(false);
            self->StartCoroutine(self->DropTheJellies());
        });
        break;
    }
    default:
        break;
    }
}

int TubeContainerScript::SpawnPointIndex(int count) {
    // The upper bound is exclusive: five points give 0 to 3. An empty list also gives 0, so the
    // caller must check the count before indexing.
    return count <= 1 ? 0 : Random::Range(0, count - 1);
}

Routine TubeContainerScript::DropTheJellies() {
    if (Text* hint = SwipeControleTMP.Get()) {
        hint->gameObject().SetActive(true); // a hint kept hidden during the run shows now
        Ref<Text> label(hint);
        // The fade runs beside the jelly loop, not before it. A game over in the meantime hides
        // the whole hint object through the listener.
        Tweens::Fade(*hint, 0, kHintFadeTime).OnComplete([label] {
            if (label)
                label->SetEnabled(false);
        });
    }
    for (;;) {
        GameController* gc = GC.Get();
        // Checked once per interval, so the coroutine may outlive the game over by up to SpawnTime
        // but drops nothing more.
        if (!gc || gc->currentGameState == GameState::GAMEOVER)
            co_return;
        GameObject* prefab = FallingJellyPrefab.Get();
        const int count = static_cast<int>(FallingJelliesTransformList.size());
        Transform* spawn =
            count > 0 ? FallingJelliesTransformList[static_cast<size_t>(SpawnPointIndex(count))].Get()
                      : nullptr;
        // A missing prefab or spawn point skips this drop only; the loop tries again after the
        // wait.
        if (prefab && spawn) {
            GameObject* jelly = Instantiate(*prefab);
            if (!jelly)
                co_return; // the copy failed and said why in the log
            jelly->SetActive(true);
            jelly->transform().SetPosition(spawn->position());
            const Vec3 spin(360.f * Random::value(), 360.f * Random::value(), 360.f * Random::value());
            Tweens::Rotate(jelly->transform(), spin, 0.25f);
            Ref<GameObject> fallen(jelly);
            // The fall takes a random time up to 25 seconds, so a draw of 0.4 means 10 seconds.
            // Each jelly is destroyed on reaching the floor, which keeps them from piling up in
            // the world.
            Tweens::MoveY(jelly->transform(), kJellyFloor, 25.f * Random::value()).OnComplete([fallen] {
                if (GameObject* j = fallen.Get())
                    j->world().Destroy(j);
            });
        }
        co_await WaitForSeconds{SpawnTime};
    }
}

void TubeContainerScript::VisitFields(FieldVisitor& v) {
    Field(v, "LC", LC);
    Field(v, "TubeCount", TubeCount);
    Field(v, "TubePrefab", TubePrefab);
    Field(v, "ParetnContainer", ParetnContainer);
    Field(v, "BossContainer", BossContainer);
    Field(v, "TubeHolderPlatform", TubeHolderPlatform);
    Field(v, "Trampoline", Trampoline);
    Field(v, "FallingJellyPrefab", FallingJellyPrefab);
    Field(v, "FallingJelliesContainer", FallingJelliesContainer);
    Field(v, "SpawnTime", SpawnTime);
    Field(v, "SwipeControleTMP", SwipeControleTMP);
}

} // namespace sawfly
