/*
 * Exercises the generators that place enemies and pickups on a small track. The fixture registers
 * three tiles into one waypoint chain, and an enemy generator on a tile puts spawn points under
 * its places, an enemy under each point, and gives that enemy a path starting at the following
 * tile. The pickup generators need no tile and put a copy directly under a place. Most checks
 * count the children of a place, because generated objects live there and the generator's lists
 * must match them.
 */
#include "game/actors/ActorsFixture.h"
#include "game/actors/BadCollectables.h"
#include "game/actors/GoodCollectables.h"
#include "game/level/DamagableGenerator.h"
#include "game/level/EnemyGeneration.h"
#include "game/level/PathSegmentInformation.h"
#include "game/level/TileScript.h"
#include "game/level/YummiesGenerator.h"
#include "platform/services/Random.h"

#include <cmath>
#include <set>

using namespace sawfly;

namespace {

// Three tiles of four waypoints each, registered into the chain; the enemy template stands
// switched off outside the track.
struct Spawners : sawfly::testing::ActorsFixture {
    GameObject* tiles = nullptr;
    std::vector<EnemyGeneration*> spawner;
    EnemyScript* prefab = nullptr;

    Spawners() {
        Random::InitState(3);
        tiles = world.CreateGameObject("Tiles");
        level->BLOCKS_CONTAINER = tiles;
        level->WayPointObject = world.CreateGameObject("WayPoint");
        for (int i = 0; i < 3; ++i) {
            // Each tile gets its level, segment and waypoints before the creation steps of its
            // components run.
            world.BeginDeferredHooks();
            GameObject* tile = world.CreateGameObject("Tile" + std::to_string(i), &tiles->transform());
            // Tiles stand 12 apart and their waypoints 3 apart, so the chain has an even spacing:
            // tile 1 holds z = 12, 15, 18 and 21, and tile 2 begins at 24.
            tile->transform().SetPosition(Vec3(0, 0, 12.f * static_cast<float>(i)));
            auto* ts = tile->AddComponent<TileScript>();
            ts->LevelMaster = level;
            GameObject* seg = world.CreateGameObject("Segment", &tile->transform());
            auto* info = seg->AddComponent<PathSegmentInformation>();
            for (int k = 0; k < 4; ++k) {
                GameObject* p = world.CreateGameObject("p", &seg->transform());
                p->transform().SetLocalPosition(Vec3(0, 0, 3.f * static_cast<float>(k)));
                info->WayPoints.emplace_back(&p->transform());
            }
            ts->AllSegmentsInMe.emplace_back(info);
            spawner.push_back(tile->AddComponent<EnemyGeneration>());
            world.EndDeferredHooks();
        }
        // Runs after the loop so that all three tiles are children of the container; the chain
        // then holds 12 waypoints in tile order.
        level->RegisterTilesAndGenerateWayPoints();
        prefab = Enemy(Vec3(0, 0, -50));
        // A strict path has no scatter, so the positions of spawned enemies' paths can be compared
        // exactly with the chain.
        prefab->GetComponent<PathGeneration>()->STRICTLY_DEFINED_PATH = true;
        prefab->gameObject().SetActive(false);
    }

    // A place on a tile, at local (x, 0, 0).
    EnemeyPerSegment Place(EnemyGeneration* gen, float x, int count) {
        GameObject* side = world.CreateGameObject("Side", &gen->transform());
        side->transform().SetLocalPosition(Vec3(x, 0, 0));
        EnemeyPerSegment p{&side->transform(), count};
        // The generator and the caller each hold a copy of the place, but both refer to the same
        // transform, so the caller can inspect what is spawned there.
        gen->EnemySpawnCountPerSegment.push_back(p);
        return p;
    }
    // A place with no generator as parent, for pickup generators that take a ready list.
    EnemeyPerSegment Spot(float x, int count) {
        GameObject* side = world.CreateGameObject("Spot");
        side->transform().SetPosition(Vec3(x, 0, 0));
        return {&side->transform(), count};
    }
    template <class P> P* PickupTemplate() {
        GameObject* go = world.CreateGameObject("PickupTemplate");
        // An offset that is not zero shows whether a copy keeps the template's local placement
        // under its new parent.
        go->transform().SetLocalPosition(Vec3(0, 0.5f, 0.25f));
        P* p = go->AddComponent<P>();
        // Switched off like the enemy template, so an active copy proves that the generator
        // switches copies on.
        go->SetActive(false);
        return p;
    }
};

} // namespace

TEST_F(Spawners, FixedCountsPutEachEnemyOnItsOwnSpawnPointWithAPathFromTheNextTile) {
    EnemyGeneration* gen = spawner[1];
    gen->EnemyPrefab = prefab;
    // The three places cover a normal count, zero and a negative number; the last two must both
    // give nothing.
    const EnemeyPerSegment two = Place(gen, -2, 2);
    const EnemeyPerSegment none = Place(gen, 0, 0);
    const EnemeyPerSegment negative = Place(gen, 2, -1);
    // With false the count comes from each place instead of a random draw.
    gen->GenerateEnemies(false);

    EXPECT_EQ(gen->TS.Get(), gen->GetComponent<TileScript>()) << "the tile is taken from the same object";
    EXPECT_EQ(gen->LG.Get(), level);
    EXPECT_FLOAT_EQ(gen->DisperssionFromTransformCenter, 1.5f);
    EXPECT_EQ(none.SegmentSide->childCount(), 0);
    EXPECT_EQ(negative.SegmentSide->childCount(), 0);
    ASSERT_EQ(two.SegmentSide->childCount(), 2);
    ASSERT_EQ(gen->EnemySpawnPointTransforms.size(), 2u);
    ASSERT_EQ(gen->EnemiesFromThisSegment.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        Transform* point = two.SegmentSide->GetChild(i);
        EXPECT_EQ(gen->EnemySpawnPointTransforms[static_cast<size_t>(i)].Get(), point);
        EXPECT_EQ(point->localScale(), Vec3(2));
        EXPECT_EQ(point->localPosition().y, 0);
        // The scatter of 1.5 is measured from the centre of the place, in its local space, and
        // leaves the height at 0.
        EXPECT_LE(std::fabs(point->localPosition().x), 1.5f);
        EXPECT_LE(std::fabs(point->localPosition().z), 1.5f);
        ASSERT_GE(point->childCount(), 1);
        EnemyScript* enemy = point->GetChild(0)->gameObject().GetComponent<EnemyScript>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(gen->EnemiesFromThisSegment[static_cast<size_t>(i)].Get(), enemy);
        EXPECT_TRUE(enemy->gameObject().activeInHierarchy())
            << "a switched-off template still gives live enemies";
        EXPECT_EQ(enemy->GetComponent<EnemyMovement>()->LevelMaster.Get(), level);
        auto* path = enemy->GetComponent<PathGeneration>();
        EXPECT_EQ(path->GlobalWaypointsContainer.Get(), &chain->transform());
        // The generator stands on tile 1, so 2 * 4 waypoints are skipped and 12 - 8 = 4 remain.
        // Chain child 8 is the first waypoint of tile 2.
        EXPECT_EQ(path->SkipFirstSeveralWaypoints, 8) << "the waypoints of tiles 0 and 1";
        ASSERT_EQ(path->WayPoints.size(), 4u) << "the path runs over the last tile";
        EXPECT_EQ(path->WayPoints.front(), chain->transform().GetChild(8)->position());
    }
    // Each spawn point draws its own scatter, so two enemies at one place do not stand on the same
    // spot.
    EXPECT_NE(two.SegmentSide->GetChild(0)->localPosition(), two.SegmentSide->GetChild(1)->localPosition());
}

TEST_F(Spawners, RandomCountsStayBelowTheMaximumAndAZeroMaximumGivesNone) {
    EnemyGeneration* gen = spawner[1];
    gen->EnemyPrefab = prefab;
    // The place asks for 5, a number missing from the expected results, which shows that random
    // counts ignore it.
    const EnemeyPerSegment place = Place(gen, 0, 5);
    level->EnemyGenerationMaxNumber = 3;
    std::set<int> counts;
    for (int i = 0; i < 60; ++i) {
        gen->RemoveClearGenerateEnemiesBasedOnCount();
        // The call removes the earlier enemies before it generates, so this is the count of one
        // draw and not a running sum.
        counts.insert(place.SegmentSide->childCount());
    }
    // The draw is scaled by the maximum and cut to a whole number: 0.9 * 3 = 2.7 gives 2.
    EXPECT_EQ(counts, (std::set<int>{0, 1, 2})) << "3 only when the draw is exactly 1";
    EXPECT_TRUE(log.Contains("3"));
    EXPECT_TRUE(log.Contains("true"));

    level->EnemyGenerationMaxNumber = 0;
    for (int i = 0; i < 20; ++i) {
        gen->RemoveClearGenerateEnemiesBasedOnCount();
        EXPECT_EQ(place.SegmentSide->childCount(), 0);
    }
}

TEST_F(Spawners, RemovingClearsEverythingAtThePlacesAndStartUpCollectsWhatIsStoredLastFirst) {
    EnemyGeneration* gen = spawner[0];
    gen->EnemyPrefab = prefab;
    const EnemeyPerSegment first = Place(gen, -2, 3);
    const EnemeyPerSegment second = Place(gen, 2, 1);
    gen->GenerateEnemies(false);
    ASSERT_EQ(first.SegmentSide->childCount(), 3);

    // Start-up rebuilds the lists from the children, each place's spawn points last first.
    gen->EnemiesFromThisSegment.clear();
    gen->EnemySpawnPointTransforms.clear();
    Frame();
    // Places keep their order while the points within each are reversed: children 2, 1, 0 of the
    // first, then child 0 of the second.
    std::vector<Transform*> expected = {first.SegmentSide->GetChild(2), first.SegmentSide->GetChild(1),
                                        first.SegmentSide->GetChild(0), second.SegmentSide->GetChild(0)};
    ASSERT_EQ(gen->EnemySpawnPointTransforms.size(), 4u);
    ASSERT_EQ(gen->EnemiesFromThisSegment.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(gen->EnemySpawnPointTransforms[i].Get(), expected[i]);
        EXPECT_EQ(gen->EnemiesFromThisSegment[i].Get(),
                  expected[i]->GetChild(0)->gameObject().GetComponent<EnemyScript>());
    }

    // This object was not made by the generator and is in neither of its lists, so removal must
    // work from the children of the place.
    world.CreateGameObject("Rock", first.SegmentSide.Get());
    gen->RemoveAllEnemies();
    EXPECT_EQ(first.SegmentSide->childCount(), 0) << "non-enemy children go too";
    EXPECT_EQ(second.SegmentSide->childCount(), 0);
    EXPECT_TRUE(gen->EnemiesFromThisSegment.empty());
    EXPECT_TRUE(gen->EnemySpawnPointTransforms.empty());
}

TEST_F(Spawners, GenerationWithoutATileOrAWholeTemplateSaysSoAndMakesNothing) {
    GameObject* loose = world.CreateGameObject("NoTile");
    // The object has no TileScript, so the generator cannot tell which waypoints come next and has
    // to stop before making spawn points.
    auto* gen = loose->AddComponent<EnemyGeneration>();
    gen->EnemyPrefab = prefab;
    const EnemeyPerSegment place = Place(gen, 0, 2);
    gen->GenerateEnemies(false);
    EXPECT_TRUE(log.Contains("needs a TileScript"));
    EXPECT_EQ(place.SegmentSide->childCount(), 0);

    // This template has an EnemyScript but neither of the two components a spawned enemy needs.
    // The place staying empty shows that this is checked before the first spawn point is made.
    EnemyScript* bare = world.CreateGameObject("Bare")->AddComponent<EnemyScript>();
    spawner[1]->EnemyPrefab = bare;
    const EnemeyPerSegment onTile = Place(spawner[1], 0, 2);
    spawner[1]->GenerateEnemies(false);
    EXPECT_TRUE(log.Contains("EnemyMovement and PathGeneration"));
    EXPECT_EQ(onTile.SegmentSide->childCount(), 0);
}

TEST_F(Spawners, PickupsGoOneToEachMarkedPlaceAndRemovalTakesOnlyTheFirstChild) {
    auto* gen = world.CreateGameObject("Yummies")->AddComponent<YummiesGenerator>();
    gen->GoodiesPrefab = PickupTemplate<GoodCollectables>();
    // For pickups the count is only a mark: 5 and 1 each give one pickup, 0 gives none.
    gen->WhereToSpawn = {Spot(-2, 5), Spot(0, 0), Spot(2, 1)};
    gen->GenerateCollectable();
    EXPECT_EQ(gen->WhereToSpawn[0].SegmentSide->childCount(), 1) << "one pickup, whatever the count";
    EXPECT_EQ(gen->WhereToSpawn[1].SegmentSide->childCount(), 0);
    ASSERT_EQ(gen->WhereToSpawn[2].SegmentSide->childCount(), 1);
    Transform* copy = gen->WhereToSpawn[2].SegmentSide->GetChild(0);
    EXPECT_NE(copy->gameObject().GetComponent<GoodCollectables>(), nullptr);
    EXPECT_EQ(copy->localPosition(), Vec3(0, 0.5f, 0.25f)) << "the template's local placement";
    EXPECT_TRUE(copy->gameObject().activeSelf());

    gen->GenerateCollectable(); // removes the last ones first
    // Still one after a second run, since generating clears the earlier pickups first.
    EXPECT_EQ(gen->WhereToSpawn[0].SegmentSide->childCount(), 1);
    // Added behind the pickup as child 1. Removal takes child 0 of each place, so this object is
    // the one left.
    world.CreateGameObject("Second", gen->WhereToSpawn[0].SegmentSide.Get());
    gen->RemoveAllCollectables();
    ASSERT_EQ(gen->WhereToSpawn[0].SegmentSide->childCount(), 1) << "a place holding two keeps one";
    EXPECT_EQ(gen->WhereToSpawn[0].SegmentSide->GetChild(0)->gameObject().name, "Second");
    EXPECT_EQ(gen->WhereToSpawn[2].SegmentSide->childCount(), 0);
}

TEST_F(Spawners, ARandomPlaceGetsAPickupEvenWhenNotMarked) {
    auto* gen = world.CreateGameObject("Baddies")->AddComponent<DamagableGenerator>();
    gen->BaddyPrefab = PickupTemplate<BadCollectables>();
    gen->RandomPositionSpawn = true;
    // No place is marked, so any pickup that appears must come from the random choice.
    gen->WhereToSpawn = {Spot(-2, 0), Spot(0, 0), Spot(2, 0)};
    std::set<Transform*> chosen;
    // With three equally likely places, 30 draws miss a given one with a chance of (2/3)^30, about
    // 5 in a million.
    for (int i = 0; i < 30; ++i) {
        gen->GenerateCollectable();
        int total = 0;
        for (const EnemeyPerSegment& p : gen->WhereToSpawn)
            total += p.SegmentSide->childCount();
        // The pickup of the previous round must be gone, wherever it stood, or the total would
        // grow with each round.
        ASSERT_EQ(total, 1);
        // The generator records the place it chose, and the only pickup must be found there.
        Transform* side = gen->ActiveSpawnPosition.SegmentSide.Get();
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(side->childCount(), 1);
        EXPECT_NE(side->GetChild(0)->gameObject().GetComponent<BadCollectables>(), nullptr);
        chosen.insert(side);
    }
    EXPECT_EQ(chosen.size(), 3u) << "every place can be chosen";

    // With an empty list there is no index to draw, so the generator reports this instead of
    // choosing a place.
    gen->WhereToSpawn.clear();
    gen->GenerateCollectable();
    EXPECT_TRUE(log.Contains("no place to spawn at"));
}
