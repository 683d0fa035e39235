#pragma once
#include "game/actors/EnemyMovement.h"
#include "game/actors/EnemyScript.h"
#include "game/core/CharacterInterfaces.h"
#include "game/core/GameController.h"
#include "game/core/GlobalVariables.h"
#include "game/level/LevelGenerator.h"
#include "game/level/PathGeneration.h"
#include "game/player/Health.h"
#include "game/presentation/AudioManager.h"
#include "game/support/HudFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/tween/TweenManager.h"

#include <string>
#include <vector>

namespace sawfly::testing {

// Something that can be hit and healed, counting both.
class Toucher : public Component, public IKillable, public IRecoverable {
    SAWFLY_COMPONENT(Toucher)
  public:
    int hits = 0, heals = 0, points = 0;
    int GetKillingPoints() const override { return points; }
    void SetKillingPoints(int p) override { points = p; }
    void AttemptAKill() override { ++hits; }
    void DeathAnimationCallback() override {}
    void Recover() override { ++heals; }
};

// Counts the finish-line crossings it is told of.
class Crosser : public Component, public ICrossTheLine {
    SAWFLY_COMPONENT(Crosser)
  public:
    int crossings = 0;
    void ExecuteAfterCrossingTheFinishLine() override { ++crossings; }
};

// The managers an actor reaches through the registry, a level generator with a waypoint
// container, and the main scene's effects source with named damage and health clips.
struct ActorsFixture : HudFixture {
    TweenManager tweens{world};
    GameController* gc = nullptr;
    GlobalVariables* gv = nullptr;
    AudioManager* audio = nullptr;
    AudioSource* sfx = nullptr;
    LevelGenerator* level = nullptr;
    GameObject* chain = nullptr; // the level's waypoint container

    ActorsFixture() {
        RegisterPlatformComponents();
        RegisterGameComponents();
        gv = GlobalVariables::Instance();
        gc = GameController::Instance();
        audio = AudioManager::Instance();
        sfx = world.CreateGameObject("sfx", &audio->transform())->AddComponent<AudioSource>();
        audio->sfxPlayer = sfx;
        std::vector<float> pcm(4410, 0.f);
        audio->sfxDamage = AudioClip::FromFloat("damage", 44100, 1, pcm);
        audio->sfxHealth = AudioClip::FromFloat("health", 44100, 1, pcm);
        level = world.CreateGameObject("LevelGenerator")->AddComponent<LevelGenerator>();
        chain = world.CreateGameObject("WayPoints");
        level->WAY_POINTS_CONTAINER = chain;
        Frame(); // start-up hooks
    }

    // Exactly one physics step (with its trigger contacts).
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Step(world.time().fixedDeltaTime);
    }
    std::string LastSound() const { return sfx->clip ? sfx->clip->name : ""; }

    // World waypoints in chain order.
    void Chain(const std::vector<Vec3>& points) {
        for (const Vec3& p : points)
            world.CreateGameObject("WayPoint", &chain->transform())->transform().SetPosition(p);
    }

    // An enemy as the spawner's template has it, standing at `at`, walking `path`.
    EnemyScript* Enemy(Vec3 at = Vec3(0), const std::vector<Vec3>& path = {}, Transform* parent = nullptr) {
        world.BeginDeferredHooks();
        GameObject* go = world.CreateGameObject("Enemy", parent);
        go->transform().SetPosition(at);
        go->AddComponent<Health>();
        auto* script = go->AddComponent<EnemyScript>();
        auto* movement = go->AddComponent<EnemyMovement>();
        movement->LevelMaster = level;
        auto* pathGen = go->AddComponent<PathGeneration>();
        pathGen->ES = movement;
        GameObject* points = world.CreateGameObject("Points", &go->transform());
        pathGen->MyLocalWayPointsContainer = &points->transform();
        for (const Vec3& p : path)
            world.CreateGameObject("P", &points->transform())->transform().SetPosition(p);
        go->AddComponent<BoxCollider>()->size = Vec3(1);
        world.EndDeferredHooks();
        return script;
    }
};

} // namespace sawfly::testing
