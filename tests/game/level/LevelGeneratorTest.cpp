/*
 * Tests how a level generator turns tiles into a chain of waypoints and tells the enemy spawners
 * on those tiles what to do. Each tile lists path segments; the active one supplies points, and
 * the generator copies a template object to each point in tile order, keeping SpawnedTiles and
 * WayPointObjects as its record. Spawners are replaced by a recording class that writes calls to
 * one shared log, so the tests can check which tiles were cleared or refilled and in what order.
 * The last test saves an authored level and loads it next to the original to see that its
 * references point within the copy.
 */
#include "game/level/LevelGenerator.h"
#include "game/core/GlobalVariables.h"
#include "game/level/EnemyGeneration.h"
#include "game/level/PathSegmentInformation.h"
#include "game/level/TileScript.h"
#include "game/presentation/hudManager.h"
#include "game/support/GameFixture.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/loading/PlatformComponents.h"
#include "platform/loading/SceneLoader.h"
#include "platform/loading/SceneWriter.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

using namespace sawfly;

namespace {

// What the spawners were asked to do, in call order.
std::vector<std::string>& SpawnerCalls() {
    // One list serves the whole program run, so the LevelTest constructor empties it before each
    // test.
    static std::vector<std::string> calls;
    return calls;
}

// Stands in for the real spawner by overriding its clear and generate operations, so the
// generator's calls leave entries such as "remove T0" and no enemies are involved.
class RecordingSpawner : public EnemyGeneration {
    SAWFLY_COMPONENT(RecordingSpawner)
  public:
    void RemoveAllEnemies() override { SpawnerCalls().push_back("remove " + gameObject().name); }
    void RemoveClearGenerateEnemiesBasedOnCount() override {
        SpawnerCalls().push_back("generate " + gameObject().name);
    }
};

struct LevelTest : sawfly::testing::GameFixture {
    LevelGenerator* gen = nullptr;
    GameObject* tiles = nullptr;
    GameObject* waypoints = nullptr;
    GameObject* waypointTemplate = nullptr;

    LevelTest() {
        RegisterPlatformComponents();
        RegisterGameComponents();
        // The recorder exists only in these tests, so it is registered separately from the
        // platform and game components.
        ComponentRegistry::Get().Register<RecordingSpawner>();
        SpawnerCalls().clear();
        tiles = world.CreateGameObject("Tiles");
        waypoints = world.CreateGameObject("WayPoints");
        waypointTemplate = world.CreateGameObject("WayPoint");
        // The template is switched off, while the waypoints made from it are expected to be on.
        waypointTemplate->SetActive(false);
        gen = MakeGenerator(1);
    }

    // Creates a generator that shares the fixture's containers and template. Creation already uses
    // SceneId to look up the level's description, so SceneId and the references are set before the
    // hooks are released, and callers can read the result without running a frame.
    LevelGenerator* MakeGenerator(int sceneId) {
        world.BeginDeferredHooks();
        auto* g = world.CreateGameObject("Level")->AddComponent<LevelGenerator>();
        g->SceneId = sceneId;
        g->WayPointObject = waypointTemplate;
        g->BLOCKS_CONTAINER = tiles;
        g->WAY_POINTS_CONTAINER = waypoints;
        world.EndDeferredHooks();
        return g;
    }

    // Adds a path segment to a tile that must already have a TileScript, since the segment is
    // appended to that script's list. The order of calls therefore decides which of several active
    // segments is listed first.
    PathSegmentInformation* AddSegment(GameObject* tile, const std::string& name, std::vector<Vec3> points,
                                       bool on = true) {
        GameObject* seg = world.CreateGameObject(name, &tile->transform());
        auto* info = seg->AddComponent<PathSegmentInformation>();
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject* p = world.CreateGameObject(name + "_p" + std::to_string(i), &seg->transform());
            // World positions are used, so the points stay where the test put them wherever the
            // tile stands.
            p->transform().SetPosition(points[i]);
            info->WayPoints.emplace_back(&p->transform());
        }
        seg->SetActive(on);
        tile->GetComponent<TileScript>()->AllSegmentsInMe.emplace_back(info);
        return info;
    }

    // Makes a tile with one active segment and, unless told otherwise, a recording spawner. A bare
    // tile shows that the generator copes with tiles that have no spawner.
    GameObject* AddTile(const std::string& name, int waypointCount, bool spawner = true) {
        GameObject* tile = world.CreateGameObject(name, &tiles->transform());
        tile->AddComponent<TileScript>()->LevelMaster = gen;
        if (spawner)
            tile->AddComponent<RecordingSpawner>();
        std::vector<Vec3> points;
        for (int i = 0; i < waypointCount; ++i)
            points.push_back(Vec3(float(i), 0, float(tiles->transform().childCount() * 10 + i)));
        AddSegment(tile, name + "_seg", points);
        return tile;
    }

    // Lists names in child order, which is the order of the chain.
    std::vector<std::string> WaypointNames() const {
        std::vector<std::string> out;
        for (Transform* t : waypoints->transform().children())
            out.push_back(t->gameObject().name);
        return out;
    }
};

TEST_F(LevelTest, CreationCopiesTheLevelsDescriptionAndTellsTheHud) {
    // The fixture's generator already made bare managers.
    auto* globals = GlobalVariables::Instance();
    // Scene ids count from 1 and the list from 0, so scene 2 reads entry 1.
    globals->LevelDescriptions.resize(2);
    globals->LevelDescriptions[1].TypeOfEnding = EndingType::INTERACTIVE_CLOSE_UP;
    globals->LevelDescriptions[1].LevelDuration = 42;
    auto* hud = hudManager::Instance();
    hud->HUD_SceneID = world.CreateGameObject("SceneID")->AddComponent<Text>();

    LevelGenerator* second = MakeGenerator(2);
    EXPECT_EQ(second->ThisLevelInfo.TypeOfEnding, EndingType::INTERACTIVE_CLOSE_UP);
    EXPECT_FLOAT_EQ(second->ThisLevelInfo.LevelDuration, 42);
    EXPECT_EQ(second->ThisLevelInfo.EnemyMoveSpeedRange, globals->LevelDescriptions[1].EnemyMoveSpeedRange)
        << "the copy shares the speed range with the tuning";
    EXPECT_EQ(hud->HUD_SceneID->text, "2");

    // Scene 3 would need entry 2 of a list of two. The miss is logged, the level keeps default
    // values, and the HUD still shows the id.
    LevelGenerator* missing = MakeGenerator(3);
    EXPECT_TRUE(log.Contains("No level description for SceneId 3"));
    EXPECT_EQ(missing->ThisLevelInfo.TypeOfEnding, EndingType::NOT_INTERACTIVE);
    EXPECT_FLOAT_EQ(missing->ThisLevelInfo.LevelDuration, 0);
    EXPECT_EQ(hud->HUD_SceneID->text, "3");
}

TEST_F(LevelTest, ActiveSegmentIsTheFirstListedWhoseOwnFlagIsOn) {
    struct Case {
        const char* name;
        // Flags in list order, one per segment; an empty vector makes a tile without segments.
        std::vector<bool> on;
        bool tileActive;
        int expected; // -1: none
    } cases[] = {
        {"all off", {false, false}, true, -1},
        {"two on, first listed wins", {true, true}, true, 0},
        {"only the second on", {false, true}, true, 1},
        {"inactive tile, own flag counts", {false, true}, false, 1},
        {"no segments", {}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* tile = world.CreateGameObject(c.name);
        auto* script = tile->AddComponent<TileScript>();
        std::vector<PathSegmentInformation*> segs;
        for (size_t i = 0; i < c.on.size(); ++i)
            segs.push_back(AddSegment(tile, "s" + std::to_string(i), {Vec3(0)}, c.on[i]));
        // The tile is switched off after its segments are made, so a segment can have its own flag
        // on while being inactive in the hierarchy. The search looks at the segment's own flag
        // only.
        tile->SetActive(c.tileActive);
        PathSegmentInformation* want = c.expected < 0 ? nullptr : segs[size_t(c.expected)];
        EXPECT_EQ(script->ReturnActivePathSegment(), want);
        // The inactive tile is left out of the stored-value check, which relies on start-up having
        // run.
        if (c.tileActive) {
            Frame();
            EXPECT_EQ(script->ActivePathSegment.Get(), want) << "stored at start-up";
        }
    }
}

TEST_F(LevelTest, RegistrationChainsTheActiveSegmentsTileAfterTileAndCountsUpToATile) {
    GameObject* a = AddTile("A", 3);
    GameObject* b = AddTile("B", 2);
    // B's first segment is off; its second one is the route.
    b->GetComponent<TileScript>()->AllSegmentsInMe.insert(
        b->GetComponent<TileScript>()->AllSegmentsInMe.begin(),
        AddSegment(b, "B_off", {Vec3(99), Vec3(99), Vec3(99), Vec3(99)}, false));

    gen->RegisterTilesAndGenerateWayPoints();

    // Numbering runs on across tiles: A supplies 0 to 2 and B supplies 3 and 4. The four points of
    // B's switched-off segment add nothing.
    EXPECT_EQ(WaypointNames(),
              (std::vector<std::string>{"WayPoint(Clone)_0", "WayPoint(Clone)_0.001", "WayPoint(Clone)_0.002",
                                        "WayPoint(Clone)_0.003", "WayPoint(Clone)_0.004"}));
    // The expected positions are read from the tiles' active segments, A before B, and compared
    // index by index with the chain.
    std::vector<Vec3> expected;
    for (GameObject* tile : {a, b})
        for (auto& p : tile->GetComponent<TileScript>()->ReturnActivePathSegment()->WayPoints)
            expected.push_back(p->position());
    ASSERT_EQ(gen->WayPointObjects.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(gen->WayPointObjects[i].Get(), &waypoints->transform().GetChild(int(i))->gameObject());
        EXPECT_EQ(gen->WayPointObjects[i]->transform().position(), expected[i]);
        EXPECT_TRUE(gen->WayPointObjects[i]->activeSelf());
    }
    EXPECT_EQ(gen->SpawnedTiles, (std::vector<Ref<GameObject>>{a, b}));
    EXPECT_TRUE(log.Contains("Tiles: 2"));
    EXPECT_TRUE(log.Contains("Segment waypoints: 3"));

    GameObject* stranger = world.CreateGameObject("Stranger");
    auto* strangerTile = stranger->AddComponent<TileScript>();
    // Counting includes the given tile: 3 for A and 3 + 2 = 5 for B. A tile that is not in the
    // list is never reached, so the answer is the total, 5.
    EXPECT_EQ(gen->ReturnNumberOfWayPointsTillSpecifiedOne(a->GetComponent<TileScript>()), 3);
    EXPECT_EQ(gen->ReturnNumberOfWayPointsTillSpecifiedOne(b->GetComponent<TileScript>()), 5);
    EXPECT_EQ(gen->ReturnNumberOfWayPointsTillSpecifiedOne(strangerTile), 5);
    EXPECT_EQ(b->GetComponent<TileScript>()->ActivePathSegment.Get(),
              b->GetComponent<TileScript>()->AllSegmentsInMe[1].Get());

    // Registering again appends the tiles once more.
    gen->RegisterTilesAndGenerateWayPoints();
    EXPECT_EQ(gen->SpawnedTiles.size(), 4u);
    // Only the tile list grows; waypoint numbering starts again from 0, so the last name is the
    // same as before.
    EXPECT_EQ(WaypointNames().back(), "WayPoint(Clone)_0.004");
}

TEST_F(LevelTest, WaypointSuffixIsTheIndexInThousandths) {
    // The index is divided by 1000 and trailing zeros are dropped: 12 becomes 0.012, 250 becomes
    // 0.25 and 1000 becomes a plain 1.
    const std::pair<int, const char*> cases[] = {{0, "_0"},      {1, "_0.001"}, {4, "_0.004"}, {12, "_0.012"},
                                                 {250, "_0.25"}, {1000, "_1"},  {1500, "_1.5"}};
    for (auto [index, text] : cases)
        EXPECT_EQ(LevelGenerator::WayPointSuffix(index), text) << index;
}

TEST_F(LevelTest, CountingWithEmptyListsRefreshesThemFirst) {
    GameObject* a = AddTile("A", 3);
    GameObject* b = AddTile("B", 4);
    b->SetActive(false);
    world.CreateGameObject("old waypoint", &waypoints->transform())->SetActive(false);
    // The refresh under test happens only if nothing has been registered yet, so this has to hold
    // first.
    ASSERT_TRUE(gen->SpawnedTiles.empty());

    // The count adds up segment points, 3 + 4, not waypoint objects; the waypoint container holds
    // just one leftover child.
    EXPECT_EQ(gen->ReturnNumberOfWayPointsTillSpecifiedOne(b->GetComponent<TileScript>()), 7);
    EXPECT_EQ(gen->SpawnedTiles, (std::vector<Ref<GameObject>>{a, b})) << "inactive children too";
    EXPECT_EQ(gen->WayPointObjects.size(), 1u);
}

TEST_F(LevelTest, InstantiateATIleLaysTenTilesBeforeTheLastChild) {
    GameObject* tileTemplate = world.CreateGameObject("Tile");
    tileTemplate->AddComponent<TileScript>();
    tileTemplate->SetActive(false);
    gen->BaseTemplateObject = tileTemplate;
    // A tile already closes the row; new ones have to go in before it without moving it.
    GameObject* end = world.CreateGameObject("End", &tiles->transform());
    end->transform().SetPosition(Vec3(0, 0, 500));

    gen->InstantiateATIle();
    ASSERT_EQ(tiles->transform().childCount(), 11);
    EXPECT_EQ(tiles->transform().GetChild(10), &end->transform());
    EXPECT_EQ(end->transform().position(), Vec3(0, 0, 500));
    for (int i = 0; i < 10; ++i) {
        GameObject& tile = tiles->transform().GetChild(i)->gameObject();
        // With the default padding of 12, the tiles stand at z = 0, 12, 24 and so on up to 108.
        EXPECT_EQ(tile.transform().position(), Vec3(0, 0, 12.f * i)) << i;
        EXPECT_TRUE(tile.activeSelf());
        EXPECT_NE(tile.GetComponent<TileScript>(), nullptr);
    }

    gen->Padding = 5;
    gen->InstantiateATIle();
    ASSERT_EQ(tiles->transform().childCount(), 21);
    EXPECT_EQ(tiles->transform().GetChild(20), &end->transform());
    // A new tile's place is its child index times the current padding, so the second batch runs
    // from 50 to 95 and does not continue from the 108 where the first one ended.
    EXPECT_EQ(tiles->transform().GetChild(10)->position(), Vec3(0, 0, 5.f * 10));
    EXPECT_EQ(tiles->transform().GetChild(19)->position(), Vec3(0, 0, 5.f * 19));
}

TEST_F(LevelTest, RebuildRegeneratesEnemiesByFrequencySparingFirstAndLastTile) {
    struct Case {
        int frequency;
        bool tile1Spawner;
        std::vector<int> regenerated;
    } cases[] = {
        {3, true, {1, 3, 6}}, {3, false, {3, 6}},         {0, true, {1}},
        {0, false, {}},       {2, true, {1, 2, 4, 6, 8}}, {1, true, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("frequency " + std::to_string(c.frequency) + (c.tile1Spawner ? "" : ", tile 1 bare"));
        // The loop runs over a copy of the child list, because destroying a child changes the
        // original.
        for (Transform* t : std::vector<Transform*>(tiles->transform().children()))
            world.DestroyImmediate(&t->gameObject());
        // Refreshing while the container is empty drops the previous case's tiles from the record.
        // Without it the rebuild would first log "remove" calls and the comparison below would
        // fail.
        gen->RefreshTheLists();
        for (int i = 0; i < 10; ++i)
            AddTile("T" + std::to_string(i), 2, i != 1 || c.tile1Spawner);
        gen->EnemyGenerationTileFrequency = c.frequency;
        gen->TileRebuildThemselvesFromScratch();
        std::vector<std::string> want;
        for (int i : c.regenerated)
            want.push_back("generate T" + std::to_string(i));
        EXPECT_EQ(SpawnerCalls(), want);
        // Cleared per case, so the next comparison sees only its own calls.
        SpawnerCalls().clear();
    }

    // A second rebuild first clears the enemies of the registered tiles and the old chain.
    gen->EnemyGenerationTileFrequency = 0;
    gen->TileRebuildThemselvesFromScratch();
    // Guards the fixed indexes below: ten "remove" entries come first, one per registered tile.
    ASSERT_GE(SpawnerCalls().size(), 10u);
    EXPECT_EQ(SpawnerCalls()[0], "remove T0");
    EXPECT_EQ(SpawnerCalls()[9], "remove T9");
    EXPECT_EQ(SpawnerCalls().back(), "generate T1");
    // Ten tiles with two points each give 20 waypoints, so the old chain is gone, and the last
    // suffix is that of index 19.
    EXPECT_EQ(waypoints->transform().childCount(), 20);
    EXPECT_EQ(gen->SpawnedTiles.size(), 10u);
    EXPECT_EQ(WaypointNames().back(), "WayPoint(Clone)_0.019");
}

TEST_F(LevelTest, RefreshAllWaypointsClearsTheOldTilesThenRegeneratesTheRefreshedOnes) {
    GameObject* stale = AddTile("Stale", 1);
    // This puts Stale on record; moving it out of the container afterwards makes the recorded list
    // differ from what the container holds.
    gen->RefreshTheLists();
    stale->transform().SetParent(nullptr);
    AddTile("A", 1);
    AddTile("B", 1)->SetActive(false);
    GameObject* chain = world.CreateGameObject("wp", &waypoints->transform());

    gen->RefreshAllWaypoints();
    // Clearing uses the list from before the refresh and generating uses the one after it, so
    // Stale is only cleared while A and B are only refilled. B counts although it is inactive.
    EXPECT_EQ(SpawnerCalls(), (std::vector<std::string>{"remove Stale", "generate A", "generate B"}));
    EXPECT_EQ(gen->WayPointObjects, (std::vector<Ref<GameObject>>{chain}));
    EXPECT_EQ(waypoints->transform().childCount(), 1) << "the chain itself is not rebuilt";
}

TEST_F(LevelTest, DestroyEverythingRemovesEnemiesAndTheChainButKeepsTheTiles) {
    AddTile("A", 2);
    AddTile("Bare", 2, false);
    gen->RegisterTilesAndGenerateWayPoints();
    // A Ref is kept because the list is emptied below, and the Ref shows whether the object itself
    // was destroyed.
    Ref<GameObject> firstWaypoint = gen->WayPointObjects[0];

    gen->DestroyEverything();
    // The bare tile has no spawner and is passed over without an entry.
    EXPECT_EQ(SpawnerCalls(), (std::vector<std::string>{"remove A"}));
    EXPECT_FALSE(firstWaypoint) << "destroyed at once";
    EXPECT_EQ(waypoints->transform().childCount(), 0);
    EXPECT_TRUE(gen->SpawnedTiles.empty());
    EXPECT_TRUE(gen->WayPointObjects.empty());
    EXPECT_EQ(tiles->transform().childCount(), 2);
}

TEST_F(LevelTest, GetInactiveWayPointReturnsTheFirstSwitchedOnChildOrANewCopy) {
    waypointTemplate->transform().SetPosition(Vec3(3, 0, 0));
    GameObject* off = world.CreateGameObject("off", &waypoints->transform());
    off->SetActive(false);
    GameObject* on1 = world.CreateGameObject("on1", &waypoints->transform());
    world.CreateGameObject("on2", &waypoints->transform());
    // Contrary to the method's name, a switched-off child is skipped and the first switched-on one
    // is returned.
    EXPECT_EQ(gen->GetInactiveWayPoint(), on1);

    for (Transform* t : waypoints->transform().children())
        t->gameObject().SetActive(false);
    // With all three children switched off there is nothing to return, so a fourth is copied from
    // the template, keeping its position of (3, 0, 0).
    GameObject* made = gen->GetInactiveWayPoint();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), &waypoints->transform());
    EXPECT_EQ(made->name, "WayPoint(Clone)");
    EXPECT_EQ(made->transform().localPosition(), Vec3(3, 0, 0));
    EXPECT_EQ(waypoints->transform().childCount(), 4);
}

TEST_F(LevelTest, AnAuthoredLevelKeepsItsChainAndRoutesThroughASaveAndLoad) {
    GameObject* level = &gen->gameObject();
    // Only the level object is handed to the writer, so everything the generator refers to is
    // moved beneath it first.
    for (GameObject* go : {tiles, waypoints, waypointTemplate})
        go->transform().SetParent(&level->transform());
    AddTile("A", 3, false);
    AddTile("B", 2, false);
    gen->EnemyGenerationTileFrequency = 4;
    gen->RegisterTilesAndGenerateWayPoints();

    std::vector<std::string> warnings;
    std::string text = SceneWriter::Write({level}, &warnings);
    EXPECT_TRUE(warnings.empty());
    // The copy is loaded into the same world, where the original still exists, so a reference to
    // the wrong one of the two would still resolve. That is why the checks below compare parents
    // and owners.
    LoadResult loaded = SceneLoader::LoadText(world, text, "level.json", world.CreateScene("copy", 7));
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    ASSERT_EQ(loaded.roots.size(), 1u);
    auto* copy = loaded.roots[0]->GetComponent<LevelGenerator>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->EnemyGenerationTileFrequency, 4);
    EXPECT_FLOAT_EQ(copy->Padding, 12);
    ASSERT_EQ(copy->WayPointObjects.size(), 5u);
    ASSERT_EQ(copy->SpawnedTiles.size(), 2u);
    Transform* copiedChain = &copy->WAY_POINTS_CONTAINER->transform();
    EXPECT_NE(copiedChain, &waypoints->transform());
    // The waypoint list and the container must agree inside the copy: the fifth waypoint hangs
    // under the copy's own chain.
    EXPECT_EQ(copy->WayPointObjects[4]->transform().parent(), copiedChain);
    EXPECT_EQ(copy->WayPointObjects[4]->name, "WayPoint(Clone)_0.004");
    auto* copiedB = copy->SpawnedTiles[1]->GetComponent<TileScript>();
    ASSERT_NE(copiedB, nullptr);
    EXPECT_EQ(copiedB->LevelMaster.Get(), copy);
    // Counting works on the loaded tiles and segments alone, giving 3 + 2 = 5 without registering
    // again.
    EXPECT_EQ(copy->ReturnNumberOfWayPointsTillSpecifiedOne(copiedB), 5);
}

} // namespace
