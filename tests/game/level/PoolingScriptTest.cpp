/*
 * Checks a set of object pools, each a queue of copies found by its key. Definitions are put on
 * the pool before its creation step, which enters them in a map; filling then makes the copies, a
 * pull takes from the front of a queue and a return appends at the back. The pools share one
 * parking offset, z_poisition, which advances by the gap for each copy parked, whether it is newly
 * made or returned. Many tests therefore follow that offset to see which steps ran and in what
 * order.
 */
#include "game/level/PoolingScript.h"
#include "game/support/GameFixture.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/loading/PlatformComponents.h"
#include "platform/loading/SceneLoader.h"
#include "platform/loading/SceneWriter.h"

#include <memory>
#include <string>
#include <vector>

using namespace sawfly;

namespace {

// Start of the message logged by both a pull and a return with an unknown key; the key itself
// follows, then the line about returning NULL.
constexpr const char* kMissingKeyText =
    "Couldn't find the corresponding pool of objects!\nCurrent queried string: ";

struct PoolTest : sawfly::testing::GameFixture {
    GameObject* spawnPoint = nullptr;
    PoolingScript* pool = nullptr;

    PoolTest() {
        spawnPoint = world.CreateGameObject("SpawnPoint");
        // The three coordinates differ, so a copy parked on the wrong axis shows up.
        spawnPoint->transform().SetPosition(Vec3(1, 2, 5));
        // Copies line up along world Z whatever the spawn point faces.
        spawnPoint->transform().SetEulerAngles(Vec3(0, 90, 0));
    }

    std::shared_ptr<PullableObjectClass> Define(const std::string& key, int count,
                                                bool templateActive = true) {
        // The record is shared, so a test can keep its pointer and check that the pool's map
        // refers to the same object.
        auto def = std::make_shared<PullableObjectClass>();
        GameObject* tmpl = world.CreateGameObject(key + "Template");
        tmpl->SetActive(templateActive);
        def->PullableObject = tmpl;
        def->PullableObject_SP = &spawnPoint->transform();
        def->PullableObjectCount = count;
        def->PullableObjectTagOrName = key;
        return def;
    }

    // The pool's scene object carries the definitions when its creation step runs.
    PoolingScript* MakePool(std::vector<std::shared_ptr<PullableObjectClass>> defs) {
        // Holding the hooks back lets the list be filled before the creation step reads it. If
        // that step ran inside AddComponent, it would find no definitions and no key would be
        // known.
        world.BeginDeferredHooks();
        pool = world.CreateGameObject("Pool")->AddComponent<PoolingScript>();
        pool->AllPoolableObjectDefinition = std::move(defs);
        world.EndDeferredHooks();
        return pool;
    }

    // Removes the spawn point's z of 5, leaving the offset along the row.
    float OffsetOf(GameObject* go) const { return go->transform().position().z - 5; }
    std::vector<GameObject*> Queue(const std::string& key) const {
        std::vector<GameObject*> out;
        // Copies the queue from front to back without changing it. The key must be known, because
        // the result of FindPool is used unchecked.
        for (auto& r : pool->FindPool(key)->PullableObjectPool)
            out.push_back(r.Get());
        return out;
    }
};

TEST_F(PoolTest, InitializeParksEachPoolsOwnCountInOneRowPoolAfterPool) {
    MakePool({Define("a", 2), Define("b", 3, false), Define("none", 0)});
    pool->InitializeThePool();

    ASSERT_EQ(Queue("a").size(), 2u);
    ASSERT_EQ(Queue("b").size(), 3u);
    EXPECT_TRUE(Queue("none").empty());
    std::vector<GameObject*> all = Queue("a");
    for (GameObject* go : Queue("b"))
        all.push_back(go);
    // With a gap of 3, the two copies of the first pool stand at 0 and 3 and the three of the
    // second at 6, 9 and 12. The pool with count 0 takes no place.
    const float offsets[] = {0, 3, 6, 9, 12};
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(OffsetOf(all[i]), offsets[i]);
        EXPECT_NEAR(all[i]->transform().position().x, 1, 1e-5f);
        EXPECT_NEAR(all[i]->transform().position().y, 2, 1e-5f);
        // A rotation and its negated quaternion are the same turn, hence the absolute value. The
        // copies keep a world rotation of identity although their parent is turned by 90 degrees.
        EXPECT_NEAR(glm::abs(glm::dot(all[i]->transform().rotation(), Quat(1, 0, 0, 0))), 1, 1e-5f);
        EXPECT_EQ(all[i]->transform().parent(), &spawnPoint->transform());
        EXPECT_EQ(all[i]->activeSelf(), i < 2) << "copies keep their template's active state";
    }
    EXPECT_FLOAT_EQ(pool->z_poisition, 15);
    EXPECT_TRUE(pool->Initialized);

    // A second run doubles every queue, further along the row.
    pool->InitializeThePool();
    // The row goes on from 15: the first pool adds copies at 15 and 18, the second at 21, 24 and
    // 27, so its last one has index 5.
    ASSERT_EQ(Queue("a").size(), 4u);
    EXPECT_FLOAT_EQ(OffsetOf(Queue("a")[2]), 15);
    EXPECT_FLOAT_EQ(OffsetOf(Queue("b")[5]), 27);
}

TEST_F(PoolTest, PullIsFirstInFirstOutAndAReturnedCopyComesBackInactiveAfterTheOthers) {
    MakePool({Define("a", 3)});
    pool->InitializeThePool();
    std::vector<GameObject*> made = Queue("a");

    GameObject* first = pool->Pull("a");
    EXPECT_EQ(first, made[0]);
    // Parent, position and rotation are all changed, so the checks after the return show which of
    // them it sets.
    first->transform().SetParent(nullptr);
    first->transform().SetPosition(Vec3(40, 0, 0));
    Quat turned = math::FromEuler(Vec3(0, 45, 0));
    first->transform().SetRotation(turned);

    pool->ReturnToPool("a", first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), nullptr) << "returning changes only the position";
    // Three copies used offsets 0, 3 and 6, so the returned one is parked at 9 and the offset
    // moves on to 12.
    EXPECT_FLOAT_EQ(first->transform().position().z, 5 + 9);
    EXPECT_NEAR(glm::abs(glm::dot(first->transform().rotation(), turned)), 1, 1e-5f);
    EXPECT_FLOAT_EQ(pool->z_poisition, 12);

    // The queue now holds made[1], made[2] and then the returned copy.
    EXPECT_EQ(pool->Pull("a"), made[1]);
    EXPECT_EQ(pool->Pull("a"), made[2]);
    GameObject* again = pool->Pull("a");
    EXPECT_EQ(again, first);
    EXPECT_FALSE(again->activeSelf()) << "the pull hands the copy out as it is";
}

TEST_F(PoolTest, AnEmptyQueueGrowsByACopyAtTheCurrentParkingPlace) {
    MakePool({Define("a", 1), Define("none", 0)});
    pool->InitializeThePool();
    GameObject* made = pool->Pull("none");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), &spawnPoint->transform());
    // The single copy of the other pool took offset 0, so this one stands at 3 and leaves the
    // offset at 6.
    EXPECT_FLOAT_EQ(OffsetOf(made), 3);
    EXPECT_FLOAT_EQ(pool->z_poisition, 6);
    EXPECT_TRUE(made->activeSelf());
    // The extra copy goes straight to the caller. It is not queued, and the configured count does
    // not grow with it.
    EXPECT_TRUE(Queue("none").empty());
    EXPECT_EQ(pool->FindPool("none")->PullableObjectCount, 0);
}

TEST_F(PoolTest, DestroyedCopiesAtTheFrontAreNeverHandedOut) {
    MakePool({Define("a", 3)});
    pool->InitializeThePool();
    std::vector<GameObject*> made = Queue("a");
    world.DestroyImmediate(made[0]);
    world.DestroyImmediate(made[1]);
    // The queue still has entries for the two destroyed copies. One pull drops both and hands out
    // the third, which leaves the queue empty.
    EXPECT_EQ(pool->Pull("a"), made[2]);
    EXPECT_TRUE(Queue("a").empty());
}

TEST_F(PoolTest, UnknownKeysAreLoggedAndChangeNothing) {
    MakePool({Define("a", 1)});
    pool->InitializeThePool();
    EXPECT_EQ(pool->Pull("ghost"), nullptr);
    EXPECT_TRUE(log.Contains(std::string(kMissingKeyText) + "ghost\nReturning NULL!"));

    GameObject* stray = world.CreateGameObject("stray");
    stray->transform().SetPosition(Vec3(7, 7, 7));
    pool->ReturnToPool("other", stray);
    EXPECT_TRUE(log.Contains(std::string(kMissingKeyText) + "other\nReturning NULL!"));
    // A return with an unknown key must stop before it touches the object: it stays active and in
    // place, and no parking offset is used up.
    EXPECT_TRUE(stray->activeSelf());
    EXPECT_EQ(stray->transform().position(), Vec3(7, 7, 7));
    EXPECT_FLOAT_EQ(pool->z_poisition, 3);
    EXPECT_EQ(Queue("a").size(), 1u);
}

TEST_F(PoolTest, ClearAllForgetsQueuedCopiesAndRefillsFromOffsetZero) {
    MakePool({Define("a", 2)});
    pool->InitializeThePool();
    std::vector<GameObject*> old = Queue("a");
    // The copy is parked again at offset 6, so the old copies now stand at 6 and 3, and the next
    // offset would be 9 without a reset.
    pool->ReturnToPool("a", pool->Pull("a")); // one copy inactive now
    ASSERT_FALSE(old[0]->activeSelf());

    pool->ClearAll();
    EXPECT_TRUE(pool->Initialized);
    std::vector<GameObject*> fresh = Queue("a");
    ASSERT_EQ(fresh.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(fresh[i], old[0]);
        EXPECT_NE(fresh[i], old[1]);
        EXPECT_FLOAT_EQ(OffsetOf(fresh[i]), 3.f * i);
    }
    // The forgotten copies stay where and as they were.
    Ref<GameObject> keptA(old[0]), keptB(old[1]);
    // A destroy put off until the end of the frame would show only after a frame has run, when the
    // two references would be empty.
    Frame();
    ASSERT_TRUE(keptA && keptB);
    EXPECT_FALSE(old[0]->activeSelf());
    EXPECT_FLOAT_EQ(OffsetOf(old[0]), 6);
    EXPECT_TRUE(old[1]->activeSelf());
    EXPECT_FLOAT_EQ(OffsetOf(old[1]), 3);
}

TEST_F(PoolTest, KeysAreTakenOnceAtCreationFirstDefinitionWinning) {
    auto first = Define("a", 1);
    MakePool({first, Define("a", 2), Define("", 1)});
    // Of three definitions only the first is keyed; the duplicate and the one with an empty key
    // are each logged once and left out of the map.
    ASSERT_EQ(pool->THE_POOL.size(), 1u);
    EXPECT_EQ(pool->FindPool("a"), first.get()) << "the map shares the list's record";
    EXPECT_EQ(log.Count("defined twice"), 1u);
    EXPECT_EQ(log.Count("without a key"), 1u);

    // The list grows but the map does not, since keys are entered only in the creation step.
    pool->AllPoolableObjectDefinition.push_back(Define("late", 1));
    EXPECT_EQ(pool->Pull("late"), nullptr) << "definitions added after creation are never found";
}

TEST_F(PoolTest, DefinitionsAreStoredWithTheSceneAndKeyedAgainWhenLoaded) {
    // Loading needs the component types registered, or the text could not be turned back into
    // components.
    RegisterPlatformComponents();
    RegisterGameComponents();
    auto def = Define("coin", 4, false);
    MakePool({def});
    GameObject* root = &pool->gameObject();
    // Only the tree under root is written, so the spawn point and the template move into it to
    // keep the definition's references inside the stored text.
    spawnPoint->transform().SetParent(&root->transform());
    def->PullableObject->transform().SetParent(&root->transform());
    // Differs from the gap of 3 seen in the other tests, so the loaded value must have come from
    // the text.
    pool->gapBetweenObjects = 2.5f;

    std::vector<std::string> warnings;
    std::string text = SceneWriter::Write({root}, &warnings);
    EXPECT_TRUE(warnings.empty());
    LoadResult loaded = SceneLoader::LoadText(world, text, "main.json", world.CreateScene("copy", 0));
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    auto* copy = loaded.roots[0]->GetComponent<PoolingScript>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->gapBetweenObjects, 2.5f);
    ASSERT_EQ(copy->AllPoolableObjectDefinition.size(), 1u);
    const PullableObjectClass& stored = *copy->AllPoolableObjectDefinition[0];
    // Loading builds a new record, and the copy's map must point to that one instead of the
    // original.
    EXPECT_NE(&stored, def.get());
    EXPECT_EQ(stored.PullableObjectCount, 4);
    EXPECT_EQ(stored.PullableObjectTagOrName, "coin");
    ASSERT_TRUE(stored.PullableObject);
    EXPECT_TRUE(stored.PullableObject->transform().IsChildOf(&loaded.roots[0]->transform()));
    EXPECT_EQ(copy->FindPool("coin"), &stored)
        << "a copy keys its own definitions, even one doomed as a duplicate";
}

} // namespace
