/*
 * Tests tweens that move, turn, scale and bounce transforms, by stepping the fixture's world and
 * reading the transform back. Sixty frames make one second, so 30 frames into a one-second tween
 * is half way. Tests that read a value on the way mostly set a linear ease, because the default
 * OutQuad would already be at 0.75 there.
 */
#include "TweenFixture.h"

using namespace sawfly;
using sawfly::testing::ExpectNear;

namespace {
struct TransformTweens : sawfly::testing::TweenTest {};
} // namespace

TEST_F(TransformTweens, RotateTakesTheShortestWay) {
    struct Case {
        Vec3 from, to;
        Vec3 halfway; // Euler angles half way, linear ease
    } cases[] = {
        {{0, 0, 0}, {0, 270, 0}, {0, 315, 0}}, // -90, not +270
        {{0, 350, 0}, {0, 10, 0}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 15}, {0, 0, 7.5f}},
        {{0, 0, 20}, {0, 0, -20}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Transform& t = Make();
        t.SetLocalEulerAngles(c.from);
        Tweens::LocalRotate(t, c.to, 1).SetEase(Ease::Linear);
        Frames(30);
        Quat want = math::FromEuler(c.halfway);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
        // Comparing Euler angles would fail where two sets of angles mean one rotation.
        EXPECT_NEAR(std::fabs(glm::dot(t.localRotation(), want)), 1, 1e-5f) << c.to.y << "," << c.to.z;
        // The tween is only half done; its target goes before the next case makes a new one.
        world.DestroyImmediate(&t.gameObject());
    }
}

TEST_F(TransformTweens, WorldRotateAndMoveUnderARotatedParent) {
    GameObject* parent = world.CreateGameObject("p");
    parent->transform().SetPosition({0, 0, 10});
    parent->transform().SetEulerAngles({0, 90, 0});
    // Under a parent that is moved and turned, local and world values differ, so writing the
    // targets as local values would miss them.
    GameObject* child = world.CreateGameObject("c", &parent->transform());
    Transform& t = child->transform();
    Tweens::Move(t, {1, 2, 3}, 0.5f);
    Tweens::Rotate(t, {15, 0, 0}, 0.5f);
    // Exactly the 0.5 s of both tweens, so the ease does not matter: the curves end at 1.
    Frames(30);
    ExpectNear(t.position(), {1, 2, 3});
    EXPECT_NEAR(std::fabs(glm::dot(t.rotation(), math::FromEuler({15, 0, 0}))), 1, 1e-5f);
}

TEST_F(TransformTweens, OneAxisMovesLeaveTheOtherAxesToOtherTweens) {
    Transform& t = Make();
    // Two tweens share one position. If either wrote all three axes, it would undo the other's
    // progress.
    Tweens::LocalMoveX(t, 6, 1).SetEase(Ease::Linear);
    Tweens::LocalMoveY(t, 2, 0.5f).SetEase(Ease::Linear);
    Frames(30);
    ExpectNear(t.localPosition(), {3, 2, 0});
    Frames(30);
    ExpectNear(t.localPosition(), {6, 2, 0});
}

TEST_F(TransformTweens, JumpArcsAboveTheLine) {
    // Height above the line is 2 * 4f(1 - f), with f the progress within one hop: 1.5 at f = 1/4.
    // With two hops, frame 15 is a quarter of the way but half of the first hop, so the height is
    // 2.
    struct Case {
        int jumps;
        int frame;
        Vec3 expected;
    } cases[] = {
        {1, 30, {2, 2, 0}},    // top of the only hop, half way along
        {1, 15, {1, 1.5f, 0}}, // 4 f (1 - f) at f = 1/4
        {2, 15, {1, 2, 0}},    // top of the first of two hops
        {2, 30, {2, 0, 0}},    // between the hops
    };
    for (const Case& c : cases) {
        Transform& t = Make();
        Tweens::LocalJump(t, {4, 0, 0}, 2, c.jumps, 1).SetEase(Ease::Linear);
        Frames(c.frame);
        ExpectNear(t.localPosition(), c.expected, 1e-3f);
        world.DestroyImmediate(&t.gameObject());
    }
}

TEST_F(TransformTweens, UniformScaleAndElasticOvershoot) {
    Transform& t = Make();
    Tweens::Scale(t, 2.f, 1).SetEase(Ease::OutElastic);
    float peak = 0;
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        peak = std::max(peak, t.localScale().x);
        ASSERT_EQ(t.localScale().x, t.localScale().z);
    }
    // The curve must go past the target on the way, yet settle on exactly 2.
    EXPECT_GT(peak, 2.f);
    EXPECT_EQ(t.localScale(), Vec3(2));
}

TEST_F(TransformTweens, TweensAdvanceByTheFrameTime) {
    Transform& t = Make();
    Tweens::LocalMoveX(t, 1, 1).SetEase(Ease::Linear);
    world.Step(0.25f);
    world.Step(0.5f);
    EXPECT_NEAR(t.localPosition().x, 0.75f, 1e-6f);
    // This step would reach 1.75 s on a one-second tween; the value stops at the target.
    world.Step(1);
    EXPECT_EQ(t.localPosition().x, 1);
}
