/*
 * Checks how single-instance components register, replace one another and survive, using
 * GameController and GlobalVariables as examples. It also covers what GlobalVariables works out at
 * creation: the frame rate, the track width and the lookup of level descriptions. Timing is
 * central: adding a component normally runs its creation step at once, while a deferred block
 * postpones it so that fields can be set first. Destruction of a duplicate waits for the end of
 * the frame, so tests look both before and after Frame().
 */
#include "game/core/GameController.h"
#include "game/core/GlobalVariables.h"
#include "game/support/GameFixture.h"

using namespace sawfly;
using sawfly::testing::GameFixture;

using Registry = GameFixture;

TEST_F(Registry, FirstLookupMakesAMemberNamedAfterItsTypeThatSurvivesUnloads) {
    GameController* gc = GameController::Instance();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->gameObject().name, "GameController");
    EXPECT_EQ(gc->gameObject().scene(), world.PersistentScene());
    EXPECT_EQ(gc->currentGameState, GameState::PAUSE);
    EXPECT_EQ(GameController::Instance(), gc);
}

TEST_F(Registry, LevelCopyIsDestroyedAtEndOfFrameAfterApplyingItsFrameRate) {
    // Created first, so this one holds the registration that the later copy finds taken.
    auto* main = world.CreateGameObject("Globals")->AddComponent<GlobalVariables>();
    Scene* level = world.CreateScene("level", 1);
    world.SetActiveScene(level);
    GameObject* copyObject = world.CreateGameObject("Globals");
    auto* copy = copyObject->AddComponent<GlobalVariables>(); // creation step runs now
    (void)copy;
    // The reference turns false once its object is destroyed, which lets the test ask about the
    // copy without touching a dead pointer.
    Ref<GameObject> copyRef(copyObject);
    EXPECT_EQ(GlobalVariables::Instance(), main);
    EXPECT_TRUE(copyRef);
    Frame();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(GlobalVariables::Instance(), main);
}

TEST_F(Registry, SecondCopyStillAppliesItsOwnFrameRate) {
    world.CreateGameObject("a")->AddComponent<GlobalVariables>();
    // The rate must be in place before the creation step runs, because that step is what hands it
    // to the world.
    world.BeginDeferredHooks();
    auto* second = world.CreateGameObject("b")->AddComponent<GlobalVariables>();
    second->TargetFrameRate = 30;
    world.EndDeferredHooks();
    // The second copy loses the registration, yet its 30 is what the world ends up with.
    EXPECT_EQ(world.targetFrameRate, 30);
}

TEST_F(Registry, AfterTheMemberIsDestroyedTheNextLookupFindsAnotherOrMakesOne) {
    GameController* first = GameController::Instance();
    world.DestroyImmediate(&first->gameObject());
    world.BeginDeferredHooks(); // a live component whose creation step has not run yet
    auto* waiting = world.CreateGameObject("other")->AddComponent<GameController>();
    // The lookup finds a live component even though its creation step has not run, instead of
    // making a new one.
    EXPECT_EQ(GameController::Instance(), waiting);
    // That step must recognise itself as the registered one; taking itself for a duplicate would
    // destroy it by the end of the next frame.
    world.EndDeferredHooks(); // its own creation step finds itself registered
    Frame();
    EXPECT_EQ(GameController::Instance(), waiting);
    world.DestroyImmediate(&waiting->gameObject());
    GameController* made = GameController::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "GameController");
}

struct WidthCase {
    Vec3 left, right;
    bool hardcoded;
    float expected;
};

TEST_F(Registry, TrackWidthIsTheDistanceBetweenTheBorderMarkers) {
    // The distance counts all axes: 10 across and 3 along give √(100 + 9) = √109, about 10.44.
    // With the hardcoded flag the preset 8 stays.
    const WidthCase cases[] = {
        {{-5, 0, 0}, {5, 0, 0}, false, 10.f},
        {{-5, 0, 0}, {5, 0, 3}, false, std::sqrt(109.f)},
        {{-5, 0, 0}, {5, 0, 3}, true, 8.f},
    };
    for (const auto& c : cases) {
        // A separate world for each case keeps an earlier GlobalVariables from making this one a
        // duplicate.
        World w;
        GameObject* l = w.CreateGameObject("L");
        GameObject* r = w.CreateGameObject("R");
        l->transform().SetPosition(c.left);
        r->transform().SetPosition(c.right);
        GameObject* go = w.CreateGameObject("Globals");
        w.BeginDeferredHooks();
        auto* g = go->AddComponent<GlobalVariables>();
        g->LeftBorder = &l->transform();
        g->RightBorder = &r->transform();
        g->WidthHardcoded = c.hardcoded;
        // The preset differs from both measured widths, so a result of 8 can come only from
        // skipping the measurement.
        g->WorldWidthInUnits = 8;
        w.EndDeferredHooks();
        EXPECT_NEAR(g->WorldWidthInUnits, c.expected, 1e-4f);
    }
}

TEST_F(Registry, LevelSceneTakesItsDescriptionByNumber) {
    auto* g = world.CreateGameObject("Globals")->AddComponent<GlobalVariables>();
    g->LevelDescriptions.resize(5);
    g->LevelDescriptions[0].LevelDuration = 11;
    g->LevelDescriptions[4].LevelDuration = 55;
    // Level numbers start at 1 and the list at 0, so level 5 reads index 4. Level 6 is past the
    // five entries and gives null.
    EXPECT_EQ(g->DescriptionOf(1)->LevelDuration, 11);
    EXPECT_EQ(g->DescriptionOf(5)->LevelDuration, 55);
    EXPECT_EQ(g->DescriptionOf(6), nullptr);
    // Copying a LevelInfo copies the handle to its speed range, not the numbers, so a write
    // through the copy changes the stored level too.
    LevelInfo copy = g->LevelDescriptions[0];
    (*copy.EnemyMoveSpeedRange)[1] = 9;
    EXPECT_EQ((*g->LevelDescriptions[0].EnemyMoveSpeedRange)[1], 9) << "a copy shares its array";
}
