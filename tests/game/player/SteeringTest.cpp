/*
 * Checks two movers: the steering that turns a finger's place on the screen into a sideways
 * destination for the drone, and the lead target that travels a chain of waypoints. Touches are
 * fed into the input system and take effect over the next frame; physics steps then bring the
 * drone closer to its destination. The lead target takes its cruising speed from the chain's
 * length and the level's duration, and a kill adds a dash that fades. Both wait for
 * StartTheGame().
 */
#include "PlayerFixture.h"

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Slider.h"

#include <vector>

using namespace sawfly;
using sawfly::testing::HudFixture;

namespace {

// Keeps the directions the steering reports.
class DirectionLog : public Component, public IMovmentAnimaton {
    SAWFLY_COMPONENT(DirectionLog)
  public:
    std::vector<MovementDirection> seen;
    void MovementAnimation(MovementDirection d) override { seen.push_back(d); }
};

// Sets up a drone under a rig with a main camera and a screen of known size. The drone starts away
// from the local origin, so its start-up place can be told from the centre.
struct Steering : HudFixture {
    InputSystem input{world};
    GameController* gc = GameController::Instance();
    GameObject* rig = world.CreateGameObject("Rig");
    GameObject* drone = nullptr;
    MovementScript* steer = nullptr;
    DirectionLog* directions = nullptr;

    Steering() {
        // Finger() multiplies by the same width of 1080, so a share of 0.25 is really a quarter of
        // the screen.
        Screen::SetSize(1080, 1920);
        GameObject* cam = world.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        drone = world.CreateGameObject("Drone", &rig->transform());
        drone->transform().SetLocalPosition({2, 1, 0.5f});
        world.BeginDeferredHooks();
        directions = drone->AddComponent<DirectionLog>();
        steer = drone->AddComponent<MovementScript>();
        steer->HorizontalDragRange = 3;
        steer->moveSpeed = 0.2f;
        world.EndDeferredHooks();
        Frame();
    }

    // A finger held at a share of the screen's width, for one frame.
    void Finger(float share) {
        const Vec2 at(share * 1080.f, 700);
        last_ = at;
        if (!down_)
            Input::FeedTouchDown(1, at);
        else
            Input::FeedTouchMove(1, at);
        down_ = true;
        Frame();
    }
    void Lift() {
        // Released at the last held point, so that lifting does not itself move the finger.
        Input::FeedTouchUp(1, last_);
        down_ = false;
        Frame();
    }
    bool down_ = false;
    Vec2 last_{0};
};

} // namespace

TEST_F(Steering, TheFingersShareOfTheWidthSetsTheSidewaysDestination) {
    gc->StartTheGame(hud);
    // The destination is (share - 0.5) * 2 * the drag range of 3: a share of 0.25 gives -1.5, the
    // middle 0 and the right edge 3.
    const std::pair<float, float> cases[] = {
        {0.25f, -1.5f}, {1.f, 3.f}, {0.5f, 0.f}, {0.f, -3.f}, {0.75f, 1.5f}};
    for (auto [share, x] : cases) {
        Finger(share);
        EXPECT_NEAR(steer->newDestination.x, x, 1e-4f) << share;
        EXPECT_NEAR(steer->mousePosition.x, share, 1e-4f);
    }
    Lift();
    Frame(3);
    EXPECT_NEAR(steer->newDestination.x, 1.5f, 1e-4f) << "a lifted finger keeps the destination";
    EXPECT_TRUE(steer->FirstTouch);
}

TEST_F(Steering, DirectionWordsFollowTheChangeOfDestination) {
    gc->StartTheGame(hud);
    Frame();
    EXPECT_TRUE(directions->seen.empty()) << "nothing is reported before the first touch";
    Finger(0.5f);
    // Drops what the first touch reported, so the list below covers only the moves that follow.
    directions->seen.clear();
    Finger(0.75f); // toward the right edge
    Finger(0.75f); // still
    Finger(0.25f); // toward the left edge
    Lift();
    // A rising x is reported as LEFT and a falling x as RIGHT. The second 0.75 and the lift leave
    // the destination unchanged, and both give STOP.
    const std::vector<MovementDirection> expected = {MovementDirection::LEFT, MovementDirection::STOP,
                                                     MovementDirection::RIGHT, MovementDirection::STOP};
    EXPECT_EQ(directions->seen, expected);
    EXPECT_EQ(MovementScript::DirectionOf(1, 1), MovementDirection::STOP);
}

TEST_F(Steering, EachPhysicsStepCoversAShareOfTheRemainingDistance) {
    struct Case {
        float speed;
        Vec3 from, to, after;
    };
    // x and y cover the share while z reaches 0 at once: from (1, 2, 4) to (-1, 0, 0) at 0.2 gives
    // 1 - 0.4 = 0.6 and 2 - 0.4 = 1.6. A share of 1.5 acts as 1 and does not overshoot; -1 acts as
    // 0.
    const Case cases[] = {
        {0.2f, {0, 0, 0}, {3, 0, 0}, {0.6f, 0, 0}},
        {0.2f, {1, 2, 4}, {-1, 0, 0}, {0.6f, 1.6f, 0}},
        {1.5f, {0, 0, 0}, {3, 1, 0}, {3, 1, 0}},
        {-1.f, {1, 1, 1}, {3, 1, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        steer->moveSpeed = c.speed;
        drone->transform().SetLocalPosition(c.from);
        steer->newDestination = c.to;
        // Called directly, so exactly one step is measured and no frame can change the destination
        // in between.
        steer->FixedUpdate();
        const Vec3 p = drone->transform().localPosition();
        EXPECT_NEAR(glm::distance(p, c.after), 0, 1e-5f)
            << c.speed << " -> " << p.x << "," << p.y << "," << p.z;
    }
    steer->CanMove = false;
    steer->FixedUpdate();
    EXPECT_EQ(drone->transform().localPosition(), cases[3].after) << "no steering without CanMove";
}

TEST_F(Steering, TheDroneRestsUntilPlayThenEasesToTheCentreBeforeATouch) {
    EXPECT_EQ(steer->newDestination, Vec3(2, 1, 0.5f)) << "the start-up position";
    Frame(5);
    EXPECT_EQ(steer->newDestination, Vec3(2, 1, 0.5f)) << "paused: the destination stays";
    gc->StartTheGame(hud);
    // At a share of 0.2, forty physics steps leave 0.8 to the power of 40, about 0.0001 of the
    // distance, well within the tolerance.
    Frame(60);
    EXPECT_EQ(steer->newDestination, Vec3(0));
    EXPECT_NEAR(glm::length(drone->transform().localPosition()), 0, 1e-3f);
    EXPECT_EQ(steer->moveDirection, MovementDirection::STOP);
}

namespace {

// A lead target with its level and a waypoint root, but no drone. Each test calls Make() with its
// own route before using carrot, which is null until then.
struct LeadTarget : HudFixture {
    GameController* gc = GameController::Instance();
    LevelGenerator* level = world.CreateGameObject("Level")->AddComponent<LevelGenerator>();
    GameObject* waypoints = world.CreateGameObject("WayPoints");
    CustomCarrotMovement* carrot = nullptr;

    // Waypoints and duration are in place before the lead target is created, because its start-up
    // derives the route length and speed from them. The order of the points is the order of
    // travel.
    void Make(std::vector<Vec3> points, float duration) {
        for (const Vec3& p : points)
            world.CreateGameObject("WayPoint", &waypoints->transform())->transform().SetPosition(p);
        level->ThisLevelInfo.LevelDuration = duration;
        world.BeginDeferredHooks();
        carrot = world.CreateGameObject("Carrot")->AddComponent<CustomCarrotMovement>();
        carrot->LG = level;
        carrot->WaypointRoot = waypoints;
        world.EndDeferredHooks();
        Frame();
    }
    Vec3 At() const { return carrot->transform().position(); }
};

} // namespace

TEST_F(LeadTarget, CruisesTheChainInTheLevelsDuration) {
    Make({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, 10);
    EXPECT_FLOAT_EQ(carrot->LevelLength, 20);
    // 20 units in 10 s give a speed of 2; the maximum lies 120 above it.
    EXPECT_FLOAT_EQ(carrot->OriginalSpeed, 2);
    EXPECT_FLOAT_EQ(carrot->MaximumSpeed, 122);
    EXPECT_FLOAT_EQ(gc->LevelLengthInSeconds, 10);
    EXPECT_TRUE(log.Contains("Original Speed - 2 and MaximumSpeed - 122"));

    Frame(30);
    EXPECT_EQ(At(), Vec3(0)) << "still before play";
    gc->StartTheGame(hud);
    // The first step runs to the waypoint it stands on, so it arrives a frame late.
    Frame(301); // 5 s
    EXPECT_NEAR(At().z, 10, 1e-3f);
    EXPECT_EQ(carrot->Wp_Index, 2) << "the first waypoint passed";
    // Progress is the travelled distance over the route's length and counts the first frame too:
    // 301 * 2 / 60 / 20 is about 0.502.
    EXPECT_NEAR(hud->progressBar->value(), 301 * 2.f / 60.f / 20.f, 1e-3f);
    // 631 frames in play add up to about 21 units of travel on a route of 20, so the position must
    // stop at the last waypoint while the distance goes on.
    Frame(330);
    EXPECT_NEAR(At().z, 20, 1e-4f) << "the last waypoint holds it";
    EXPECT_EQ(carrot->Wp_Index, 2);
    EXPECT_GT(carrot->TravelledDistance, 20) << "every whole step counts";
}

TEST_F(LeadTarget, AKillDashesToTheMaximumAndDecaysBackIn15Frames) {
    // A speed of 2 again, on a chain long enough that the dash does not reach its end.
    Make({{0, 0, 0}, {0, 0, 1000}}, 500);
    gc->StartTheGame(hud);
    carrot->IncreaseSpeed();
    carrot->IncreaseSpeed();
    EXPECT_FLOAT_EQ(carrot->Speed, 122) << "two kills stop at the maximum";
    Frame();
    // The excess of 120 fades in 15 equal parts of 8, and the speed drops before the frame's move:
    // 122 becomes 114, then 10 after 13 more frames, then 2.
    EXPECT_FLOAT_EQ(carrot->Speed, 114);
    Frame(13);
    EXPECT_FLOAT_EQ(carrot->Speed, 10);
    Frame();
    EXPECT_FLOAT_EQ(carrot->Speed, 2);
    // 114 + 106 + ... + 2 over 60 frames a second.
    EXPECT_NEAR(carrot->TravelledDistance, 870.f / 60.f, 1e-3f);
    EXPECT_NEAR(At().z, (870.f - 114.f) / 60.f, 1e-3f) << "the first step went to the start waypoint";
}

TEST_F(LeadTarget, StandsStillAfterTheFinishLine) {
    Make({{0, 0, 0}, {0, 0, 20}}, 10);
    gc->StartTheGame(hud);
    Frame(30);
    const Vec3 at = At();
    const float progress = hud->progressBar->value();
    // Only the phase changes and the game is still in play, so the phase alone must stop both the
    // movement and the progress bar.
    gc->_GamePhase = GamePhase::END_GAME;
    Frame(30);
    EXPECT_EQ(At(), at);
    EXPECT_EQ(hud->progressBar->value(), progress);
}

TEST_F(LeadTarget, WithoutWaypointsItHasNoTargetAndStays) {
    Make({}, 10);
    gc->StartTheGame(hud);
    Frame(10);
    EXPECT_EQ(At(), Vec3(0));
    // A route without length gives a cruising speed of 0.
    EXPECT_EQ(carrot->OriginalSpeed, 0);
}

TEST_F(LeadTarget, OneWaypointHasNoLengthSoOnlyKillsMoveIt) {
    Make({{0, 0, 5}}, 10);
    gc->StartTheGame(hud);
    EXPECT_EQ(carrot->OriginalSpeed, 0);
    Frame(10);
    EXPECT_EQ(At(), Vec3(0));
    // The dash is added on top of the cruising speed of 0, so the target now moves toward its
    // single waypoint at z = 5.
    carrot->IncreaseSpeed();
    Frame();
    EXPECT_GT(At().z, 0);
}
