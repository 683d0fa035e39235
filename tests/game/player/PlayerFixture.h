/*
 * Builds a complete player in a test world and offers short helpers to start play and read what
 * the player would see. The constructor creates the objects, wires their references while hooks
 * are held back, then releases the hooks and runs one frame. Tests then call the components
 * directly and advance time with Frame(). The pointers are only kept here, and the fixture deletes
 * none of them.
 */
#pragma once
#include "game/core/GameController.h"
#include "game/core/GlobalVariables.h"
#include "game/endgame/EnemyBoss.h"
#include "game/endgame/VariousStates.h"
#include "game/level/LevelGenerator.h"
#include "game/player/CustomCarrotMovement.h"
#include "game/player/Drone.h"
#include "game/player/DroneTilt.h"
#include "game/player/Health.h"
#include "game/player/MovementScript.h"
#include "game/player/PlayerScript.h"
#include "game/player/Propeller.h"
#include "game/support/HudFixture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenManager.h"

#include <vector>

namespace sawfly::testing {

// A level's player as the scenes lay it out: the drone object with its health, player state,
// body, tilt and steering; six propellers, each with a model and a loss effect; a visual to
// roll; the level's generator, boss, cake and lead target.
struct PlayerFixture : HudFixture {
    // Takes the world from the base fixture, so it is built after that world and destroyed before
    // it.
    TweenManager tweens{world};
    GameController* gc = nullptr;
    GlobalVariables* gv = nullptr;
    LevelGenerator* level = nullptr;
    EnemyBoss* boss = nullptr;
    VariousStates* cake = nullptr;
    CustomCarrotMovement* carrot = nullptr;
    GameObject* drone = nullptr;
    PlayerScript* ps = nullptr;
    Drone* body = nullptr;
    DroneTilt* tilt = nullptr;
    Transform* visual = nullptr;
    // Index order matters: lives are lost from propeller 5 down to propeller 0.
    std::vector<Propeller*> propellers;

    PlayerFixture() {
        gv = GlobalVariables::Instance();
        gc = GameController::Instance();
        // Hooks wait until the references below are set; otherwise start-up code could run with
        // null pointers.
        world.BeginDeferredHooks();
        level = world.CreateGameObject("LevelGenerator")->AddComponent<LevelGenerator>();
        boss = world.CreateGameObject("Boss")->AddComponent<EnemyBoss>();
        cake = world.CreateGameObject("Cake")->AddComponent<VariousStates>();
        carrot = world.CreateGameObject("Carrot")->AddComponent<CustomCarrotMovement>();
        drone = world.CreateGameObject("Drone");
        drone->AddComponent<Health>();
        ps = drone->AddComponent<PlayerScript>();
        body = drone->AddComponent<Drone>();
        tilt = drone->AddComponent<DroneTilt>();
        // A child of the drone, so a roll shows in its local angles whatever the drone's own
        // rotation is.
        visual = &world.CreateGameObject("Visual", &drone->transform())->transform();
        tilt->DroneVisualRepresentation = visual;
        body->PS = ps;
        for (int i = 0; i < 6; ++i) {
            GameObject* p = world.CreateGameObject("Propeller", visual);
            auto* prop = p->AddComponent<Propeller>();
            prop->MyRenderer = p->AddComponent<MeshRenderer>();
            auto* fx = world.CreateGameObject("Smoke", &p->transform())->AddComponent<ParticleSystem>();
            // Keeps the smoke silent at start-up, so that SmokePlaying() reports only what the
            // player code starts.
            fx->playOnAwake = false;
            prop->MyParticleSystem = fx;
            // Both lists are filled in the same order, so index i means the same propeller to the
            // drone and to the tests.
            body->PropellerObjects.emplace_back(p);
            propellers.push_back(prop);
        }
        ps->LC = level;
        ps->EnemyBossScript = boss;
        ps->CakeMeshTransformation = cake;
        ps->CarrotMove = carrot;
        ps->DroneTile = tilt;
        ps->DroneScript = body;
        world.EndDeferredHooks();
        Frame(); // start-up hooks
    }

    void Play() { gc->StartTheGame(hud); }
    GameState State() const { return gc->currentGameState; }
    // Reads the renderer and not the object's active state; the smoke hangs under the same object
    // and can play while the model is hidden. The index must be 0 to 5.
    bool PropellerShown(int i) const { return propellers[static_cast<size_t>(i)]->MyRenderer->enabled(); }
    bool SmokePlaying(int i) const {
        return propellers[static_cast<size_t>(i)]->MyParticleSystem->isPlaying();
    }
    // The signed shortest angle from 0, so an Euler angle of 345 reads as -15.
    float Roll() const { return math::DeltaAngle(0, visual->localEulerAngles().z); }
    // Which propellers are shown, as a string of 1s and 0s from propeller 0.
    std::string Shown() const {
        std::string s;
        for (int i = 0; i < 6; ++i)
            s += PropellerShown(i) ? '1' : '0';
        return s;
    }
};

} // namespace sawfly::testing
