/*
 * Tests the easing curves as plain functions from progress to eased progress: their ends, known
 * values in between, the default curve for tweens and the optional overshoot.
 */
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sawfly;

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    // Relies on InOutBounce being the last value and on the values having no gaps; a curve added
    // after it would not be tested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_EQ(ease::Evaluate(e, 0), 0.f) << i;
        EXPECT_EQ(ease::Evaluate(e, 1), 1.f) << i;
        // Progress outside 0 to 1 is clamped, so a late frame cannot carry a curve past its end.
        EXPECT_EQ(ease::Evaluate(e, -0.5f), 0.f) << i;
        EXPECT_EQ(ease::Evaluate(e, 1.5f), 1.f) << i;
        // Continuous at both ends: no jump onto the clamped values.
        EXPECT_NEAR(ease::Evaluate(e, 1e-5f), 0.f, 1e-2f) << i;
        EXPECT_NEAR(ease::Evaluate(e, 1 - 1e-5f), 1.f, 1e-2f) << i;
    }
}

TEST(Ease, KnownValues) {
    // The values follow from the curve formulas. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and at
    // 0.75 it is 1 - 2 * 0.25^2 = 0.875. Elastic and back curves may leave the range from 0 to 1
    // on the way.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 1 - 0.03125f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 1.f / 3, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::OutBack, 0.5f, 1 - 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ease::Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Ease, ProjectDefaultIsOutQuad) {
    EXPECT_EQ(Tweens::defaultEase, Ease::OutQuad);
}

TEST(Ease, OvershootParameterChangesBackCurve) {
    // InBack dips below zero first, and a larger overshoot dips deeper: at 0.3 about -0.16 with 3
    // against -0.08 by default.
    EXPECT_LT(ease::Evaluate(Ease::InBack, 0.3f, 3.f), ease::Evaluate(Ease::InBack, 0.3f));
}
