#include "game/progress/SceneLoadingController.h"

#include "game/core/GameController.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/hudManager.h"
#include "game/progress/DataManager.h"
#include "platform/io/SceneManager.h"
#include "platform/services/Log.h"

#include <algorithm>

namespace sawfly {

namespace {
SceneManager& Scenes() { return *SceneManager::Current(); }
int SceneCount() { return SceneManager::Current() ? Scenes().sceneCountInBuildSettings() : 0; }
} // namespace

void SceneLoadingController::CreationStep() {
    // Not registered here: the first lookup finds it, and the main scene is never unloaded.
    auto* dm = DataManager::Instance();
    CurrentActiveLevel = dm->data.CurrentLevel;
    int count = SceneCount();
    if (count > 1 && (CurrentActiveLevel < 1 || CurrentActiveLevel >= count)) {
        Log::Write("Saved level " + std::to_string(CurrentActiveLevel) + " is not in the build; starting at level 1");
        CurrentActiveLevel = 1;
        dm->data.CurrentLevel = 1;
    }
}

void SceneLoadingController::Start() { LoadLevels(CurrentActiveLevel); }

void SceneLoadingController::LoadLevels(int sceneID) {
    int count = SceneCount();
    if (sceneID >= count) {
        LoadLevel(0);
        return;
    }
    StartCoroutine(LoadNewLevel(sceneID));
    for (int k = 1; k < scenesLimitInMemeory; ++k) {
        if (sceneID + k >= count) {
            Log::Write("Levels Limit Reached");
            return;
        }
        StartCoroutine(LoadNewLevel(sceneID + k));
    }
}

void SceneLoadingController::LoadLevel(int sceneID) {
    if (sceneID >= SceneCount()) sceneID = MenuIndex;
    StartCoroutine(LoadNewLevel(sceneID));
}

Routine SceneLoadingController::LoadNewLevel(int sceneID) {
    int generation = generation_;
    SceneOperationPtr op = Scenes().LoadSceneAsync(sceneID, LoadSceneMode::Additive);
    co_await AsyncOperationPtr(op);
    // A restart while this load ran: its level is not wanted any more.
    if (generation != generation_ && op->scene) {
        std::erase_if(Levels, [&](const Ref<GameObject>& r) { return !r || r->scene() == op->scene; });
        world().UnloadScene(op->scene);
    }
}

void SceneLoadingController::AddSceneLoaded(Scene* loaded_scene, GameObject* root) {
    if (!loaded_scene) return;
    int index = loaded_scene->buildIndex();
    if (index == CurrentActiveLevel) {
        world().SetActiveScene(loaded_scene);
        hudManager::Instance()->SetLoadingScreenStatus(false);
        if (root) root->SetActive(true);
    } else {
        Levels.emplace_back(root);
    }
    if (LastLoadedLevelId < index) LastLoadedLevelId = index;
}

void SceneLoadingController::LoadNextLevel(int id) {
    std::erase_if(Levels, [](const Ref<GameObject>& r) { return !r; });
    if (Levels.empty()) {
        hudManager::Instance()->LastLevelPlayed();
        return;
    }
    Scenes().UnloadSceneAsync(CurrentActiveLevel);
    CameraManager::Instance()->InGameCameraList.clear();
    GameObject* root = Levels.at(static_cast<size_t>(id)).Get();
    root->SetActive(true);
    world().SetActiveScene(root->scene());
    CurrentActiveLevel = root->scene()->buildIndex();
    auto* dm = DataManager::Instance();
    dm->data.CurrentLevel = CurrentActiveLevel;
    dm->SaveData();
    auto* gc = GameController::Instance();
    gc->UpdateScore(-1);
    gc->UpdateScoreMultiplier(-1);
    ResetGameState();
    Levels.erase(Levels.begin() + id);
    if (LastLoadedLevelId + 1 < SceneCount()) LoadLevel(LastLoadedLevelId + 1);
}

void SceneLoadingController::ReloadCurrentLevel() {
    auto* hud = hudManager::Instance();
    hud->TurnOnTheUI();
    CameraManager::Instance()->InGameCameraList.clear();
    hud->SetLoadingScreenStatus(true);
    Scenes().UnloadSceneAsync(CurrentActiveLevel);
    LoadLevel(CurrentActiveLevel);
    ResetGameState();
}

void SceneLoadingController::Reset() {
    hudManager::Instance()->SetLoadingScreenStatus(true);
    CameraManager::Instance()->InGameCameraList.clear();
    Scenes().UnloadSceneAsync(CurrentActiveLevel);
    // The preloaded levels go too, so the restart queues levels 2 and 3 afresh.
    for (auto& r : Levels)
        if (r) world().UnloadScene(r->scene());
    Levels.clear();
    ++generation_;
    CurrentActiveLevel = 1;
    LastLoadedLevelId = 0;
    auto* dm = DataManager::Instance();
    dm->data.CurrentLevel = 1;
    LoadLevels(1);
    dm->SaveData();
    ResetGameState();
}

void SceneLoadingController::ResetGameState() {
    auto* gc = GameController::Instance();
    gc->currentGameState = GameState::PAUSE;
    gc->_GamePhase = GamePhase::MAIN_GAME;
    hudManager::Instance()->EnableTitleScreen();
}

void SceneLoadingController::VisitFields(FieldVisitor& v) {
    Field(v, "scenesLimitInMemeory", scenesLimitInMemeory);
    Field(v, "Levels", Levels);
    Field(v, "CurrentActiveLevel", CurrentActiveLevel);
    Field(v, "LastLoadedLevelId", LastLoadedLevelId);
}

} // namespace sawfly
