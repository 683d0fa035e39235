#pragma once
#include "game/core/SceneRoles.h"
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

class GameController;
class LevelGenerator;
class Text;

// Stages the two close-up finales. At start-up it builds the tube stack and hides the
// container the level's ending does not use; after the finish line it raises the tubes (or,
// in a boss battle, the boss with its bar and a multiplier bonus) and starts the rain of
// falling jellies.
class TubeContainerScript : public Component, public IEndGameTube {
    SAWFLY_COMPONENT(TubeContainerScript)
  public:
    static constexpr float kRiseTime = 1.5f;
    static constexpr float kBossHeight = 0.45f;
    static constexpr float kBossMultiplierBonus = 10;
    static constexpr float kHintFadeTime = 7.5f;
    static constexpr float kJellyFloor = -10;

    Ref<GameController> GC; // from the registry at start-up; not stored
    Ref<LevelGenerator> LC;
    int TubeCount = 0;
    Ref<GameObject> TubePrefab;
    Ref<Transform> ParetnContainer;
    Ref<Transform> BossContainer;
    Ref<GameObject> TubeHolderPlatform;
    Ref<GameObject> Trampoline;
    Ref<GameObject> FallingJellyPrefab;
    Ref<Transform> FallingJelliesContainer;
    float SpawnTime = 0;
    Ref<Text> SwipeControleTMP;
    std::vector<Ref<Transform>> FallingJelliesTransformList; // collected at start-up; not stored

    void Start() override;
    // The swipe hint goes with the end of the level: the level-end panels show alone.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    void VisitFields(FieldVisitor& v) override;

    void CreateTubes();
    // Destroys every tube but the first.
    void RemoveAllTubes();
    // Called once, right after the rig has crossed the finish line.
    void InitiateTheTube() override;
    // Drops a jelly every SpawnTime seconds until the level ends (pauses do not stop it).
    Routine DropTheJellies();

    // The spawn point a new jelly starts at, for `count` spawn points: the last one is never
    // taken, and with two the first always is.
    static int SpawnPointIndex(int count);

  private:
    bool listening_ = false;
};

} // namespace sawfly
