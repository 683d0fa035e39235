/*
 * Puts enemies on spawn points under a tile's places and has each build its path from the level's
 * waypoint chain. GenerateEnemies finds the tile and its level generator, checks the template and
 * works out the waypoint skip before it makes anything. Points and enemies are also held in two
 * lists, which RemoveAllEnemies empties along with the places and Start rebuilds from the children
 * alone.
 */
#include "game/level/EnemyGeneration.h"

#include "game/actors/EnemyMovement.h"
#include "game/actors/EnemyScript.h"
#include "game/level/LevelGenerator.h"
#include "game/level/PathGeneration.h"
#include "game/level/TileScript.h"
#include "platform/io/Fields.h"
#include "platform/loading/Instantiate.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace sawfly {

void EnemyGeneration::Start() {
    EnemySpawnPointTransforms.clear();
    EnemiesFromThisSegment.clear();
    for (const EnemeyPerSegment& place : EnemySpawnCountPerSegment) {
        Transform* side = place.SegmentSide.Get();
        if (!side)
            continue;
        for (int i = side->childCount() - 1; i >= 0; --i) {
            Transform* point = side->GetChild(i);
            EnemyScript* enemy = point->childCount() > 0
                                     ? point->GetChild(0)->gameObject().GetComponent<EnemyScript>()
                                     : nullptr;
            // A point without a child still adds a null enemy, so an index means the same spawn
            // point in both lists.
            EnemiesFromThisSegment.emplace_back(enemy);
            EnemySpawnPointTransforms.emplace_back(point);
        }
    }
}

void EnemyGeneration::GenerateEnemies(bool randomly) {
    // Reset on each call, so a value set from outside does not last; x and z offsets are drawn
    // from -1.5 to 1.5.
    DisperssionFromTransformCenter = kDispersion;
    if (!TS)
        TS = GetComponent<TileScript>();
    TileScript* tile = TS.Get();
    if (!tile) {
        Log::Write("EnemyGeneration on " + gameObject().name + " needs a TileScript");
        return;
    }
    if (!LG)
        LG = tile->LevelMaster;
    LevelGenerator* lg = LG.Get();
    EnemyScript* prefab = EnemyPrefab.Get();
    // Without a level generator the limit is 0: random mode then places nobody, while fixed mode
    // still follows each place's EnemyCount.
    const int maxNumber = lg ? lg->EnemyGenerationMaxNumber : 0;
    Log::Debug(std::to_string(maxNumber));
    Log::Debug(randomly ? "true" : "false");
    // Checked once up front because the loop below uses both components of each copy without
    // testing them.
    if (!prefab || !prefab->GetComponent<EnemyMovement>() || !prefab->GetComponent<PathGeneration>()) {
        Log::Write("EnemyGeneration on " + gameObject().name +
                   " needs an enemy template with EnemyMovement and PathGeneration");
        return;
    }

    Transform* chain = nullptr;
    if (lg)
        if (GameObject* c = lg->WAY_POINTS_CONTAINER.Get())
            chain = &c->transform();
    // The count includes this tile's own waypoints, so used as a start index it points at the
    // first waypoint of the next tile that has any.
    const int skip = lg ? lg->ReturnNumberOfWayPointsTillSpecifiedOne(tile) : 0;

    for (const EnemeyPerSegment& place : EnemySpawnCountPerSegment) {
        Transform* side = place.SegmentSide.Get();
        // Drawn anew for each place and cut down to a whole number: with a limit of 3, a draw of
        // 0.9 gives 2.7 and so 2 enemies, and a draw of 0.2 gives none.
        const int count =
            randomly ? static_cast<int>(Random::value() * static_cast<float>(maxNumber)) : place.EnemyCount;
        if (!side || count < 1)
            continue;
        for (int i = 0; i < count; ++i) {
            GameObject* point = world().CreateGameObject("SpawnPoint", side);
            point->transform().SetLocalScale(Vec3(2));
            const float x = Random::Range(-DisperssionFromTransformCenter, DisperssionFromTransformCenter);
            const float z = Random::Range(-DisperssionFromTransformCenter, DisperssionFromTransformCenter);
            point->transform().SetLocalPosition(Vec3(x, 0, z));
            EnemySpawnPointTransforms.emplace_back(&point->transform());

            EnemyScript* enemy = Instantiate(*prefab, &point->transform());
            if (!enemy)
                return;                          // the copy logged why
            enemy->gameObject().SetActive(true); // a template kept switched off still gives live enemies
            EnemiesFromThisSegment.emplace_back(enemy);
            enemy->GetComponent<EnemyMovement>()->LevelMaster = tile->LevelMaster;
            PathGeneration* path = enemy->GetComponent<PathGeneration>();
            // The chain and the skip must be set before the path is generated, since generation
            // reads both. LevelMaster, set just above, is what the path's Start later uses to find
            // the chain again.
            path->GlobalWaypointsContainer = chain;
            path->SkipFirstSeveralWaypoints = skip;
            path->GeneratePathBasedOnWorldWaypoints();
        }
    }
}

void EnemyGeneration::RemoveAllEnemies() {
    for (const EnemeyPerSegment& place : EnemySpawnCountPerSegment) {
        Transform* side = place.SegmentSide.Get();
        if (!side)
            continue;
        // Walks backwards because each immediate destruction shortens the child list; counting up
        // would step over children.
        for (int i = side->childCount() - 1; i >= 0; --i)
            world().DestroyImmediate(&side->GetChild(i)->gameObject());
    }
    EnemySpawnPointTransforms.clear();
    EnemiesFromThisSegment.clear();
}

void EnemyGeneration::RemoveClearGenerateEnemiesBasedOnCount() {
    RemoveAllEnemies();
    GenerateEnemies(true);
}

void EnemyGeneration::VisitFields(FieldVisitor& v) {
    Field(v, "TS", TS);
    Field(v, "EnemyPrefab", EnemyPrefab);
    Field(v, "EnemiesFromThisSegment", EnemiesFromThisSegment);
    Field(v, "SpawnPointContainer", SpawnPointContainer);
    Field(v, "EnemySpawnCountPerSegment", EnemySpawnCountPerSegment);
    Field(v, "EnemyRandomGeneration", EnemyRandomGeneration);
    Field(v, "EnemySpawnPointTransforms", EnemySpawnPointTransforms);
}

} // namespace sawfly
