/*
 * Fills a tile's places with copies of the pickup a subclass returns from Template().
 * GenerateCollectable clears the places, then either draws one place or walks them all, parenting
 * each copy to the place's SegmentSide. RemoveAllCollectables finds old pickups by that parentage
 * alone, so no list of copies is kept.
 */
#include "game/level/CollectableSpawner.h"

#include "game/actors/Collectables.h"
#include "platform/io/Fields.h"
#include "platform/loading/Instantiate.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace sawfly {

namespace {

// A template kept switched off still gives a live pickup.
void Place(Collectables& prefab, Transform& side) {
    if (Collectables* copy = Instantiate(prefab, &side))
        copy->gameObject().SetActive(true);
}

} // namespace

void CollectableSpawner::GenerateCollectable() {
    // Runs before the template is checked, so a spawner without one still ends up with its old
    // pickups removed.
    RemoveAllCollectables();
    Collectables* prefab = Template();
    if (!prefab) {
        Log::Write(std::string(TypeName()) + " on " + gameObject().name + " has no pickup to copy");
        return;
    }
    if (RandomPositionSpawn) {
        if (WhereToSpawn.empty()) {
            Log::Write(std::string(TypeName()) + " on " + gameObject().name + " has no place to spawn at");
            return;
        }
        // The draw ignores EnemyCount, which matters only in the fixed mode below. The index is
        // valid because the upper bound is left out: three places draw 0, 1 or 2.
        ActiveSpawnPosition =
            WhereToSpawn[static_cast<size_t>(Random::Range(0, static_cast<int>(WhereToSpawn.size())))];
        if (Transform* side = ActiveSpawnPosition.SegmentSide.Get())
            Place(*prefab, *side);
        return;
    }
    for (const EnemeyPerSegment& place : WhereToSpawn)
        if (place.EnemyCount != 0)
            if (Transform* side = place.SegmentSide.Get())
                Place(*prefab, *side);
}

void CollectableSpawner::RemoveAllCollectables() {
    for (const EnemeyPerSegment& place : WhereToSpawn)
        if (Transform* side = place.SegmentSide.Get(); side && side->childCount() > 0)
            world().DestroyImmediate(&side->GetChild(0)->gameObject());
}

void CollectableSpawner::VisitPlaces(FieldVisitor& v) {
    Field(v, "WhereToSpawn", WhereToSpawn);
    Field(v, "ActiveSpawnPosition", ActiveSpawnPosition);
    Field(v, "RandomPositionSpawn", RandomPositionSpawn);
}

} // namespace sawfly
