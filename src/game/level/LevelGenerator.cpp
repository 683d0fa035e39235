/*
 * Awake copies the level's description and passes it to the HUD; the other methods lay out tiles,
 * chain waypoints and have the tiles' spawners add enemies. SpawnedTiles and WayPointObjects
 * follow the child order of the two containers, and that order is the order of travel. Registering
 * appends to both lists, so a rebuild empties them first. The chain must be complete before
 * enemies are generated, because their paths are read from it.
 */
#include "game/level/LevelGenerator.h"

#include "game/core/GlobalVariables.h"
#include "game/level/EnemyGeneration.h"
#include "game/level/PathSegmentInformation.h"
#include "game/level/TileScript.h"
#include "game/presentation/hudManager.h"
#include "platform/loading/Instantiate.h"
#include "platform/services/Log.h"

#include <charconv>

namespace sawfly {

namespace {

// Returns its own copy of the child list, so a caller can destroy the children while walking it. A
// missing container counts as an empty one.
std::vector<Transform*> ChildrenOf(const Ref<GameObject>& container) {
    if (!container)
        return {};
    return container->transform().children();
}

} // namespace

void LevelGenerator::Awake() {
    if (const LevelInfo* info = GlobalVariables::Instance()->DescriptionOf(SceneId))
        ThisLevelInfo = *info;
    else
        Log::Write("No level description for SceneId " + std::to_string(SceneId) + "; using the defaults");
    // Comes after the lookup because it passes on the ending type just copied; for an unknown
    // SceneId that is the default one.
    hudManager::Instance()->SetSceneIDInfo(std::to_string(SceneId), ThisLevelInfo.TypeOfEnding);
}

std::string LevelGenerator::WayPointSuffix(int index) {
    char buf[32];
    // Writes the shortest text that gives back the same float, with no trailing zeros: index 10
    // becomes "_0.01" and index 1000 becomes "_1". No terminator is written, so the string is
    // built from the two ends.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(index) / 1000.f);
    (void)ec;
    return "_" + std::string(buf, end);
}

void LevelGenerator::MoveToEnd(Transform& child) {
    // A holder under the same parent keeps the child's active state while it steps out.
    Transform* parent = child.parent();
    if (!parent || parent->GetChild(parent->childCount() - 1) == &child)
        return;
    GameObject* holder = world().CreateGameObject("holder", parent);
    // Leaving the parent and coming back puts the child behind its siblings. It must be out of the
    // holder again before the holder is destroyed, or it would be destroyed with it.
    child.SetParent(&holder->transform(), false);
    child.SetParent(parent, false);
    world().DestroyImmediate(holder);
}

void LevelGenerator::InstantiateATIle() {
    GameObject* container = BLOCKS_CONTAINER.Get();
    GameObject* tile = BaseTemplateObject.Get();
    if (!container || !tile) {
        Log::Write("InstantiateATIle needs a tile template and a tile container");
        return;
    }
    for (int k = 0; k < kTilesPerInstantiate; ++k) {
        Transform& parent = container->transform();
        // Counted before the copy joins. With children A, B and End and a Padding of 12, n is 3,
        // so the copy goes to z 24 and End is then moved behind it: A, B, copy, End. The tile that
        // was last thus stays last through all the rounds.
        int n = parent.childCount();
        Transform* last = n > 0 ? parent.GetChild(n - 1) : nullptr;
        GameObject* copy = Instantiate(*tile, &parent);
        if (!copy)
            return; // the copy logged why
        copy->transform().SetPosition(Vec3(0, 0, Padding * static_cast<float>(n - 1)));
        copy->SetActive(true);
        if (last)
            MoveToEnd(*last);
    }
}

void LevelGenerator::RegisterTilesAndGenerateWayPoints() {
    const std::vector<Transform*> tiles = ChildrenOf(BLOCKS_CONTAINER);
    for (Transform* t : tiles)
        SpawnedTiles.emplace_back(&t->gameObject());
    Log::Debug("Tiles: " + std::to_string(SpawnedTiles.size()));

    // The tiles are registered by this point, so a missing waypoint template or container costs
    // only the chain.
    GameObject* waypoint = WayPointObject.Get();
    GameObject* container = WAY_POINTS_CONTAINER.Get();
    if (!waypoint || !container) {
        Log::Write("Waypoints need a waypoint template and a waypoint container");
        return;
    }
    int index = 0;
    for (Transform* t : tiles) {
        TileScript* tile = t->gameObject().GetComponent<TileScript>();
        PathSegmentInformation* segment = tile ? tile->ReturnActivePathSegment() : nullptr;
        if (!segment) {
            Log::Write("Tile " + t->gameObject().name + " has no active path segment; no waypoints from it");
            continue;
        }
        Log::Debug("Segment waypoints: " + std::to_string(segment->WayPoints.size()));
        for (const Ref<Transform>& point : segment->WayPoints) {
            GameObject* copy = Instantiate(*waypoint, &container->transform());
            if (!copy)
                return; // the copy logged why
            // An empty point still gets a copy, left where the template puts it. The chain thus
            // has one object per WayPoints entry, which ReturnNumberOfWayPointsTillSpecifiedOne
            // relies on when it adds up list sizes.
            if (point)
                copy->transform().SetPosition(point->position());
            copy->SetActive(true);
            copy->name += WayPointSuffix(index);
            WayPointObjects.emplace_back(copy);
            ++index;
        }
    }
}

GameObject* LevelGenerator::GetInactiveWayPoint() {
    GameObject* container = WAY_POINTS_CONTAINER.Get();
    GameObject* waypoint = WayPointObject.Get();
    if (!container)
        return nullptr;
    for (Transform* t : container->transform().children())
        if (t->gameObject().activeSelf())
            return &t->gameObject();
    if (!waypoint)
        return nullptr;
    return Instantiate(*waypoint, &container->transform());
}

// Adds up the waypoints of the tiles from the first through the target, the target included. If
// the first three tiles have 4, none and 3 waypoints, asking for the third gives 7. A null or
// unlisted target gives the total for all listed tiles. Along the way it also updates
// ActivePathSegment on the tiles it passes.
int LevelGenerator::ReturnNumberOfWayPointsTillSpecifiedOne(TileScript* targetPathGeneration) {
    if (WayPointObjects.empty() || SpawnedTiles.empty())
        RefreshTheLists();
    const GameObject* target = targetPathGeneration ? &targetPathGeneration->gameObject() : nullptr;
    int sum = 0;
    for (const Ref<GameObject>& tileObject : SpawnedTiles) {
        GameObject* go = tileObject.Get();
        if (!go)
            continue;
        if (TileScript* tile = go->GetComponent<TileScript>()) {
            tile->ActivePathSegment = tile->ReturnActivePathSegment();
            if (tile->ActivePathSegment)
                sum += static_cast<int>(tile->ActivePathSegment->WayPoints.size());
        }
        if (go == target)
            break;
    }
    return sum;
}

void LevelGenerator::RefreshTheLists() {
    SpawnedTiles.clear();
    WayPointObjects.clear();
    for (Transform* t : ChildrenOf(BLOCKS_CONTAINER))
        SpawnedTiles.emplace_back(&t->gameObject());
    for (Transform* t : ChildrenOf(WAY_POINTS_CONTAINER))
        WayPointObjects.emplace_back(&t->gameObject());
}

void LevelGenerator::RefreshAllWaypoints() {
    for (const Ref<GameObject>& tile : SpawnedTiles)
        if (EnemyGeneration* spawner = tile ? tile->GetComponent<EnemyGeneration>() : nullptr)
            spawner->RemoveAllEnemies();
    // Reread between the two passes: the first clears enemies from the tiles listed so far, even
    // any since moved out of the container, and the second fills the tiles that are there now. The
    // waypoint objects themselves are kept.
    RefreshTheLists();
    for (const Ref<GameObject>& tile : SpawnedTiles) {
        if (EnemyGeneration* spawner = tile ? tile->GetComponent<EnemyGeneration>() : nullptr)
            spawner->RemoveClearGenerateEnemiesBasedOnCount();
        else if (tile)
            Log::Write("Tile " + tile->name + " has no enemy spawner; its enemies are left as they are");
    }
}

// Destroys the waypoint objects but leaves the tile objects in their container.
// TileRebuildThemselvesFromScratch depends on this, as it registers those same tiles again
// straight afterwards.
void LevelGenerator::RemoveAllTiles() {
    SpawnedTiles.clear();
    WayPointObjects.clear();
    std::vector<Transform*> waypoints = ChildrenOf(WAY_POINTS_CONTAINER);
    for (auto it = waypoints.rbegin(); it != waypoints.rend(); ++it)
        world().DestroyImmediate(&(*it)->gameObject());
}

void LevelGenerator::DestroyEverything() {
    for (const Ref<GameObject>& tile : SpawnedTiles)
        if (EnemyGeneration* spawner = tile ? tile->GetComponent<EnemyGeneration>() : nullptr)
            spawner->RemoveAllEnemies();
    // Must come last, because it empties SpawnedTiles, the list through which the spawners are
    // found.
    RemoveAllTiles();
}

void LevelGenerator::TileRebuildThemselvesFromScratch() {
    DestroyEverything();
    RegisterTilesAndGenerateWayPoints();
    const int count = static_cast<int>(SpawnedTiles.size());
    // The first and last tiles get no enemies here. With 10 tiles and a frequency of 3, i runs
    // from 1 to 8 and tiles 1, 3 and 6 are filled; tile 1 is included whatever the frequency,
    // provided it has a spawner.
    for (int i = 1; i <= count - 2; ++i) {
        GameObject* tile = SpawnedTiles[static_cast<size_t>(i)].Get();
        EnemyGeneration* spawner = tile ? tile->GetComponent<EnemyGeneration>() : nullptr;
        // Testing for zero first avoids a division by zero; a frequency of 0 leaves only tile 1.
        bool byFrequency = EnemyGenerationTileFrequency != 0 && i % EnemyGenerationTileFrequency == 0;
        if (!byFrequency && !(i == 1 && spawner))
            continue;
        if (spawner)
            spawner->RemoveClearGenerateEnemiesBasedOnCount();
        else if (tile)
            Log::Write("Tile " + tile->name + " has no enemy spawner; no enemies generated on it");
    }
}

void LevelGenerator::VisitFields(FieldVisitor& v) {
    Field(v, "SceneId", SceneId);
    Field(v, "EnemyGenerationTileFrequency", EnemyGenerationTileFrequency);
    Field(v, "EnemyGenerationMaxNumber", EnemyGenerationMaxNumber);
    Field(v, "Padding", Padding);
    Field(v, "BaseTemplateObject", BaseTemplateObject);
    Field(v, "WayPointObject", WayPointObject);
    Field(v, "BLOCKS_CONTAINER", BLOCKS_CONTAINER);
    Field(v, "WAY_POINTS_CONTAINER", WAY_POINTS_CONTAINER);
    Field(v, "SpawnedTiles", SpawnedTiles);
    Field(v, "WayPointObjects", WayPointObjects);
}

} // namespace sawfly
