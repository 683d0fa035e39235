#pragma once
#include "game/core/Singleton.h"

#include <vector>

namespace sawfly {

class Scene;

// Loads level scenes beside the main scene, keeps a few preloaded, activates, advances,
// reloads and restarts them.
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
    int generation_ = 0; // bumped by a restart; loads asked before it are dropped
};

} // namespace sawfly
