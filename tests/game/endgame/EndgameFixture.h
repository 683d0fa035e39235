#pragma once
#include "game/core/GameController.h"
#include "game/core/GlobalVariables.h"
#include "game/level/LevelGenerator.h"
#include "game/player/Health.h"
#include "game/player/PlayerScript.h"
#include "game/support/HudFixture.h"
#include "platform/tween/TweenManager.h"

namespace sawfly::testing {

// The HUD, the game controller holding it, a level generator of a chosen ending and a
// player with its health, as a level scene has them.
struct EndgameFixture : HudFixture {
    TweenManager tweens{world};
    GameController* gc = nullptr;
    GlobalVariables* gv = nullptr;

    EndgameFixture() {
        gv = GlobalVariables::Instance();
        gc = GameController::Instance();
    }

    LevelGenerator* Level(EndingType ending, float bossRate = 0.1f, float hitMin = 3, float hitMax = 3) {
        auto* g = world.CreateGameObject("LevelGenerator")->AddComponent<LevelGenerator>();
        g->ThisLevelInfo.TypeOfEnding = ending;
        g->ThisLevelInfo.BossLifeMeterDecreaseRate = bossRate;
        g->ThisLevelInfo.BossHitTimeIntervalMIN = hitMin;
        g->ThisLevelInfo.BossHitTimeIntervalMAX = hitMax;
        return g;
    }

    PlayerScript* Player(LevelGenerator* level, Transform* parent = nullptr) {
        GameObject* drone = world.CreateGameObject("Drone", parent);
        world.BeginDeferredHooks();
        drone->AddComponent<Health>();
        auto* ps = drone->AddComponent<PlayerScript>();
        ps->LC = level;
        world.EndDeferredHooks();
        return ps;
    }

    // The title swipe: the level plays.
    void Play() { gc->StartTheGame(hud); }
    GameState State() const { return gc->currentGameState; }
};

} // namespace sawfly::testing
