#include "game/endgame/FollowTheObject.h"
#include "game/endgame/EndgameFixture.h"
#include "game/endgame/SawNoseRotationScript.h"
#include "game/endgame/VariousStates.h"
#include "game/player/MovementScript.h"
#include "game/player/RopeControl.h"
#include "game/player/SpecialSawControls.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CameraManager.h"
#include "platform/render/Camera.h"

#include <cmath>
#include <utility>

using namespace sawfly;

namespace {

constexpr float kStep = 0.02f;

bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
    return glm::length(a - b) < eps;
}

struct FollowTheObjectTest : sawfly::testing::EndgameFixture {
    LevelGenerator* level = nullptr;
    GameObject* rig = nullptr;
    FollowTheObject* follower = nullptr;
    PlayerScript* ps = nullptr;
    Transform* target = nullptr;

    void Build(EndingType ending = EndingType::INTERACTIVE_CLOSE_UP) {
        level = Level(ending);
        rig = world.CreateGameObject("Rig");
        follower = rig->AddComponent<FollowTheObject>();
        ps = Player(level, &rig->transform());
        target = &world.CreateGameObject("LeadTarget")->transform();
        follower->TargetToFollow = target;
        follower->PS = ps;
        Frame(); // start-up hooks
    }
    void PhysicsStep(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Step(kStep);
    }
};

TEST_F(FollowTheObjectTest, OneStepMovesAlongForwardByTheDistanceTimesTheStepAndDrains) {
    Build();
    Play();
    target->SetPosition(Vec3(0, 0, 11));
    const float before = ps->Energy;
    PhysicsStep();
    EXPECT_TRUE(Near(rig->transform().position(), Vec3(0, 0, 0.22f), 1e-5f)) << rig->transform().position().z;
    EXPECT_FLOAT_EQ(ps->Energy, before - gv->EnergyDepleteRate);
    PhysicsStep(9);
    EXPECT_NEAR(ps->Energy, before - 10 * gv->EnergyDepleteRate, 1e-6f) << "one drain per physics step";
}

TEST_F(FollowTheObjectTest, TurnsTowardTheTargetAfterMovingAlongTheOldForward) {
    Build();
    Play();
    target->SetPosition(Vec3(11, 0, 0)); // to the right; the rig faces +Z
    PhysicsStep();
    EXPECT_TRUE(Near(rig->transform().position(), Vec3(0, 0, 0.22f), 1e-5f));
    const Vec3 toTarget = glm::normalize(target->position() - rig->transform().position());
    EXPECT_TRUE(Near(rig->transform().forward(), toTarget, 1e-4f));
}

TEST_F(FollowTheObjectTest, WithinOneUnitOnlyTurnsAndWithoutFollowingOnlyTurnsAndDrains) {
    Build();
    Play();
    target->SetPosition(Vec3(0.6f, 0, 0.6f)); // 0.85 away
    PhysicsStep();
    EXPECT_EQ(rig->transform().position(), Vec3(0));
    EXPECT_TRUE(Near(rig->transform().forward(), glm::normalize(Vec3(1, 0, 1)), 1e-4f));

    follower->FollowTheTarget = false;
    target->SetPosition(Vec3(-20, 0, 0));
    const float before = ps->Energy;
    PhysicsStep();
    EXPECT_EQ(rig->transform().position(), Vec3(0));
    EXPECT_TRUE(Near(rig->transform().forward(), Vec3(-1, 0, 0), 1e-4f));
    EXPECT_FLOAT_EQ(ps->Energy, before - gv->EnergyDepleteRate);
}

TEST_F(FollowTheObjectTest, NeitherChasesNorDrainsUnlessPlaying) {
    Build();
    target->SetPosition(Vec3(0, 0, 11));
    const float full = ps->Energy;
    PhysicsStep(5); // the title screen: PAUSE
    EXPECT_EQ(rig->transform().position(), Vec3(0));
    EXPECT_FLOAT_EQ(ps->Energy, full);

    Play();
    gc->PauseTheGame(true);
    PhysicsStep(5);
    EXPECT_EQ(rig->transform().position(), Vec3(0));
    EXPECT_FLOAT_EQ(ps->Energy, full);

    gc->PauseTheGame(false);
    PhysicsStep();
    EXPECT_GT(rig->transform().position().z, 0);
    EXPECT_FLOAT_EQ(ps->Energy, full - gv->EnergyDepleteRate);

    gc->GameOver();
    const Vec3 at = rig->transform().position();
    const float left = ps->Energy;
    PhysicsStep(5);
    EXPECT_EQ(rig->transform().position(), at);
    EXPECT_FLOAT_EQ(ps->Energy, left);
}

// The rig with what the finish transition reaches: the cake, the rope, steering, the saw and
// its nose, the level's cameras, the stop points.
struct FinishTransitionTest : FollowTheObjectTest {
    Transform* finalStop = nullptr;
    Transform* closeUpStop = nullptr;
    Transform* finalTile = nullptr;
    VariousStates* cake = nullptr;
    RopeControl* rope = nullptr;
    MovementScript* steering = nullptr;
    SpecialSawControls* saw = nullptr;
    SawNoseRotationScript* nose = nullptr;
    Camera* camera = nullptr;
    CameraFollow* cameraFollow = nullptr;

    void BuildRig(EndingType ending) {
        level = Level(ending);
        rig = world.CreateGameObject("Rig");
        world.BeginDeferredHooks();
        follower = rig->AddComponent<FollowTheObject>();
        GameObject* drone = world.CreateGameObject("Drone", &rig->transform());
        drone->transform().SetLocalPosition(Vec3(1.5f, 0, 0));
        drone->AddComponent<Health>();
        ps = drone->AddComponent<PlayerScript>();
        ps->LC = level;
        steering = drone->AddComponent<MovementScript>();
        GameObject* cakeObject = world.CreateGameObject("Cake");
        cake = cakeObject->AddComponent<VariousStates>();
        for (int i = 0; i < 8; ++i) {
            GameObject* state = world.CreateGameObject("State" + std::to_string(i), &cakeObject->transform());
            cake->list.emplace_back(&state->transform());
        }
        ps->CakeMeshTransformation = cake;
        rope = world.CreateGameObject("Rope")->AddComponent<RopeControl>();
        rope->ropeSectionLength = 0.25f;
        ps->DroneRopeControl = rope;
        saw = world.CreateGameObject("Saw", &rig->transform())->AddComponent<SpecialSawControls>();
        nose = world.CreateGameObject("SawNose", &rig->transform())->AddComponent<SawNoseRotationScript>();
        nose->LC = level;
        target = &world.CreateGameObject("LeadTarget")->transform();
        finalStop = &world.CreateGameObject("FinalStop")->transform();
        finalStop->SetPosition(Vec3(0, 0, 40));
        closeUpStop = &world.CreateGameObject("CloseUpStop")->transform();
        closeUpStop->SetPosition(Vec3(2, 1, 50));
        closeUpStop->SetLocalEulerAngles(Vec3(0, 20, 0));
        finalTile = &world.CreateGameObject("FinalTile")->transform();
        finalTile->SetLocalEulerAngles(Vec3(0, 10, 0));
        follower->PS = ps;
        follower->TargetToFollow = target;
        follower->FinalStopPosition = finalStop;
        follower->FinalCloseUpStopPosition = closeUpStop;
        follower->FinalTile = finalTile;
        follower->SawItself = saw;
        follower->SawNose = nose;
        GameObject* camObject = world.CreateGameObject("Camera-Behind", &rig->transform());
        camObject->tag = "MainCamera";
        camera = camObject->AddComponent<Camera>();
        cameraFollow = camObject->AddComponent<CameraFollow>();
        cameraFollow->TargetToFollow = target;
        CameraManager::Instance()->InGameCameraList = {camera};
        world.EndDeferredHooks();
        Frame();
    }
};

TEST_F(FinishTransitionTest, TheCrossingSetsTheEndGameAndTheRigComesToRestAtTheCloseUpStop) {
    BuildRig(EndingType::INTERACTIVE_CLOSE_UP);
    Play();
    cake->EatTheCake(0.4f);
    follower->ExecuteAfterCrossingTheFinishLine();

    EXPECT_EQ(gc->_GamePhase, GamePhase::END_GAME);
    EXPECT_TRUE(follower->StopFollowingCarrot);
    EXPECT_FLOAT_EQ(ps->EnergyDepleteRate, gv->EndgameEnergyDepleteRate);
    EXPECT_FLOAT_EQ(ps->ForwardImpulseForce, 0);
    EXPECT_FLOAT_EQ(cake->percentage, 100) << "the cake shows whole at the crossing";
    EXPECT_FLOAT_EQ(rope->ropeSectionLength, 0.5f);
    EXPECT_FALSE(steering->CanMove);
    EXPECT_FALSE(steering->enabled());
    EXPECT_FALSE(cameraFollow->enabled());
    EXPECT_TRUE(nose->EndGameMechanics);
    EXPECT_TRUE(saw->CrossTheFinishLine);
    EXPECT_EQ(ps->transform().localPosition(), Vec3(0));

    target->SetPosition(Vec3(0, 0, 100)); // no longer chased
    Frame(200);                           // past the 3 s glide
    EXPECT_TRUE(Near(rig->transform().position(), closeUpStop->position()))
        << "the close-up move wins over the final stop";
    EXPECT_TRUE(Near(rig->transform().eulerAngles(), Vec3(0, 30, 0), 1e-2f));
    EXPECT_TRUE(Near(camera->transform().localPosition(), FollowTheObject::kCloseUpCameraPosition));
    EXPECT_TRUE(Near(camera->transform().localEulerAngles(), FollowTheObject::kCloseUpCameraAngles, 1e-2f));
}

// The crossing sets the phase and the rate before anything else: a meter at or below the
// end-game rate ends the level on the next step, by the ending's rule.
struct AlmostEmptyAtTheCrossing : FinishTransitionTest,
                                  ::testing::WithParamInterface<std::pair<EndingType, ProgressionStatus>> {};

TEST_P(AlmostEmptyAtTheCrossing, EndsTheLevelOnTheNextStepByTheEndingsRule) {
    const auto [ending, outcome] = GetParam();
    BuildRig(ending);
    Play();
    analytics->events.clear();
    ps->Energy = gv->EndgameEnergyDepleteRate;
    follower->ExecuteAfterCrossingTheFinishLine();
    EXPECT_EQ(State(), GameState::PLAYING);
    PhysicsStep();
    EXPECT_EQ(State(), GameState::GAMEOVER);
    ASSERT_FALSE(analytics->events.empty());
    EXPECT_EQ(analytics->events.front().status, outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, AlmostEmptyAtTheCrossing,
    ::testing::Values(std::pair{EndingType::INTERACTIVE_CLOSE_UP, ProgressionStatus::Complete},
                      std::pair{EndingType::NOT_INTERACTIVE, ProgressionStatus::Fail},
                      std::pair{EndingType::INTERACTIVE_DISTAND_CAMERA, ProgressionStatus::Fail},
                      std::pair{EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE, ProgressionStatus::Fail}));

TEST_F(FinishTransitionTest, SwipesTurnTheRigOnlyWithItsEndGameMechanicsOn) {
    BuildRig(EndingType::INTERACTIVE_CLOSE_UP);
    Play();
    follower->ExecuteSwipe({{0, 0}, {-100, 0}, SwipeDirection::Left});
    follower->ExecuteClick();
    Frame(40);
    EXPECT_EQ(rig->transform().eulerAngles(), Vec3(0)) << "off by default";

    follower->EndGameMechanics = true;
    follower->ExecuteSwipe({{0, 0}, {-100, 0}, SwipeDirection::Left});
    Frame(40);
    EXPECT_NEAR(math::DeltaAngle(rig->transform().localEulerAngles().y, -130), 0, 1e-2f);

    follower->ExecuteSwipe({{0, 0}, {0, 100}, SwipeDirection::Up});
    Frame(10); // mid-turn: a new swipe replaces it from where the rig stands
    follower->ExecuteSwipe({{0, 0}, {-100, 0}, SwipeDirection::Left});
    Frame(40);
    EXPECT_NEAR(math::DeltaAngle(rig->transform().localEulerAngles().y, -130), 0, 1e-2f);
    follower->ExecuteSwipe({{0, 0}, {100, 0}, SwipeDirection::Right});
    Frame(40);
    EXPECT_NEAR(math::DeltaAngle(rig->transform().localEulerAngles().y, -65), 0, 1e-2f);
}

} // namespace
