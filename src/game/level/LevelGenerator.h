#pragma once
#include "game/core/LevelInfo.h"
#include "game/core/SceneRoles.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace sawfly {

class TileScript;

// The level's generator: takes the level's description at creation and tells the HUD which
// level is on. Its other operations build the level while it is authored: tiles in a row,
// the waypoint chain from the tiles' active segments, and the tiles' enemies.
class LevelGenerator : public Component, public ILevelDescription {
    SAWFLY_COMPONENT(LevelGenerator)
  public:
    static constexpr int kTilesPerInstantiate = 10;

    int SceneId = 0;
    // Copied from the tuning at creation; not stored.
    LevelInfo ThisLevelInfo;
    const LevelInfo& DescribedLevel() const override { return ThisLevelInfo; }
    int EnemyGenerationTileFrequency = 0;
    int EnemyGenerationMaxNumber = 0;
    float Padding = 12;
    Ref<GameObject> BaseTemplateObject;
    Ref<GameObject> WayPointObject;
    Ref<GameObject> BLOCKS_CONTAINER;
    Ref<GameObject> WAY_POINTS_CONTAINER;
    std::vector<Ref<GameObject>> SpawnedTiles;
    std::vector<Ref<GameObject>> WayPointObjects;

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

    // Authoring.
    void InstantiateATIle();
    void RegisterTilesAndGenerateWayPoints();
    GameObject* GetInactiveWayPoint();
    int ReturnNumberOfWayPointsTillSpecifiedOne(TileScript* targetPathGeneration);
    void RefreshTheLists();
    void RefreshAllWaypoints();
    void RemoveAllTiles();
    void TileRebuildThemselvesFromScratch();
    void DestroyEverything();

    // The suffix a waypoint copy gets for its place in the chain: "_0", "_0.001", ...
    static std::string WayPointSuffix(int index);

  private:
    // Puts a child of the tile container back at the end of the container's children.
    void MoveToEnd(Transform& child);
};

} // namespace sawfly
