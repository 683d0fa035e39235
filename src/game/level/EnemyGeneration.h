#pragma once
#include "game/level/EnemeyPerSegment.h"
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

class EnemyScript;
class LevelGenerator;
class TileScript;

// A tile's enemy spawner. While authoring it puts copies of EnemyPrefab on spawn points at
// the tile's places and gives each its path; at run time it only collects the enemies the
// scene already holds. Each spawn point is an empty child of a place whose first child is
// the enemy.
class EnemyGeneration : public Component {
    SAWFLY_COMPONENT(EnemyGeneration)
  public:
    static constexpr float kDispersion = 1.5f;

    Ref<LevelGenerator> LG; // filled in from TS when missing; not stored
    Ref<TileScript> TS;
    Ref<EnemyScript> EnemyPrefab;
    std::vector<Ref<EnemyScript>> EnemiesFromThisSegment;
    Ref<Transform> SpawnPointContainer;
    std::vector<EnemeyPerSegment> EnemySpawnCountPerSegment;
    bool EnemyRandomGeneration = false;
    float DisperssionFromTransformCenter = 1; // not stored
    std::vector<Ref<Transform>> EnemySpawnPointTransforms;

    // Rebuilds both lists from the stored children: per place, its spawn points last first.
    void Start() override;
    void VisitFields(FieldVisitor& v) override;

    // Authoring. Counts are drawn from the generator's EnemyGenerationMaxNumber when
    // `randomly`, else each place's EnemyCount.
    virtual void GenerateEnemies(bool randomly);
    // Authoring: destroys at once every child of every place.
    virtual void RemoveAllEnemies();
    // Authoring: removes, then generates with random counts.
    virtual void RemoveClearGenerateEnemiesBasedOnCount();
    void RecalculateEnemyTransforms() {}
};

} // namespace sawfly
