#include "game/actors/FinishLineForNPC.h"
#include "game/endgame/EndgameFixture.h"
#include "game/endgame/EnemyBoss.h"
#include "game/endgame/EnemyParts.h"
#include "game/endgame/FollowTheObject.h"
#include "game/endgame/SawNoseRotationScript.h"
#include "game/endgame/TubeContainerScript.h"
#include "game/endgame/VariousStates.h"
#include "game/player/Drone.h"
#include "game/player/MovementScript.h"
#include "game/player/RopeControl.h"
#include "game/player/SpecialSawControls.h"
#include "game/presentation/SwipeLogger.h"
#include "platform/input/SwipeDetector.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/mesh/Sliceable.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Image.h"

#include <cmath>
#include <string>

using namespace sawfly;

namespace {

// A level from the finish line on: the rig (follower, drone with six propellers, rope, saw
// and its nose with the swipe relay), the player's finish line, and the stage with the tubes
// and the boss.
struct EndingsTest : sawfly::testing::EndgameFixture {
    LevelGenerator* level = nullptr;
    GameObject* rig = nullptr;
    FollowTheObject* follower = nullptr;
    PlayerScript* ps = nullptr;
    SawNoseRotationScript* nose = nullptr;
    FinishLineForNPC* line = nullptr;
    SphereCollider* rigVolume = nullptr;
    TubeContainerScript* tubes = nullptr;
    EnemyBoss* boss = nullptr;
    EnemyParts* parts = nullptr;

    void Build(EndingType ending, float hitInterval = 3) {
        RegisterPlatformComponents();
        RegisterGameComponents();
        level = Level(ending, 0.1f, hitInterval, hitInterval);
        world.BeginDeferredHooks();
        rig = world.CreateGameObject("PlayerRig");
        rigVolume = rig->AddComponent<SphereCollider>();
        rigVolume->isTrigger = true;
        follower = rig->AddComponent<FollowTheObject>();
        GameObject* drone = world.CreateGameObject("Drone", &rig->transform());
        drone->AddComponent<Health>();
        ps = drone->AddComponent<PlayerScript>();
        ps->LC = level;
        drone->AddComponent<MovementScript>();
        auto* body = drone->AddComponent<Drone>();
        body->PS = ps;
        ps->DroneScript = body;
        for (int i = 0; i < 6; ++i)
            body->PropellerObjects.emplace_back(world.CreateGameObject("Propeller", &drone->transform()));
        GameObject* cake = world.CreateGameObject("Cake", &drone->transform());
        auto* states = cake->AddComponent<VariousStates>();
        states->automate = true;
        for (int i = 0; i < 4; ++i)
            world.CreateGameObject("State", &cake->transform());
        ps->CakeMeshTransformation = states;
        ps->DroneRopeControl =
            world.CreateGameObject("Rope", &drone->transform())->AddComponent<RopeControl>();
        GameObject* noseObject = world.CreateGameObject("SawNose", &rig->transform());
        nose = noseObject->AddComponent<SawNoseRotationScript>();
        noseObject->AddComponent<SwipeLogger>();
        nose->LC = level;
        auto* saw =
            world.CreateGameObject("Saw", &noseObject->transform())->AddComponent<SpecialSawControls>();
        GameObject* lead = world.CreateGameObject("LeadTarget");
        lead->transform().SetPosition(Vec3(0, 1, 30));
        follower->PS = ps;
        follower->SawNose = nose;
        follower->SawItself = saw;
        follower->TargetToFollow = &lead->transform();
        Transform* closeUp = &world.CreateGameObject("CloseUpStop")->transform();
        closeUp->SetPosition(Vec3(0, 1, 20));
        follower->FinalCloseUpStopPosition = closeUp;
        follower->FinalStopPosition = closeUp;

        GameObject* stage = world.CreateGameObject("Stage");
        stage->transform().SetPosition(Vec3(0, 0, 23));
        tubes = stage->AddComponent<TubeContainerScript>();
        tubes->LC = level;
        tubes->SpawnTime = 0.5f;
        Transform* spawns = &world.CreateGameObject("Spawns", &stage->transform())->transform();
        world.CreateGameObject("Spawn", spawns)->transform().SetLocalPosition(Vec3(0, 9, 0));
        tubes->FallingJelliesContainer = spawns;
        tubes->ParetnContainer = &world.CreateGameObject("Tubes", &stage->transform())->transform();
        tubes->ParetnContainer->SetLocalPosition(Vec3(0, -14, 0));
        tubes->BossContainer = &world.CreateGameObject("BossContainer", &stage->transform())->transform();
        tubes->BossContainer->SetLocalPosition(Vec3(0, -6, 0));
        GameObject* bossObject = world.CreateGameObject("Boss", tubes->BossContainer.Get());
        boss = bossObject->AddComponent<EnemyBoss>();
        parts = bossObject->AddComponent<EnemyParts>();
        boss->EP = parts;
        boss->LC = level;
        boss->PS = ps;
        boss->animatedModel =
            world.CreateGameObject("Puppet", &bossObject->transform())->AddComponent<SkinnedMeshRenderer>();
        GameObject* fallen = world.CreateGameObject("Fallen", &bossObject->transform());
        boss->fallModel = fallen->AddComponent<MeshRenderer>();
        boss->fallModel->SetEnabled(false);
        boss->CrackImageHolder = world.CreateGameObject("Crack")->AddComponent<Image>();
        ps->EnemyBossScript = boss;
        nose->EnemyBossScript = boss;

        line = world.CreateGameObject("PlayerFinishLine")->AddComponent<FinishLineForNPC>();
        line->EndGameTube = tubes;
        world.EndDeferredHooks();
        Frame();
        Play();
    }
    void Cross() { line->OnTriggerExit(*rigVolume); }
    void Swipe(SwipeDirection d) { SwipeDetector::OnSwipe().Invoke(SwipeData{{0, 0}, {0, 0}, d}); }
    void Seconds(float s) { Frame(static_cast<int>(std::lround(s * 60))); }
    ProgressionStatus Outcome() const {
        for (const auto& e : analytics->events)
            if (e.status != ProgressionStatus::Start)
                return e.status;
        return ProgressionStatus::Start;
    }
};

TEST_F(EndingsTest, CloseUpJelliesRainUntilTheEnergyRunsOutWhichWinsTheLevel) {
    Build(EndingType::INTERACTIVE_CLOSE_UP);
    gc->STAR_COUNT = 2;
    ps->Energy = 0.15f;
    Cross();
    EXPECT_EQ(gc->_GamePhase, GamePhase::END_GAME);
    Seconds(2);
    EXPECT_NEAR(tubes->ParetnContainer->localPosition().y, 0, 1e-4f);
    EXPECT_TRUE(nose->EndGameMechanics);
    Swipe(SwipeDirection::Left); // slashes do nothing but move the saw
    Seconds(1.5f);               // 150 steps at the end-game rate empty 0.15
    EXPECT_EQ(State(), GameState::GAMEOVER);
    EXPECT_EQ(Outcome(), ProgressionStatus::Complete);
    EXPECT_EQ(gc->STAR_COUNT, 2);
}

TEST_F(EndingsTest, NoFurtherCourseIsLostWhenTheEnergyRunsOut) {
    Build(EndingType::NOT_INTERACTIVE);
    ps->Energy = 0.1f;
    Cross();
    Swipe(SwipeDirection::Right);
    Seconds(3);
    EXPECT_EQ(State(), GameState::GAMEOVER);
    EXPECT_EQ(Outcome(), ProgressionStatus::Fail);
    EXPECT_LT(tubes->ParetnContainer->localPosition().y, -13) << "nothing rises";
    EXPECT_FLOAT_EQ(parts->BossLife, 1) << "slashes hurt no one";
}

TEST_F(EndingsTest, BossBattleSlashesFellTheBossWhichStopsTheDrainAndItsCutWins) {
    Build(EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE);
    Cross();
    EXPECT_FLOAT_EQ(gc->SCORE_MULTIPLIER, 10);
    Seconds(1.6f);
    EXPECT_NEAR(tubes->BossContainer->localPosition().y, 0.45f, 1e-4f);
    Seconds(3.7f); // the first crack, 3.75 s into the fight
    EXPECT_EQ(ps->Lives, 5);
    for (int i = 0; i < 10; ++i) {
        Swipe(i % 2 ? SwipeDirection::Right : SwipeDirection::Left);
        Frame(6);
    }
    EXPECT_TRUE(boss->BossDefeated);
    EXPECT_EQ(parts->DestroyedBodyParts, (std::vector<bool>{true, true, true, true}));
    const float energy = ps->Energy;
    Seconds(2.3f);
    EXPECT_TRUE(boss->fallModel->enabled()) << "cuttable";
    EXPECT_FLOAT_EQ(ps->Energy, energy) << "no drain once the boss has fallen";
    Seconds(4);
    EXPECT_EQ(State(), GameState::GAMEOVER);
    EXPECT_EQ(Outcome(), ProgressionStatus::Complete);
    EXPECT_EQ(ps->Lives, 5);
}

TEST_F(EndingsTest, BossBattleIsLostWhenThePunchesTakeTheLastPropeller) {
    Build(EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE, 0.5f);
    Cross();
    Seconds(1.5f + 6 * 0.5f + 0.8f);
    EXPECT_EQ(ps->Lives, 0);
    EXPECT_EQ(State(), GameState::GAMEOVER);
    EXPECT_EQ(Outcome(), ProgressionStatus::Fail);
}

} // namespace
