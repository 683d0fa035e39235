/*
 * Checks paths in two stages: first TweenPath alone, asked for the point at a fraction of its
 * length, then the tweens that carry a Transform along such a path. The tween tests make an
 * object, start a path of known length and step whole frames, so the expected position can be
 * worked out from the distance covered. The fraction counts distance and not waypoints, and a path
 * tween adds the target's own position as the first point.
 */
#include "TweenFixture.h"

#include "platform/tween/TweenPath.h"

#include <algorithm>
#include <vector>

using namespace sawfly;
using sawfly::testing::ExpectNear;

namespace {
struct Paths : sawfly::testing::TweenTest {};
} // namespace

TEST(TweenPath, LinearPathIsWalkedByLength) {
    // Segments of length 1 and 9: a tenth of the fraction is the corner.
    TweenPath p({{0, 0, 0}, {1, 0, 0}, {1, 0, 9}}, PathType::Linear, 10, false);
    // At fraction 0.5 the walk covers 5 units: 1 uses up the first segment and 4 go into the
    // second, giving (1, 0, 4).
    EXPECT_FLOAT_EQ(p.length(), 10);
    struct Case {
        float fraction;
        Vec3 point;
    } cases[] = {{0, {0, 0, 0}}, {0.05f, {0.5f, 0, 0}}, {0.1f, {1, 0, 0}}, {0.5f, {1, 0, 4}}, {1, {1, 0, 9}}};
    for (const Case& c : cases)
        ExpectNear(p.PointAt(c.fraction), c.point);
}

TEST(TweenPath, CurvedPathPassesThroughItsPointsAndEndsExactly) {
    std::vector<Vec3> pts{{0, 0, 0}, {2, 1, 3}, {-1, 0, 6}, {0.3f, 2, 7.7f}};
    TweenPath p(pts, PathType::CatmullRom, 10, false);
    // The ends are compared exactly, since a tween that finishes on its path must land on the last
    // point without rounding error.
    EXPECT_EQ(p.PointAt(0), pts.front());
    EXPECT_EQ(p.PointAt(1), pts.back());
    // Each inner point lies on the curve.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        // Keeps the smallest distance from any of 2001 samples to the point. A sample need not hit
        // the point itself, hence the tolerance.
        float best = 1e9f;
        for (int k = 0; k <= 2000; ++k)
            best = std::min(best, glm::distance(p.PointAt(k / 2000.f), pts[i]));
        EXPECT_LT(best, 0.02f) << i;
    }
}

TEST(TweenPath, AWalkerGetsTheSamePointsInAnyOrderOfQueries) {
    // One path asked frame by frame, backwards, in jumps and twice the same; each answer
    // must be what a path asked once gives.
    const std::vector<Vec3> pts{{0, 0, 0}, {2, 1, 3}, {-1, 0, 6}, {0.3f, 2, 7.7f}, {4, 0, 9}};
    // This one object answers every query below, so anything it remembered from an earlier query
    // would show as a difference from the fresh path. The comparison is exact.
    TweenPath walker(pts, PathType::CatmullRom, 10, false);
    std::vector<float> fractions;
    for (int k = 0; k <= 300; ++k)
        fractions.push_back(k / 300.f);
    for (float f : {0.9f, 0.1f, 0.5f, 0.5f, 0.49f, 1.f, 0.f, 0.73f, 0.0001f, 0.9999f})
        fractions.push_back(f);
    for (float f : fractions)
        EXPECT_EQ(walker.PointAt(f), TweenPath(pts, PathType::CatmullRom, 10, false).PointAt(f)) << f;
}

TEST(TweenPath, ClosedPathReturnsToItsStart) {
    TweenPath p({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, PathType::Linear, 10, true);
    // The closing leg from (1, 0, 1) back to the origin adds sqrt(2) to the two legs of length 1.
    EXPECT_NEAR(p.length(), 2 + std::sqrt(2.f), 1e-5f);
    EXPECT_EQ(p.PointAt(1), Vec3(0));
}

TEST_F(Paths, PathTweenMovesAtConstantSpeedAlongTheLength) {
    struct Case {
        PathType type;
        float tolerance; // relative spread of the per-frame step
    } cases[] = {{PathType::Linear, 1e-3f}, {PathType::CatmullRom, 0.015f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Transform& t = Make();
        std::vector<Vec3> pts{{1, 0, 0}, {1, 0, 9}, {4, 0, 9}, {4, 3, 12}};
        // The object stands at the origin, so the legs are 1, 9, 3 and about 4.24 units long.
        // Progress by waypoint instead of by length would make the steps differ widely between
        // them.
        Tweens::Path(t, pts, 2, c.type, 10).SetEase(Ease::Linear);
        std::vector<float> steps;
        Vec3 prev = t.position();
        for (int f = 0; f < 120; ++f) {
            Frames(1);
            steps.push_back(glm::distance(prev, t.position()));
            prev = t.position();
        }
        EXPECT_EQ(t.position(), pts.back());
        auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
        float mean = 0;
        for (float s : steps)
            mean += s;
        mean /= static_cast<float>(steps.size());
        // Corners cut a step short of the path length, so compare the middle of each segment.
        std::sort(steps.begin(), steps.end());
        // With 120 steps these are the sorted entries 12 and 108, so the shortened corner steps at
        // the low end don't count.
        float p10 = steps[steps.size() / 10], p90 = steps[steps.size() * 9 / 10];
        EXPECT_LT((p90 - p10) / mean, c.tolerance);
        EXPECT_GT(*lo, 0.f);
        (void)hi;
        world.DestroyImmediate(&t.gameObject());
    }
}

TEST_F(Paths, LocalPathStartsFromTheTargetAndFacesAhead) {
    GameObject* parent = world.CreateGameObject("parent");
    // The parent's offset of 100 would show up in the results if local and world positions were
    // mixed.
    parent->transform().SetPosition({100, 0, 0});
    GameObject* nose = world.CreateGameObject("nose", &parent->transform());
    Transform& t = nose->transform();
    t.SetLocalPosition({0, 0, 3});
    Tweens::LocalPath(t, {{2, 0, 3}, {2, 0, 5}}, 1).SetEase(Ease::Linear).SetLookAt(0.01f);
    Frames(15); // a quarter of 4 units: on the first leg, along +X
    ExpectNear(t.localPosition(), {1, 0, 3});
    ExpectNear(t.localRotation() * Vec3(0, 0, 1), {1, 0, 0}, 1e-3f);
    // Frame 45 is three quarters of the way, or 3 units: 2 on the first leg and 1 on the second,
    // which runs along +Z.
    Frames(30);
    ExpectNear(t.localPosition(), {2, 0, 4});
    ExpectNear(t.localRotation() * Vec3(0, 0, 1), {0, 0, 1}, 1e-3f);
    Frames(15);
    // At the very end it keeps facing along the last segment.
    ExpectNear(t.localPosition(), {2, 0, 5});
    ExpectNear(t.localRotation() * Vec3(0, 0, 1), {0, 0, 1}, 1e-3f);
}

TEST_F(Paths, AxisLocksKeepHeightAndLevelFacing) {
    Transform& t = Make("enemy", {0, 0.5f, 0});
    // The waypoints have heights 3 and 0, but the position lock on Y must hold the starting 0.5.
    // The second lock keeps the look-at from tilting the object about X or Z.
    Tweens::Path(t, {{0, 3, 4}, {3, 0, 8}}, 1)
        .SetEase(Ease::Linear)
        .SetOptions(false, AxisLock::Y, AxisLock::X | AxisLock::Z)
        .SetLookAt(0.01f);
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        ASSERT_FLOAT_EQ(t.position().y, 0.5f) << f;
        Vec3 e = t.eulerAngles();
        // An angle just below zero may be reported as nearly 360, so the distance to the nearer of
        // 0 and 360 is checked.
        ASSERT_NEAR(std::min(e.x, 360 - e.x), 0, 1e-3f) << f;
        ASSERT_NEAR(std::min(e.z, 360 - e.z), 0, 1e-3f) << f;
    }
    EXPECT_FLOAT_EQ(t.position().x, 3);
    EXPECT_FLOAT_EQ(t.position().z, 8);
    // Facing the last leg's heading on the ground plane.
    Vec3 f = t.forward();
    // The last leg runs from (0, 4) to (3, 8) in x and z, which gives the heading (3, 0, 4).
    ExpectNear(f, glm::normalize(Vec3(3, 0, 4)), 1e-3f);
}

TEST_F(Paths, LoopingPathRestartsFromItsStart) {
    Transform& t = Make("saw", {0, 0, 3});
    int steps = 0;
    Tweens::LocalPath(t, {{1, 0, 3}, {1, 1, 3}}, 0.5f, PathType::CatmullRom)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart)
        .OnStepComplete([&] { ++steps; });
    Frames(30);
    EXPECT_EQ(steps, 1);
    // At the end of a restarting loop the object is already back at the start and not at (1, 1,
    // 3).
    ExpectNear(t.localPosition(), {0, 0, 3}, 1e-3f);
    Frames(15);
    // Half way round the second loop the object is near the middle point, where x is 1. The wide
    // tolerance allows for the curve.
    EXPECT_NEAR(t.localPosition().x, 1, 0.1f);
}

TEST_F(Paths, RelativePathPointsAreOffsetsFromTheStart) {
    Transform& t = Make("t", {5, 0, 0});
    // Both offsets count from the start and don't add up: the end is z = 2, not 1 + 2 = 3.
    Tweens::Path(t, {{0, 0, 1}, {0, 0, 2}}, 0.5f).SetRelative();
    Frames(30);
    EXPECT_EQ(t.position(), Vec3(5, 0, 2));
}
