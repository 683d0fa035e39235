/*
 * Feeds made-up frame times to the governor and checks the render scale it answers with, so no
 * real rendering or clock is involved. Slow frames must lower the scale, steady ones raise it
 * again with a growing wait after a failed rise, and very long stalls or a fixed scale must leave
 * it alone.
 */
#include "platform/render/RenderScaleGovernor.h"

#include <gtest/gtest.h>

namespace sawfly {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Feeds `frames` frames of `seconds` each; returns the scale after them.
float Feed(RenderScaleGovernor& g, float seconds, int frames) {
    float s = g.scale();
    for (int i = 0; i < frames; ++i)
        s = g.Update(seconds);
    return s;
}

TEST(RenderScaleGovernor, SlowFramesStepDownToTheMinimumAndFastFramesKeepFullScale) {
    RenderScaleGovernor fast(60);
    EXPECT_EQ(Feed(fast, kFrame, 600), 1.f);

    RenderScaleGovernor slow(60);
    float first = Feed(slow, 2 * kFrame, 30);
    EXPECT_LT(first, 1.f) << "a step down within half a second";
    // Half a second of slow frames may cost one step at most.
    EXPECT_GE(first, 1.f - RenderScaleGovernor::kStep);
    EXPECT_EQ(Feed(slow, 2 * kFrame, 600), RenderScaleGovernor::kMinimum);
}

TEST(RenderScaleGovernor, RisesAgainWhenFramesHoldTheRateAndWaitsLongerAfterAFailedRise) {
    RenderScaleGovernor g(60);
    Feed(g, 2 * kFrame, 60);
    const float low = g.scale();
    ASSERT_LT(low, 1.f);
    EXPECT_EQ(Feed(g, kFrame, 60), low) << "no rise before it held for a while";
    EXPECT_EQ(Feed(g, kFrame, 60 * 10), 1.f);

    // A rise that does not hold steps back, and the next rise comes later than the first.
    RenderScaleGovernor h(60);
    Feed(h, 2 * kFrame, 60);
    int firstRise = 0;
    // Update runs in the loop condition, so the count is the number of frames before the scale
    // first changes.
    for (float s = h.scale(); h.Update(kFrame) == s;)
        ++firstRise;
    Feed(h, 2 * kFrame, 40); // the higher scale was too slow
    int secondRise = 0;
    // The limit ends the loop even if the scale never rises again.
    for (float s = h.scale(); h.Update(kFrame) == s && secondRise < 10000;)
        ++secondRise;
    EXPECT_GT(secondRise, firstRise);
}

TEST(RenderScaleGovernor, StallsAreIgnoredAndAFixedScaleNeverMoves) {
    RenderScaleGovernor g(60);
    EXPECT_EQ(Feed(g, 0.5f, 100), 1.f) << "a hidden window or a stall is not slow rendering";

    RenderScaleGovernor fixed;
    fixed.SetFixed(0.75f);
    EXPECT_FALSE(fixed.adaptive());
    EXPECT_EQ(Feed(fixed, 3 * kFrame, 300), 0.75f);
    // Fixed values are clamped too: 0.1 is raised to the minimum and 2 is cut to 1.
    fixed.SetFixed(0.1f);
    EXPECT_EQ(fixed.scale(), RenderScaleGovernor::kMinimum);
    fixed.SetFixed(2.f);
    EXPECT_EQ(fixed.scale(), 1.f);
}

} // namespace
} // namespace sawfly
