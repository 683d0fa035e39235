/*
 * Runs the path generator of one enemy against waypoint chains of known shape and compares the
 * result with those waypoints. Each test lays out a chain, sets the switches on the generator,
 * generates, then reads the positions in WayPoints and the point objects in the enemy's own
 * container, which must agree. Strict paths are compared exactly; scattered ones are sampled over
 * many runs and held to bounds. Generation adds to what is already there, so repeated runs clear
 * the path first.
 */
#include "game/actors/ActorsFixture.h"
#include "game/level/GizmoDrawerScript.h"
#include "platform/loading/Instantiate.h"
#include "platform/render/LineRenderer.h"
#include "platform/services/Random.h"

#include <algorithm>
#include <cmath>

using namespace sawfly;

namespace {

struct Paths : sawfly::testing::ActorsFixture {
    PathGeneration* path = nullptr;

    Paths() {
        // A fixed seed gives the sampled tests the same draws on each run, so the extremes they
        // look for do not vary.
        Random::InitState(7);
        path = Enemy()->GetComponent<PathGeneration>();
        path->GlobalWaypointsContainer = &chain->transform();
        path->RandomColorForGizmos = false;
    }
    Transform& Points() const { return *path->MyLocalWayPointsContainer; }

    // `n` waypoints from the origin along `dir`, every 5 units, at height 2.
    void Straight(int n, Vec3 dir) {
        // With dir along Z, k = 3 gives (0, 2, 15). The height of 2 lets a test tell a kept
        // waypoint from a scattered point, which lands at 0.
        std::vector<Vec3> pts;
        for (int k = 0; k < n; ++k)
            pts.push_back(dir * (5.f * static_cast<float>(k)) + Vec3(0, 2, 0));
        Chain(pts);
    }
    void Regenerate() {
        // Without the clear, the new points would be appended to the previous run's.
        path->ClearWaypoints();
        path->GeneratePathBasedOnWorldWaypoints();
    }
};

} // namespace

TEST_F(Paths, AStrictPathTakesTheWaypointsAfterTheSkippedOnesExactlyAndIsReadBackFromItsPoints) {
    std::vector<Vec3> world20;
    // The waypoints differ on all three axes, for example k = 7 gives (1, 3.5, 35), so a shifted
    // or swapped index cannot pass the exact comparison.
    for (int k = 0; k < 20; ++k)
        world20.push_back(
            Vec3(static_cast<float>(k % 3), 0.5f * static_cast<float>(k), 5.f * static_cast<float>(k)));
    Chain(world20);
    path->STRICTLY_DEFINED_PATH = true;
    path->SkipFirstSeveralWaypoints = 6;
    path->RandomColorForGizmos = true;
    path->GeneratePathBasedOnWorldWaypoints();

    // 20 waypoints less the 6 skipped leave indices 6 to 19.
    ASSERT_EQ(path->WayPoints.size(), 14u);
    EXPECT_TRUE(std::equal(path->WayPoints.begin(), path->WayPoints.end(), world20.begin() + 6));
    EXPECT_EQ(path->WaypointGizmoColor.a, 255) << "a random marker colour is opaque";
    ASSERT_EQ(Points().childCount(), 14);
    ASSERT_EQ(path->MyWayPointsTransforms.size(), 14u);
    // The list of transforms and the children of the container must hold the same objects in the
    // same order, since the path is read back from those objects.
    for (int i = 0; i < 14; ++i) {
        Transform* p = Points().GetChild(i);
        EXPECT_EQ(path->MyWayPointsTransforms[static_cast<size_t>(i)].Get(), p);
        EXPECT_EQ(p->position(), world20[static_cast<size_t>(6 + i)]);
        auto* marker = p->gameObject().GetComponent<GizmoDrawerScript>();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->GizmoColor, path->WaypointGizmoColor);
    }
    // Counted before the copy is made, because the copy brings point objects of its own into the
    // same world.
    EXPECT_EQ(GizmoDrawerScript::CollectGizmos(world).size(), 14u);

    // Stored with the scene: a copy of the enemy reads its path back from the point objects.
    GameObject* copy = Instantiate(path->gameObject());
    auto* readBack = copy->GetComponent<PathGeneration>();
    EXPECT_EQ(readBack->WayPoints, path->WayPoints);
    // The copy needs its own container; with a shared one, clearing one enemy's path would remove
    // the other's points.
    EXPECT_NE(readBack->MyLocalWayPointsContainer.Get(), &Points());

    // The authoring view's line runs through the path in its colour.
    LineRenderer* line = path->ShowPathLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->positions(), path->WayPoints);
    EXPECT_EQ(line->startColor, path->WaypointGizmoColor.ToColor());
    EXPECT_EQ(path->ShowPathLine(), line) << "one line per enemy";
    path->HidePathLine();
    EXPECT_EQ(path->transform().Find("PathLine"), nullptr);
}

TEST_F(Paths, AFirstIndexAtOrBeyondTheStopGivesAnEmptyPath) {
    // The indices run from 0 to 4, so a first index of 5 equals the stop and no waypoint is taken.
    Straight(5, Vec3(0, 0, 1));
    path->SkipFirstSeveralWaypoints = 5;
    path->GeneratePathBasedOnWorldWaypoints();
    EXPECT_TRUE(path->WayPoints.empty());
    EXPECT_EQ(Points().childCount(), 0);
}

TEST_F(Paths, ARandomStopEndsThePathInTheSecondHalfOfTheChain) {
    Straight(20, Vec3(0, 0, 1));
    // A strict path has one point per used waypoint and nothing is skipped here, so its length
    // equals the stop index.
    path->STRICTLY_DEFINED_PATH = true;
    path->RandomStopPoint = true;
    // Both start values lie outside the possible lengths, so the first run replaces them.
    size_t shortest = 100, longest = 0;
    // There are ten possible stops, 10 to 19. If they are equally likely, 300 runs miss a given
    // one with a chance of 0.9^300, about 2e-14.
    for (int i = 0; i < 300; ++i) {
        Regenerate();
        shortest = std::min(shortest, path->WayPoints.size());
        longest = std::max(longest, path->WayPoints.size());
    }
    EXPECT_EQ(shortest, 10u) << "stop index 10: last used waypoint 9";
    EXPECT_EQ(longest, 19u) << "stop index 19: last used waypoint 18";
}

TEST_F(Paths, GeneratingTwiceWithoutClearingDoublesThePathAndClearingRemovesEveryPoint) {
    Straight(6, Vec3(0, 0, 1));
    path->STRICTLY_DEFINED_PATH = true;
    path->GeneratePathBasedOnWorldWaypoints();
    path->GeneratePathBasedOnWorldWaypoints();
    ASSERT_EQ(path->WayPoints.size(), 12u);
    EXPECT_EQ(path->WayPoints[6], path->WayPoints[0]) << "the second set follows the first";
    EXPECT_EQ(Points().childCount(), 12);
    // Clearing has to empty the positions, the transform list and the child objects together, or
    // the three would no longer describe the same path.
    path->ClearWaypoints();
    EXPECT_TRUE(path->WayPoints.empty());
    EXPECT_TRUE(path->MyWayPointsTransforms.empty());
    EXPECT_EQ(Points().childCount(), 0);
}

// Each point moves across the direction of travel only, by up to the width times the
// direction's share on each axis, and lands at height 0.
TEST_F(Paths, ScatterRunsAcrossTheDirectionOfTravel) {
    struct Case {
        const char* name;
        Vec3 dir;
        float maxDx, maxDz;
    };
    const float w = 1.5f;
    // At 45 degrees each component of the direction is about 0.707, so the largest shift per axis
    // is 1.5 * 0.707, about 1.06.
    const float diag = w * std::sqrt(0.5f);
    // In the last case the normalized direction is about (0.0499, 0, 0.99875). Its X share is
    // below 0.1 and gives no scatter along Z, while X may still move by 1.5 * 0.99875, about
    // 1.498.
    const Case cases[] = {
        {"along Z", Vec3(0, 0, 1), w, 0},
        {"along X", Vec3(1, 0, 0), 0, w},
        {"at 45 degrees", glm::normalize(Vec3(1, 0, 1)), diag, diag},
        {"sine below 0.1", glm::normalize(Vec3(0.05f, 0, 1)), w * 0.99875f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Waypoints of the previous case must go so that chain indices belong to this case. The
        // list is copied first because destroying a child changes the parent's own list.
        const std::vector<Transform*> old = chain->transform().children();
        for (Transform* t : old)
            world.DestroyImmediate(&t->gameObject());
        Straight(12, c.dir);
        path->WaypointDispersionFromCenterHardcoded = true;
        path->Movement_X_AxisBiasMinMax = -w; // its size counts
        path->SkipFirstSeveralWaypoints = 1;  // every point then has a predecessor
        float spreadX = 0, spreadZ = 0;
        for (int run = 0; run < 40; ++run) {
            Regenerate();
            ASSERT_EQ(path->WayPoints.size(), 11u);
            for (size_t i = 0; i < path->WayPoints.size(); ++i) {
                const Vec3 p = path->WayPoints[i];
                // One waypoint is skipped, so path point i comes from chain child i + 1.
                const Vec3 q = chain->transform().GetChild(static_cast<int>(i) + 1)->position();
                EXPECT_EQ(p.y, 0);
                EXPECT_LE(std::fabs(p.x - q.x), c.maxDx + 1e-4f);
                EXPECT_LE(std::fabs(p.z - q.z), c.maxDz + 1e-4f);
                spreadX = std::max(spreadX, std::fabs(p.x - q.x));
                spreadZ = std::max(spreadZ, std::fabs(p.z - q.z));
            }
        }
        EXPECT_FLOAT_EQ(path->Movement_X_AxisBiasMinMax, w);
        // Each case has 40 runs of 11 points, enough to expect a shift above 80 percent of the
        // bound. An axis without scatter must show exactly 0, which is stricter than the tolerance
        // used per point.
        for (auto [spread, bound] : {std::pair{spreadX, c.maxDx}, std::pair{spreadZ, c.maxDz}}) {
            if (bound > 0)
                EXPECT_GT(spread, 0.8f * bound);
            else
                EXPECT_EQ(spread, 0) << "no scatter on that axis";
        }
    }
}

TEST_F(Paths, ScatteredPathsStayInsideTheTrack) {
    // The track as the main scene has it: borders at x = -4 and 4, its width measured from them.
    GameObject* left = world.CreateGameObject("LeftBorder");
    left->transform().SetPosition(Vec3(-4, 0, 0));
    GameObject* right = world.CreateGameObject("RightBorder");
    right->transform().SetPosition(Vec3(4, 0, 0));
    gv->LeftBorder = &left->transform();
    gv->RightBorder = &right->transform();
    // Equals the distance between the borders, 4 - (-4). The hardcoded switch stays unset here, so
    // generation replaces the scatter width with this value.
    gv->WorldWidthInUnits = 8;
    // Routes down the middle, along either side, and weaving across.
    std::vector<Vec3> route;
    const float xs[] = {0, 0, 0, 0, -2, -2, -2, -2, 2, 2, 2, 2, -2, -1, 1, 2, -2, -1, 1, 2};
    for (int k = 0; k < 20; ++k)
        route.push_back(Vec3(xs[k], 0, 3.f * static_cast<float>(k)));
    Chain(route);

    float lowest = 0, highest = 0;
    for (int run = 0; run < 50; ++run) {
        Regenerate();
        EXPECT_FLOAT_EQ(path->Movement_X_AxisBiasMinMax, 8) << "the scatter takes the track's width";
        for (const Vec3& p : path->WayPoints) {
            // A shift of up to 8 from a waypoint at x = 2 could reach 10, so these bounds hold
            // only if generation takes the borders into account.
            EXPECT_GE(p.x, -4);
            EXPECT_LE(p.x, 4);
            lowest = std::min(lowest, p.x);
            highest = std::max(highest, p.x);
        }
    }
    EXPECT_LT(lowest, -3.5f) << "figures still use the whole width";
    EXPECT_GT(highest, 3.5f);
}

TEST_F(Paths, StartUpRenewsTheLevelReferencesFromTheMovement) {
    Straight(3, Vec3(0, 0, 1));
    path->STRICTLY_DEFINED_PATH = true;
    path->GeneratePathBasedOnWorldWaypoints();
    // Emptied after generating, so the value checked below can come only from the start-up step
    // that the frame runs.
    path->GlobalWaypointsContainer = nullptr;
    Frame();
    EXPECT_EQ(path->LG.Get(), level);
    EXPECT_EQ(path->GlobalWaypointsContainer.Get(), &chain->transform());
    EXPECT_EQ(path->WayPoints.size(), 3u) << "start-up leaves the path alone";
}
