/*
 * Builds a complete HUD for tests: one root object carries the hudManager, and each widget is a
 * child of it assigned to the matching reference. Three small helpers create the objects, labels
 * and images. Start-up hooks are held back during the wiring, so the manager first runs with its
 * references filled in. Label and Shown then let a test read what the player would see.
 */
#pragma once
#include "game/presentation/hudManager.h"
#include "game/support/GameFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <string>

namespace sawfly::testing {

// A HUD whose every reference is set to a widget of its own, as the main scene has it.
struct HudFixture : GameFixture {
    hudManager* hud = nullptr;

    HudFixture() {
        GameObject* root = world.CreateGameObject("HUD");
        world.BeginDeferredHooks();
        hud = root->AddComponent<hudManager>();
        // Panels start hidden unless the caller asks otherwise, so a test that finds one shown
        // knows the HUD opened it.
        auto obj = [&](const char* name, bool active = false) {
            GameObject* g = world.CreateGameObject(name, &root->transform());
            g->SetActive(active);
            return Ref<GameObject>(g);
        };
        auto text = [&](const char* name) {
            return Ref<Text>(world.CreateGameObject(name, &root->transform())->AddComponent<Text>());
        };
        auto image = [&](const char* name) {
            return Ref<Image>(world.CreateGameObject(name, &root->transform())->AddComponent<Image>());
        };
        hud->StartTheGameButton = obj("StartTheGameButton", true);
        hud->LevelUP = obj("LevelUP");
        hud->InGameHUD = obj("InGameHUD");
        hud->HUD_Score = text("HUD_Score");
        hud->HUD_Score_Multiplier = text("HUD_Score_Multiplier");
        hud->HUD_SceneID = text("HUD_SceneID");
        hud->HUD_CameraType = text("HUD_CameraType");
        hud->progressBar = world.CreateGameObject("progressBar", &root->transform())->AddComponent<Slider>();
        hud->consumptionProgressBarFillImage = image("Energy");
        hud->GameOverContainer = obj("GameOverContainer");
        hud->LastLevelPlayedContainer = obj("LastLevelPlayedContainer");
        hud->HUD_LevelStats = obj("HUD_LevelStats");
        // The stars are a list, so their order here is the index the HUD uses to reach them.
        for (int i = 0; i < 3; ++i)
            hud->Stars.push_back(obj("Star"));
        hud->HUD_levelinfo = text("HUD_levelinfo");
        hud->HUD_level_Score = text("HUD_level_Score");
        hud->HUD_level_Multiplier = text("HUD_level_Multiplier");
        hud->HUD_level_FinalScore = text("HUD_level_FinalScore");
        hud->HUD_popUP = obj("HUD_popUP");
        hud->HUD_popMessage = text("HUD_popMessage");
        hud->LoadingScreen = obj("LoadingScreen", true);
        hud->VibrationON = obj("VibrationON", true);
        hud->VibrationOFF = obj("VibrationOFF");
        hud->GameOver_Camera = obj("GameOver_Camera");
        hud->BossHUD = obj("BossHUD");
        hud->BossHealthBar = image("BossHealthBar");
        hud->PlayerIcon = obj("PlayerIcon");
        hud->BossIcon = image("BossIcon");
        hud->PauseButton = obj("PauseButton");
        hud->ScoreHUD = obj("ScoreHUD");
        hud->ScoreMultiplierHUD = obj("ScoreMultiplierHUD");
        hud->ProgressBarHUD = obj("ProgressBarHUD");
        // The manager's start-up hooks are let go here, so a new widget has to be assigned above
        // this line.
        world.EndDeferredHooks();
    }

    // Both helpers follow the reference without checking it, so the widget must still exist.
    static std::string Label(const Ref<Text>& t) { return t->text; }
    static bool Shown(const Ref<GameObject>& g) { return g->activeSelf(); }
};

} // namespace sawfly::testing
