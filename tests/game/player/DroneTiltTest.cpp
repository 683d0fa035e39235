/*
 * Checks how the drone's visual rolls when it is steered or hit, and how its tilts share one
 * animation slot. Requests arrive through tilt itself, through the player's MovementAnimation or
 * through a hit; frames then run the routine and Roll() reads the result in degrees. An unforced
 * request leaves a taken slot alone, while a forced one replaces the running routine. An assigned
 * death animation takes the place of the shake and delays the end of the game.
 */
#include "PlayerFixture.h"

#include "platform/render/AnimationClip.h"

#include <set>

using namespace sawfly;
using sawfly::testing::PlayerFixture;

using DroneTiltTest = PlayerFixture;

TEST_F(DroneTiltTest, AShakeRollsUpThenDownThenLevel) {
    tilt->Tilt(TiltType::SHAKE, true);
    Frame(6); // 0.1 s
    EXPECT_NEAR(Roll(), 15, 3);
    EXPECT_FALSE(tilt->SlotTaken()) << "the first half frees the slot";
    Frame(6); // 0.2 s
    EXPECT_NEAR(Roll(), -15, 3);
    // 6 + 6 + 14 = 26 frames, about 0.43 s, so the 0.4 s shake has just ended.
    Frame(14); // past 0.4 s
    EXPECT_NEAR(Roll(), 0, 0.5f);
}

TEST_F(DroneTiltTest, AForcedShakeWinsOverARunningTilt) {
    tilt->Tilt(TiltType::TILT_LEFT, false);
    // The handle identifies the routine in the slot, so comparing it later shows whether a request
    // replaced that routine.
    const RoutineHandle first = tilt->DroneAnimation;
    Frame(3);
    tilt->Tilt(TiltType::TILE_RIGHT, false);
    EXPECT_EQ(tilt->DroneAnimation, first) << "an unforced request waits for the slot";
    tilt->Tilt(TiltType::SHAKE, true);
    EXPECT_NE(tilt->DroneAnimation, first);
    Frame(3);
    tilt->Tilt(TiltType::SHAKE, true); // a second hit 0.05 s later starts over
    Frame(30);
    EXPECT_NEAR(Roll(), 0, 0.5f);
}

TEST_F(DroneTiltTest, SteeringDirectionsRollTheDroneOneRoutineAtATime) {
    struct Case {
        MovementDirection direction;
        float roll;
    };
    const Case cases[] = {
        {MovementDirection::RIGHT, 15}, {MovementDirection::LEFT, -15}, {MovementDirection::STOP, 0}};
    for (const Case& c : cases) {
        // The same routine is seen on many frames, and the set keeps its id once. 60 frames are 1
        // s, so routines of 0.2 s give about five ids.
        std::set<std::uint64_t> routines;
        for (int frame = 0; frame < 60; ++frame) {
            ps->MovementAnimation(c.direction);
            if (tilt->SlotTaken())
                routines.insert(tilt->DroneAnimation.id);
            Frame();
        }
        EXPECT_NEAR(Roll(), c.roll, 0.5f) << static_cast<int>(c.direction);
        EXPECT_GE(routines.size(), 4u) << "a new routine about every 0.2 s";
        EXPECT_LE(routines.size(), 6u);
    }
}

TEST_F(DroneTiltTest, UnknownRequestsAndASwitchedOffBodyStartNothing) {
    tilt->Tilt(static_cast<TiltType>(4), false);
    EXPECT_FALSE(tilt->SlotTaken());
    ps->MovementAnimation(static_cast<MovementDirection>(7));
    EXPECT_FALSE(tilt->SlotTaken());
    drone->SetActive(false);
    tilt->Tilt(TiltType::TILT_LEFT, false);
    EXPECT_FALSE(tilt->SlotTaken());
}

TEST_F(DroneTiltTest, TheLastPropellerEndsTheGameWithoutAShake) {
    Play();
    ps->Lives = 1;
    ps->AttemptAKill();
    EXPECT_EQ(State(), GameState::GAMEOVER);
    EXPECT_FALSE(PropellerShown(0));
    EXPECT_FALSE(tilt->SlotTaken());
}

TEST_F(DroneTiltTest, AnAssignedDeathAnimationReplacesTheShakeAndEndsTheGameWhenDone) {
    auto* anim = drone->AddComponent<Animation>();
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 0.5f;
    clip->loop = false;
    anim->SetClip(clip);
    body->SetDeathAnimationToPlay(anim);
    Play();
    ps->AttemptAKill();
    EXPECT_FALSE(tilt->SlotTaken());
    EXPECT_TRUE(anim->isPlaying());
    ps->Lives = 1;
    ps->AttemptAKill();
    EXPECT_EQ(State(), GameState::PLAYING) << "the game ends when the animation does";
    // 40 frames are about 0.67 s, past the clip's 0.5 s.
    Frame(40);
    EXPECT_EQ(State(), GameState::GAMEOVER);
}

TEST_F(DroneTiltTest, SwitchingTheBodyOffMidTiltLeavesTheSlotFree) {
    tilt->Tilt(TiltType::TILE_RIGHT, false);
    Frame(3);
    drone->SetActive(false);
    drone->SetActive(true);
    Frame(30);
    // Unforced on purpose: a slot still held by the cut-off routine would refuse it.
    tilt->Tilt(TiltType::TILT_LEFT, false);
    EXPECT_TRUE(tilt->SlotTaken());
    Frame(30);
    EXPECT_NEAR(Roll(), 15, 0.5f) << "steering tilts it again";
}
