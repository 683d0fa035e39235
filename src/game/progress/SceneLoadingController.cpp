/*
 * Takes level scenes from request to activation. LoadNewLevel records each load with the current
 * generation; when the scene arrives, its LevelActivationUnit calls AddSceneLoaded, which shows it
 * as the current level, queues it or drops it as stale. LoadNextLevel takes a root from that
 * queue, or makes a load still in flight the current level. CurrentActiveLevel links the two
 * sides, so it has to be set before the matching scene reports.
 */
#include "game/progress/SceneLoadingController.h"

#include "game/core/GameController.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelLoadView.h"
#include "platform/loading/SceneManager.h"
#include "platform/services/Log.h"

#include <algorithm>

namespace sawfly {

namespace {
SceneManager& Scenes() {
    return *SceneManager::Current();
}
int SceneCount() {
    return SceneManager::Current() ? Scenes().sceneCountInBuildSettings() : 0;
}
LevelLoadView& View() {
    return LevelLoadView::Get();
}
// Calling an empty std::function throws, hence the test. Args is deduced from both the step and
// the arguments, so the types must match exactly: a bool step takes false, not 0.
template <class... Args> void Show(const std::function<void(Args...)>& step, Args... args) {
    if (step)
        step(args...);
}
} // namespace

LevelLoadView& LevelLoadView::Get() {
    static LevelLoadView view;
    return view;
}

void SceneLoadingController::CreationStep() {
    // Not registered here: the first lookup finds it, and the main scene is never unloaded.
    auto* dm = DataManager::Instance();
    CurrentActiveLevel = dm->data.CurrentLevel;
    int count = SceneCount();
    // Index 0 is the menu, so with 5 scenes the valid levels are 1 to 4 and a saved 5 becomes 1.
    // With one scene or none there is no level to fall back to, and the number stays.
    if (count > 1 && (CurrentActiveLevel < 1 || CurrentActiveLevel >= count)) {
        Log::Write("Saved level " + std::to_string(CurrentActiveLevel) +
                   " is not in the build; starting at level 1");
        CurrentActiveLevel = 1;
        dm->data.CurrentLevel = 1;
    }
}

void SceneLoadingController::Start() {
    LoadLevels(CurrentActiveLevel);
}

void SceneLoadingController::LoadLevels(int sceneID) {
    int count = SceneCount();
    if (sceneID >= count) {
        LoadLevel(0);
        return;
    }
    StartCoroutine(LoadNewLevel(sceneID));
    // The first level counts towards the limit: with a limit of 3 and 5 scenes, starting at 3
    // loads 3 and 4, then stops because 5 is past the end.
    for (int k = 1; k < scenesLimitInMemeory; ++k) {
        if (sceneID + k >= count) {
            Log::Debug("Levels Limit Reached");
            return;
        }
        StartCoroutine(LoadNewLevel(sceneID + k));
    }
}

void SceneLoadingController::LoadLevel(int sceneID) {
    if (sceneID >= SceneCount())
        sceneID = MenuIndex;
    StartCoroutine(LoadNewLevel(sceneID));
}

Routine SceneLoadingController::LoadNewLevel(int sceneID) {
    SceneOperationPtr op = Scenes().LoadSceneAsync(sceneID, LoadSceneMode::Additive);
    // The generation is stored with the request, so AddSceneLoaded can still recognise a load from
    // before a restart when it arrives.
    pending_.push_back(PendingLoad{op, sceneID, generation_});
    co_await AsyncOperationPtr(op);
    // The scene reports through its activation unit before this resumes; what is left here
    // is a load that failed or a scene without a unit.
    std::erase_if(pending_, [&](const PendingLoad& p) { return p.op == op; });
}

int SceneLoadingController::IndexOf(const Ref<GameObject>& root) {
    return root && root->scene() ? root->scene()->buildIndex() : -1;
}

int SceneLoadingController::LowestInFlightAbove(int above) const {
    int lowest = -1;
    for (const PendingLoad& p : pending_)
        if (p.generation == generation_ && p.sceneID > above && (lowest < 0 || p.sceneID < lowest))
            lowest = p.sceneID;
    return lowest;
}

int SceneLoadingController::HighestInFlight() const {
    int highest = 0;
    for (const PendingLoad& p : pending_)
        if (p.generation == generation_)
            highest = std::max(highest, p.sceneID);
    return highest;
}

void SceneLoadingController::DropScene(Scene* scene) {
    // Not at once: the reporting unit is still running inside that scene.
    int id = scene->id();
    // Captures the id, not the pointer, so a scene already gone by the time this runs is simply
    // not found.
    world().Invoke(this, "DropScene", 0, [this, id] {
        if (Scene* s = world().SceneById(id))
            world().UnloadScene(s);
    });
}

void SceneLoadingController::AddSceneLoaded(Scene* loaded_scene, GameObject* root) {
    if (!loaded_scene)
        return;
    auto mine = std::find_if(pending_.begin(), pending_.end(), [&](const PendingLoad& p) {
        return p.op->isDone && p.op->scene == loaded_scene;
    });
    if (mine != pending_.end()) {
        bool stale = mine->generation != generation_;
        pending_.erase(mine);
        if (stale) {
            DropScene(loaded_scene);
            return;
        }
    }
    int index = loaded_scene->buildIndex();
    if (index == CurrentActiveLevel) {
        world().SetActiveScene(loaded_scene);
        Show(View().SetLoadingScreenStatus, false);
        if (root)
            root->SetActive(true);
    } else {
        // Sorted by build index: files arrive in whatever order they finish parsing.
        auto at = std::upper_bound(Levels.begin(), Levels.end(), index,
                                   [](int i, const Ref<GameObject>& r) { return i < IndexOf(r); });
        Levels.emplace(at, root);
    }
    // Keeps the highest index seen: when 3 arrives before 2 it stays 3, so LoadNextLevel does not
    // ask for 3 again.
    if (LastLoadedLevelId < index)
        LastLoadedLevelId = index;
}

void SceneLoadingController::LoadNextLevel(int id) {
    std::erase_if(Levels, [](const Ref<GameObject>& r) { return !r; });
    // The level right after the current one may still be on its way while a later one waits.
    int awaited = id == 0 ? LowestInFlightAbove(CurrentActiveLevel) : -1;
    // The id is a position in Levels, not a build index; a negative one becomes a huge size_t and
    // counts as not queued.
    bool queued = static_cast<size_t>(id) < Levels.size();
    // With level 2 current, 4 queued and 3 in flight, awaited stays 3 and the queue is passed
    // over; with 3 queued and 4 in flight it goes back to -1 and 3 is used.
    if (queued && awaited >= 0 && IndexOf(Levels[static_cast<size_t>(id)]) < awaited)
        awaited = -1;
    if (!queued && awaited < 0) {
        Show(View().LastLevelPlayed);
        return;
    }
    // Has to come before CurrentActiveLevel changes, as that number names the scene to unload.
    if (world().SceneByBuildIndex(CurrentActiveLevel))
        Scenes().UnloadSceneAsync(CurrentActiveLevel);
    Show(View().ClearInGameCameras);
    if (awaited >= 0) {
        // Activated by AddSceneLoaded when it arrives.
        CurrentActiveLevel = awaited;
        Show(View().SetLoadingScreenStatus, true);
    } else {
        GameObject* root = Levels[static_cast<size_t>(id)].Get();
        root->SetActive(true);
        world().SetActiveScene(root->scene());
        CurrentActiveLevel = root->scene()->buildIndex();
        Levels.erase(Levels.begin() + id);
    }
    auto* dm = DataManager::Instance();
    dm->data.CurrentLevel = CurrentActiveLevel;
    dm->SaveData();
    auto* gc = GameController::Instance();
    gc->UpdateScore(-1);
    gc->UpdateScoreMultiplier(-1);
    ResetGameState();
    // One past everything loaded or asked for, so no level is asked for twice.
    int next = std::max(LastLoadedLevelId, HighestInFlight()) + 1;
    if (next < SceneCount())
        LoadLevel(next);
}

// CurrentActiveLevel stays the same, so the fresh copy takes the first branch of AddSceneLoaded,
// which activates it and hides the loading screen. Queued levels are kept.
void SceneLoadingController::ReloadCurrentLevel() {
    Show(View().TurnOnTheUI);
    Show(View().ClearInGameCameras);
    Show(View().SetLoadingScreenStatus, true);
    if (world().SceneByBuildIndex(CurrentActiveLevel))
        Scenes().UnloadSceneAsync(CurrentActiveLevel);
    LoadLevel(CurrentActiveLevel);
    ResetGameState();
}

void SceneLoadingController::Reset() {
    Show(View().SetLoadingScreenStatus, true);
    Show(View().ClearInGameCameras);
    if (world().SceneByBuildIndex(CurrentActiveLevel))
        Scenes().UnloadSceneAsync(CurrentActiveLevel);
    // The preloaded levels go too, so the restart queues levels 2 and 3 afresh; loads still
    // in flight are dropped when they arrive.
    for (auto& r : Levels)
        if (r && r->scene())
            world().UnloadScene(r->scene());
    Levels.clear();
    // Raised before LoadLevels so that the new loads carry the new number and only the older ones
    // are stale.
    ++generation_;
    CurrentActiveLevel = 1;
    // Left at 7, say, the old mark would make the next advance preload level 8 instead of 4.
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
    Show(View().EnableTitleScreen);
}

void SceneLoadingController::VisitFields(FieldVisitor& v) {
    Field(v, "scenesLimitInMemeory", scenesLimitInMemeory);
    Field(v, "Levels", Levels);
    Field(v, "CurrentActiveLevel", CurrentActiveLevel);
    Field(v, "LastLoadedLevelId", LastLoadedLevelId);
}

} // namespace sawfly
