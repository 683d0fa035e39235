#pragma once
#include "game/core/Singleton.h"

#include <memory>
#include <vector>

namespace sawfly {

class Scene;
struct SceneOperation;

// Loads level scenes beside the main scene, keeps a few preloaded, activates, advances,
// reloads and restarts them.
//
// Loads may finish in any order. The queue is kept sorted by build index, so the next level
// is always the lowest one after the current; when that one is still on its way, the next
// level request waits for it behind the loading screen. A load asked for before a restart
// is dropped when it arrives and changes nothing. Every operation is safe in any order
// against the loads in flight.
class SceneLoadingController : public Singleton<SceneLoadingController> {
    SAWFLY_COMPONENT(SceneLoadingController)
  public:
    static constexpr int MenuIndex = 0;
    int scenesLimitInMemeory = 3;
    std::vector<Ref<GameObject>> Levels;
    int CurrentActiveLevel = 0;
    int LastLoadedLevelId = 0;

    void CreationStep() override;
    void Start() override;
    void VisitFields(FieldVisitor& v) override;

    void LoadLevels(int sceneID);
    void LoadLevel(int sceneID);
    Routine LoadNewLevel(int sceneID);
    void AddSceneLoaded(Scene* loaded_scene, GameObject* root);
    void LoadNextLevel(int id);
    void ReloadCurrentLevel();
    void Reset();
    void ResetGameState();

  private:
    struct PendingLoad {
        std::shared_ptr<SceneOperation> op;
        int sceneID = 0;
        int generation = 0;
    };

    // The build index of a queued root, or -1 once it is gone.
    static int IndexOf(const Ref<GameObject>& root);
    // Lowest build index above `above` still on its way in this generation, or -1.
    int LowestInFlightAbove(int above) const;
    // Highest build index asked for in this generation and not yet arrived, or 0.
    int HighestInFlight() const;
    void DropScene(Scene* scene);

    std::vector<PendingLoad> pending_;
    int generation_ = 0; // bumped by a restart; loads asked before it are dropped
};

} // namespace sawfly
