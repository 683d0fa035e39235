/*
 * Covers the cake that is eaten state by state and the stage on which a tube stack or a boss rises
 * at the end of a level. The cake tests feed EatTheCake a fraction of energy left, run frames and
 * ask Shown which state is visible. The stage tests build a full set of containers and templates
 * for a given ending, call InitiateTheTube and follow in seconds what rises, what is switched on
 * and which jellies fall. In both, start-up happens in the frame that ends the build helper, so
 * objects must be complete before the deferred hooks are released.
 */
#include "game/endgame/BossFixture.h"
#include "game/endgame/EatingAnimationStates.h"
#include "game/endgame/TubeContainerScript.h"
#include "game/endgame/VariousStates.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/mesh/Sliceable.h"
#include "platform/render/Animator.h"
#include "platform/services/Random.h"
#include "platform/ui/Text.h"

#include <optional>
#include <set>
#include <utility>

using namespace sawfly;

namespace {

struct CakeTest : sawfly::testing::EndgameFixture {
    VariousStates* cake = nullptr;

    // Makes a cake whose states are only child objects; with automate on, start-up gathers them
    // into the list. Calling it again adds a second cake to the same world and points `cake` at
    // the new one.
    void Build(int states) {
        GameObject* root = world.CreateGameObject("Cake");
        world.BeginDeferredHooks();
        cake = root->AddComponent<VariousStates>();
        cake->automate = true;
        for (int i = 0; i < states; ++i)
            world.CreateGameObject("State" + std::to_string(i), &root->transform());
        world.EndDeferredHooks();
        Frame();
    }
    // The state shown, or none.
    std::optional<int> Shown() const {
        // Being set is what counts here, not the value, so state 0 is told apart from no state at
        // all.
        std::optional<int> shown;
        for (size_t i = 0; i < cake->list.size(); ++i)
            if (cake->list[i]->gameObject().activeSelf()) {
                // A second visible state is reported as a failure, but the loop goes on and the
                // later index is returned.
                EXPECT_FALSE(shown) << "two states shown";
                shown = static_cast<int>(i);
            }
        return shown;
    }
};

TEST_F(CakeTest, StartUpCollectsTheStatesAndShowsTheWholeCake) {
    Build(8);
    EXPECT_EQ(cake->list.size(), 8u);
    // Eight states give 100 / 8 = 12.5, held as 12. The rounding leaves a remainder at the end:
    // eight steps of 12 use up 96, so the last 4 percent has no state.
    EXPECT_EQ(cake->divisor, 12);
    EXPECT_EQ(Shown(), 0);
}

// One row of the table: percentage runs from 0 to 100, and an empty `shown` means that the cake is
// eaten up and nothing is visible.
struct CakeCase {
    int states;
    float percentage;
    std::optional<int> shown;
};

struct CakeStates : CakeTest, ::testing::WithParamInterface<CakeCase> {};

TEST_P(CakeStates, ShowsTheStateForTheEnergyLeft) {
    const CakeCase c = GetParam();
    Build(c.states);
    // EatTheCake takes a fraction from 0 to 1, so the table's percentage is scaled down first.
    cake->EatTheCake(c.percentage / 100.f);
    Frame(3);
    EXPECT_EQ(Shown(), c.shown) << c.states << " states at " << c.percentage;
}

// For eight states the expected index is (100 - percentage) / 12 rounded down: 50 gives 4.17, so
// 4; 4.5 gives 7.96, so 7; 4 gives exactly 8, one past the last index, so none. With ten states,
// half a percent still shows the last one, and 0 shows none.
INSTANTIATE_TEST_SUITE_P(Energy, CakeStates,
                         ::testing::Values(CakeCase{8, 100, 0}, CakeCase{8, 50, 4}, CakeCase{8, 4.5f, 7},
                                           CakeCase{8, 4, std::nullopt}, CakeCase{8, 0, std::nullopt},
                                           CakeCase{10, 0.5f, 9}, CakeCase{10, 0, std::nullopt},
                                           CakeCase{15, 0, std::nullopt}));

TEST_F(CakeTest, FinalResetShowsTheCakeWholeUntilTheNextMeal) {
    Build(8);
    cake->EatTheCake(0.5f);
    Frame();
    EXPECT_EQ(Shown(), 4);
    // The result is on the 0 to 100 scale, although EatTheCake was given 0.5.
    EXPECT_FLOAT_EQ(cake->FinalReset(), 50);
    Frame();
    EXPECT_EQ(Shown(), 0);
    // The reset changes only what is shown until the next call: 70 / 12 is 5.83, so state 5
    // appears.
    cake->EatTheCake(0.3f);
    Frame();
    EXPECT_EQ(Shown(), 5);
}

// Eaten down past its last state, a refill brings the last state back, 16 (a quotient of
// exactly 7) as well as 10.
TEST_F(CakeTest, ARefillAfterTheLastStateShowsItAgain) {
    for (float refill : {0.1f, 0.16f}) {
        Build(8);
        // 98 / 12 is 8.17, beyond the last index of 7, so nothing is visible before the refill.
        cake->EatTheCake(0.02f);
        Frame(2);
        ASSERT_EQ(Shown(), std::nullopt);
        // 90 / 12 is 7.5 and 84 / 12 is exactly 7, so both refills must land on state 7, the
        // second right on its edge.
        cake->EatTheCake(refill);
        Frame(2);
        EXPECT_EQ(Shown(), 7) << refill;
        cake->EatTheCake(0.5f);
        Frame();
        EXPECT_EQ(Shown(), 4) << refill;
    }
}

TEST_F(CakeTest, StartUpDressesEveryStateInTheSourceMaterials) {
    GameObject* root = world.CreateGameObject("Cake");
    world.BeginDeferredHooks();
    cake = root->AddComponent<VariousStates>();
    // Each renderer gets a material object of its own, so the pieces start out sharing nothing
    // with the sources and start-up has to replace what they wear.
    auto renderer = [&](const char* name, const char* material) {
        auto* r = world.CreateGameObject(name, &root->transform())->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>(material));
        return r;
    };
    cake->outer_source = renderer("OuterSource", "icing");
    cake->inner_source = renderer("InnerSource", "sponge");
    cake->tube_source = renderer("TubeSource", "wrapper");
    // Here the state and piece lists are filled by hand, index by index, instead of being gathered
    // from the children.
    for (int i = 0; i < 2; ++i) {
        cake->list.emplace_back(&world.CreateGameObject("State", &root->transform())->transform());
        cake->allOuter.emplace_back(renderer("Outer", "plain"));
        cake->allInner.emplace_back(renderer("Inner", "plain"));
        cake->allTubes.emplace_back(renderer("Tube", "plain"));
    }
    world.EndDeferredHooks();
    Frame();
    for (int i = 0; i < 2; ++i) {
        // This compares material identity rather than looks: a piece must use the source's own
        // material, not an equal one.
        EXPECT_EQ(cake->allOuter[static_cast<size_t>(i)]->sharedMaterial(), cake->outer_source->material());
        EXPECT_EQ(cake->allInner[static_cast<size_t>(i)]->sharedMaterial(), cake->inner_source->material());
        EXPECT_EQ(cake->allTubes[static_cast<size_t>(i)]->sharedMaterial(), cake->tube_source->material());
    }
}

TEST_F(CakeTest, TheEatingAnimationStartsWithTheGame) {
    GameObject* g = world.CreateGameObject("Eater");
    world.BeginDeferredHooks();
    auto* eating = g->AddComponent<EatingAnimationStates>();
    // MyAnim is set before the hooks run, so the component has its animator from start-up on.
    eating->MyAnim = g->AddComponent<Animator>();
    world.EndDeferredHooks();
    Frame();
    EXPECT_FALSE(eating->MyAnim->IsTriggerSet("Eating"));
    Play();
    // No frame passes after Play, so the trigger has to be set by the game start itself.
    EXPECT_TRUE(eating->MyAnim->IsTriggerSet("Eating"));
}

// The tube stack, the boss container holding the boss, the trampoline, the swipe hint and
// two jelly spawn points.
struct TubesTest : sawfly::testing::BossFixture {
    TubeContainerScript* tubes = nullptr;
    GameObject* tubePrefab = nullptr;
    GameObject* jellyPrefab = nullptr;
    Transform* tubeContainer = nullptr;
    Transform* bossContainer = nullptr;
    GameObject* trampoline = nullptr;
    Text* hint = nullptr;

    // Builds the boss first and then the stage around it, with all references set before the hooks
    // run; the closing frame performs start-up. The ending decides which container stays visible.
    // A second call builds another stage in the same world and moves the member pointers to it.
    void BuildStage(EndingType ending, int tubeCount = 3) {
        RegisterPlatformComponents(); // the templates are copied through their stored fields
        RegisterGameComponents();
        Build(ending);
        GameObject* stage = world.CreateGameObject("Stage");
        world.BeginDeferredHooks();
        tubes = stage->AddComponent<TubeContainerScript>();
        tubes->LC = level;
        tubes->TubeCount = tubeCount;
        GameObject* templates = world.CreateGameObject("Templates", &stage->transform());
        // Keeping the parent switched off keeps both templates out of play while they remain
        // available for copying.
        templates->SetActive(false);
        tubePrefab = world.CreateGameObject("Tube", &templates->transform());
        auto tubeMaterial = std::make_shared<Material>("test_tube");
        // Registering the material under its name lets a tube copied through its stored fields
        // find it again.
        Assets::Register(tubeMaterial->name, tubeMaterial);
        tubePrefab->AddComponent<MeshRenderer>()->SetSharedMaterial(tubeMaterial);
        jellyPrefab = world.CreateGameObject("Jelly", &templates->transform());
        jellyPrefab->AddComponent<Sliceable>();
        tubes->TubePrefab = tubePrefab;
        tubes->FallingJellyPrefab = jellyPrefab;
        tubeContainer = &world.CreateGameObject("Tubes", &stage->transform())->transform();
        // The container starts 12 below its final height, so a finished rise shows as y = 0.
        tubeContainer->SetLocalPosition(Vec3(0, -12, 0));
        tubes->ParetnContainer = tubeContainer;
        bossContainer = &world.CreateGameObject("BossContainer", &stage->transform())->transform();
        bossContainer->SetLocalPosition(Vec3(0, -6, 0));
        // The boss becomes a child of the container, so raising the container carries the boss
        // along.
        bossObject->transform().SetParent(bossContainer, false);
        tubes->BossContainer = bossContainer;
        trampoline = world.CreateGameObject("Trampoline", &stage->transform());
        trampoline->SetActive(false);
        tubes->Trampoline = trampoline;
        Transform* spawns = &world.CreateGameObject("Spawns", &stage->transform())->transform();
        // The two points differ only in the sign of x, so a jelly's x tells which one it came
        // from.
        world.CreateGameObject("SpawnA", spawns)->transform().SetLocalPosition(Vec3(-3, 20, 0));
        world.CreateGameObject("SpawnB", spawns)->transform().SetLocalPosition(Vec3(3, 20, 0));
        tubes->FallingJelliesContainer = spawns;
        tubes->SpawnTime = 0.5f;
        hint = world.CreateGameObject("Hint")->AddComponent<Text>();
        tubes->SwipeControleTMP = hint;
        world.EndDeferredHooks();
        Frame();
    }
    // The jelly template has a Sliceable too, but it sits under the inactive Templates object; the
    // tests rely on it not being counted, since they expect an empty list before the rain.
    std::vector<Sliceable*> Jellies() const { return world.FindObjectsOfType<Sliceable>(); }
};

TEST_F(TubesTest, StartUpStacksTheTubesShrinkingAndColouredAndHidesTheUnusedContainer) {
    BuildStage(EndingType::INTERACTIVE_CLOSE_UP);
    ASSERT_EQ(tubeContainer->childCount(), 3);
    std::set<Material*> materials;
    for (int i = 0; i < 3; ++i) {
        Transform* t = tubeContainer->GetChild(i);
        EXPECT_TRUE(t->gameObject().activeSelf());
        // Tubes stand 2 apart from a base of 0.25, at 0.25, 2.25 and 4.25, while their width
        // shrinks by a thousandth per tube: 1, 0.999, 0.998.
        EXPECT_EQ(t->localPosition(), Vec3(0, 2.f * static_cast<float>(i) + 0.25f, 0));
        EXPECT_NEAR(t->localScale().x, 1 - 0.001f * static_cast<float>(i), 1e-6f);
        auto m = t->gameObject().GetComponent<MeshRenderer>()->material();
        materials.insert(m.get());
        ASSERT_TRUE(m->HasProperty("_Color1"));
        const Color c = m->GetColor("_Color1");
        // In hue, saturation and value terms, the value is the largest channel, and full
        // saturation means that the smallest channel is 0.
        const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        EXPECT_GE(hi, 0.5f - 1e-5f) << "value 0.5 to 1";
        EXPECT_NEAR(lo, 0, 1e-5f) << "full saturation";
        EXPECT_EQ(c.a, 1);
    }
    EXPECT_EQ(materials.size(), 3u) << "each tube its own material";
    EXPECT_FALSE(bossContainer->gameObject().activeSelf());
    EXPECT_TRUE(tubeContainer->gameObject().activeSelf());
    EXPECT_EQ(tubes->FallingJelliesTransformList.size(), 2u);

    tubes->RemoveAllTubes();
    // Despite its name, RemoveAllTubes leaves one tube, and the other two are gone without a frame
    // passing.
    EXPECT_EQ(tubeContainer->childCount(), 1) << "the first tube stays";
}

TEST_F(TubesTest, TheCloseUpRaisesTheTubesThenRainsJelliesFromTheFirstOfTwoSpawnPoints) {
    BuildStage(EndingType::INTERACTIVE_CLOSE_UP);
    tubes->InitiateTheTube();
    // The checks at 1.4 s and 1.6 s bracket the end of the rise: before it nothing has been
    // switched on, and after it the trampoline is out and the first jelly exists.
    Seconds(1.4f);
    EXPECT_FALSE(trampoline->activeSelf());
    EXPECT_TRUE(Jellies().empty());
    Seconds(0.2f);
    EXPECT_NEAR(tubeContainer->localPosition().y, 0, 1e-5f);
    EXPECT_TRUE(trampoline->activeSelf());
    EXPECT_FALSE(hud->PauseButton->activeSelf());
    EXPECT_FALSE(hud->BossHUD->activeSelf());
    ASSERT_EQ(Jellies().size(), 1u);
    EXPECT_NEAR(Jellies()[0]->transform().position().x, -3, 1e-4f);

    Seconds(3);
    auto jellies = Jellies();
    // At a SpawnTime of 0.5, three seconds leave room for about six more drops, so four is a loose
    // lower bound.
    EXPECT_GE(jellies.size(), 4u);
    for (Sliceable* j : jellies)
        EXPECT_NEAR(j->transform().position().x, -3, 1e-4f) << "never the last spawn point";
    Seconds(8);
    EXPECT_FALSE(hint->enabled()) << "the swipe hint has faded out";

    gc->LevelComplete();
    // The long wait gives jellies already on the way time to disappear, besides showing that no
    // new ones come.
    Seconds(30);
    EXPECT_TRUE(Jellies().empty()) << "the rain stops at the end and the fallen jellies are gone";
}

TEST_F(TubesTest, NoTubesStillRaiseTheEmptyContainerAndStartTheRain) {
    BuildStage(EndingType::INTERACTIVE_CLOSE_UP, 0);
    // With nothing stacked, the rise and the rain must depend on the container alone.
    EXPECT_EQ(tubeContainer->childCount(), 0);
    tubes->InitiateTheTube();
    Seconds(1.6f);
    EXPECT_NEAR(tubeContainer->localPosition().y, 0, 1e-5f);
    EXPECT_EQ(Jellies().size(), 1u);
}

TEST_F(TubesTest, TheBossBattleAddsTenToTheMultiplierRaisesTheBossAndStartsTheFight) {
    BuildStage(EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE);
    EXPECT_FALSE(tubeContainer->gameObject().activeSelf());
    EXPECT_TRUE(bossContainer->gameObject().activeSelf());
    gc->UpdateScoreMultiplier(0.4f);
    tubes->InitiateTheTube();
    // The earlier 0.4 survives, so the ten is added to the multiplier rather than replacing it.
    EXPECT_FLOAT_EQ(gc->SCORE_MULTIPLIER, 10.4f);
    EXPECT_TRUE(hud->BossHUD->activeSelf());
    EXPECT_FLOAT_EQ(hud->BossHealthBar->fillAmount(), 1);
    Seconds(1.6f);
    EXPECT_NEAR(bossContainer->localPosition().y, 0.45f, 1e-5f);
    EXPECT_TRUE(boss->FightRoutine);
    EXPECT_EQ(Jellies().size(), 1u);
    // By then 5.3 s have passed since InitiateTheTube, so a crack 3.75 s into the fight has landed
    // if the rise ended by 1.55 s.
    Seconds(3.7f); // the first crack lands 3.75 s into the fight
    EXPECT_EQ(ps->Lives, 5) << "the boss punches";
}

TEST_F(TubesTest, OtherEndingsRaiseNothingAndDropNoJellies) {
    for (EndingType ending : {EndingType::NOT_INTERACTIVE, EndingType::INTERACTIVE_DISTAND_CAMERA}) {
        BuildStage(ending);
        // Read after the build, because each pass of the loop gets a new container.
        const Vec3 before = tubeContainer->localPosition();
        tubes->InitiateTheTube();
        Seconds(3);
        EXPECT_EQ(tubeContainer->localPosition(), before);
        EXPECT_FALSE(trampoline->activeSelf());
        EXPECT_TRUE(Jellies().empty());
        EXPECT_FALSE(bossContainer->gameObject().activeSelf());
    }
}

TEST(TubeSpawnPoints, TheLastSpawnPointIsNeverTakenAndWithTwoTheFirstAlwaysIs) {
    Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        // For n points the index runs from 0 to n - 2, so two points leave only 0 and four leave 0
        // to 2. A single point would leave an empty range, and the answer is still 0.
        EXPECT_EQ(TubeContainerScript::SpawnPointIndex(1), 0);
        EXPECT_EQ(TubeContainerScript::SpawnPointIndex(2), 0);
        const int k = TubeContainerScript::SpawnPointIndex(4);
        EXPECT_TRUE(k >= 0 && k <= 2) << k;
    }
}

} // namespace
