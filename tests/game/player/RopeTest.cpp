/*
 * Checks a rope simulated as a chain of points, the line drawn along it and the saw carried at its
 * end. Make() builds and wires the rig, StartWithoutStep() lays the points out at rest, and most
 * tests then drive UpdateRopeSimulation() or a single constraint pass by hand. Point 0 follows the
 * anchor; the others fall with gravity and are pulled back to the section length. Crossing the
 * finish line switches the rope off and leaves the saw to its own controls.
 */
#include "game/player/RopeControl.h"
#include "game/player/SpecialSawControls.h"
#include "game/support/GameFixture.h"
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

using namespace sawfly;
using sawfly::testing::GameFixture;

namespace {

// The rig's anchor, the hanger carrying the rope and its line, the saw beside it, and a look
// target ahead.
struct Rope : GameFixture {
    GameObject* rig = world.CreateGameObject("Rig");
    Transform* anchor = &world.CreateGameObject("Anchor", &rig->transform())->transform();
    GameObject* hanger = world.CreateGameObject("Rope", &rig->transform());
    Transform* saw = &world.CreateGameObject("Saw", &rig->transform())->transform();
    Transform* ahead = &world.CreateGameObject("Ahead", &rig->transform())->transform();
    LineRenderer* line = nullptr;
    RopeControl* rope = nullptr;
    SpecialSawControls* controls = nullptr;

    // Sets the positions first and wires both components while hooks are held back, so start-up
    // sees a complete rig. The count is of points, so 10 points make nine sections.
    void Make(Vec3 anchorAt, int points = 10, float length = 0.5f) {
        anchor->SetPosition(anchorAt);
        ahead->SetPosition({0, 0, 100});
        world.BeginDeferredHooks();
        line = hanger->AddComponent<LineRenderer>();
        rope = hanger->AddComponent<RopeControl>();
        rope->whatTheRopeIsConnectedTo = anchor;
        rope->whatIsHangingFromTheRope = saw;
        rope->whatToLookAt = ahead;
        rope->ropeSegmentsCount = points;
        rope->ropeSectionLength = length;
        controls = saw->gameObject().AddComponent<SpecialSawControls>();
        controls->IAmHangingFrom = hanger;
        controls->whatToLookAt = ahead;
        world.EndDeferredHooks();
    }
    // Start-up and one frame without a physics step.
    void StartWithoutStep() { world.Step(0.01f); }
    const std::vector<RopeControl::RopeSection>& Points() const { return rope->allRopeSections; }
};

} // namespace

TEST_F(Rope, StartsAsAVerticalLineHangingFromTheAnchor) {
    Make({0, 5, 0});
    StartWithoutStep();
    ASSERT_EQ(Points().size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        // Ten points 0.5 apart reach from 5 down to 5 - 9 * 0.5 = 0.5. Multiples of 0.5 are exact
        // in floating point, so plain equality works.
        EXPECT_EQ(Points()[i].pos, Vec3(0, 5 - 0.5f * static_cast<float>(i), 0)) << i;
        // Equal old and new positions mean that the rope starts without speed.
        EXPECT_EQ(Points()[i].oldPos, Points()[i].pos);
    }
    ASSERT_EQ(line->positionCount(), 10);
    EXPECT_EQ(line->GetPosition(9), Vec3(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(line->startWidth, 0.2f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.2f);
    EXPECT_NEAR(glm::distance(saw->position(), Vec3(0, 0.5f, 0)), 0, 1e-6f);
    // The target is 100 ahead and only 0.5 lower than the saw, so the slight downward slope stays
    // within the tolerance.
    EXPECT_NEAR(glm::dot(saw->forward(), Vec3(0, 0, 1)), 1, 1e-3f) << "the saw faces its look target";
}

TEST_F(Rope, AStepFallsByGravityTimesTheStepThenTheConstraintsPullBack) {
    Make({0, 5, 0}, 2, 0.5f);
    StartWithoutStep();
    // A rope held out sideways: the free end falls 9.81 * dt, then is pulled back to its length.
    rope->allRopeSections[1] = RopeControl::RopeSection({0.5f, 5, 0});
    rope->UpdateRopeSimulation(0.02f);
    // The step enters once, not squared: 9.81 * 0.02 = 0.1962.
    const float fall = 9.81f * 0.02f;
    // The free end is now about 0.537 from the anchor. Scaling that back to 0.5 along the same
    // direction gives x of about 0.465 and y of about 4.817.
    const float stretched = std::sqrt(0.25f + fall * fall);
    EXPECT_NEAR(Points()[1].pos.x, 0.5f * 0.5f / stretched, 1e-5f);
    EXPECT_NEAR(Points()[1].pos.y, 5 - fall * 0.5f / stretched, 1e-5f);
    EXPECT_EQ(Points()[1].oldPos, Vec3(0.5f, 5, 0)) << "the old position is the one before the step";
    EXPECT_EQ(Points()[0].pos, Vec3(0, 5, 0));
}

TEST_F(Rope, AStraightRopeAtRestComesBackToItsRestPoints) {
    Make({0, 5, 0}, 4, 0.5f);
    StartWithoutStep();
    // Every free point first drops by 0.1962. One top-down pass would leave point 1 still 0.098
    // low, so ending within 0.001 depends on repeated passes.
    rope->UpdateRopeSimulation(0.02f);
    for (size_t i = 0; i < Points().size(); ++i)
        EXPECT_NEAR(Points()[i].pos.y, 5 - 0.5f * static_cast<float>(i), 1e-3f) << i;
}

TEST_F(Rope, OnePassMovesTheFirstFreePointFullyAndTheOthersHalf) {
    Make({0, 5, 0}, 3, 0.5f);
    StartWithoutStep();
    rope->allRopeSections[0].pos = {0, 5, 0};
    rope->allRopeSections[1].pos = {0, 4, 0}; // 1 apart: pulled up by 0.5
    rope->allRopeSections[2].pos = {0, 3.8f, 0};
    // Pairs are handled from the top. Point 1 goes from 4 to 4.5; it is then 0.7 from point 2, so
    // the excess of 0.2 is split and they end at 4.4 and 3.9. Another order would give other
    // values.
    rope->ImplementMaximumStretch();
    EXPECT_NEAR(Points()[1].pos.y, 4.4f, 1e-5f) << "the full correction, then half of the next pair's";
    EXPECT_NEAR(Points()[2].pos.y, 3.9f, 1e-5f);
    EXPECT_EQ(Points()[0].pos, Vec3(0, 5, 0)) << "the anchored point never moves";
}

TEST_F(Rope, MovingTheAnchorSidewaysMakesTheRopeTrailAndSwing) {
    Make({0, 5, 0});
    StartWithoutStep();
    for (int i = 0; i < 10; ++i) {
        // Ten moves of 0.2 bring the anchor to x = 2, with one simulation step after each.
        anchor->SetPosition({0.2f * static_cast<float>(i + 1), 5, 0});
        rope->UpdateRopeSimulation(0.02f);
    }
    EXPECT_NEAR(Points()[0].pos.x, 2, 1e-5f);
    EXPECT_LT(Points().back().pos.x, Points()[0].pos.x) << "the end trails behind";
    // Both bounds start at the end's current place, so they measure only the swing after the
    // anchor stops.
    float lowest = Points().back().pos.x, highest = lowest;
    for (int i = 0; i < 60; ++i) {
        rope->UpdateRopeSimulation(0.02f);
        lowest = std::min(lowest, Points().back().pos.x);
        highest = std::max(highest, Points().back().pos.x);
    }
    EXPECT_GT(highest - lowest, 0.2f) << "with the anchor still, the end swings on";
    EXPECT_GT(highest, 2) << "past the point under the anchor";
}

TEST_F(Rope, AfterTheFinishLineTheSawStandsAtItsParentsOriginFacingAhead) {
    Make({0, 5, 0});
    StartWithoutStep();
    // Moves the rig off the world origin, so that a local position of zero differs from a world
    // position of zero.
    rig->transform().SetPosition({3, 0, 7});
    controls->CrossedTheFinishLine();
    EXPECT_TRUE(controls->CrossTheFinishLine);
    EXPECT_FALSE(hanger->activeSelf());
    EXPECT_EQ(saw->localPosition(), Vec3(0));
    EXPECT_EQ(ahead->localPosition(), Vec3(0, 0, 3));
    // The saw stands at (3, 0, 7), so this target is 7 units along +x and the saw must turn a
    // quarter circle.
    ahead->SetPosition({10, 0, 7}); // the target moves to the saw's right
    Frame(5);
    EXPECT_EQ(saw->localPosition(), Vec3(0)) << "the rope no longer places it";
    EXPECT_NEAR(glm::dot(saw->forward(), Vec3(1, 0, 0)), 1, 1e-3f) << "it keeps facing the target";
}

TEST_F(Rope, ARopeWithoutPointsDoesNothing) {
    // The saw normally hangs at the last point. With a count of 0 there is no such point, so it
    // has to stay where it is put.
    Make({0, 5, 0}, 0);
    saw->SetPosition({1, 2, 3});
    Frame(5);
    EXPECT_TRUE(Points().empty());
    EXPECT_EQ(saw->position(), Vec3(1, 2, 3));
}
