/*
 * Checks an HSV to RGBA conversion against colours worked out by hand and against its own output
 * at equivalent hues. Hue is a fraction of a full turn, so the sector edges lie at multiples of
 * one sixth. Results go through one helper, which allows a small error in the colour channels but
 * none in alpha.
 */
#include "platform/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sawfly {
namespace {

void ExpectColor(const Color& got, float r, float g, float b, float h) {
    EXPECT_NEAR(got.r, r, 1e-5f) << "hue " << h;
    EXPECT_NEAR(got.g, g, 1e-5f) << "hue " << h;
    EXPECT_NEAR(got.b, b, 1e-5f) << "hue " << h;
    EXPECT_EQ(got.a, 1.f) << "hue " << h;
}

TEST(ColorFromHsvTest, EachSectorAndItsEdges) {
    struct Case {
        float h, r, g, b;
    };
    // At 1/12, halfway through the first sector, green has risen to 0.5. The last hue is the
    // largest float below 1 and must come back to red.
    const Case cases[] = {
        {0.f, 1, 0, 0},     {1.f / 12, 1, 0.5f, 0},  {1.f / 6, 1, 1, 0},
        {2.f / 6, 0, 1, 0}, {3.f / 6, 0, 1, 1},      {4.f / 6, 0, 0, 1},
        {5.f / 6, 1, 0, 1}, {11.f / 12, 1, 0, 0.5f}, {std::nextafter(1.f, 0.f), 1, 0, 0},
    };
    for (const Case& c : cases)
        ExpectColor(math::ColorFromHSV(c.h, 1, 1), c.r, c.g, c.b, c.h);
}

TEST(ColorFromHsvTest, HueWrapsAroundTheCircle) {
    for (float h : {0.f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f}) {
        const Color base = math::ColorFromHSV(h, 0.8f, 0.6f);
        for (float turn : {1.f, 2.f, -1.f, -3.f}) {
            const Color wrapped = math::ColorFromHSV(h + turn, 0.8f, 0.6f);
            ExpectColor(wrapped, base.r, base.g, base.b, h + turn);
        }
    }
    // Just below zero is just below a whole turn: red, not the start of another sector.
    ExpectColor(math::ColorFromHSV(-1e-9f, 1, 1), 1, 0, 0, -1e-9f);
}

TEST(ColorFromHsvTest, SaturationAndValueScaleTheColour) {
    ExpectColor(math::ColorFromHSV(0.3f, 0, 0.4f), 0.4f, 0.4f, 0.4f, 0.3f);
    ExpectColor(math::ColorFromHSV(0.3f, 1, 0), 0, 0, 0, 0.3f);
    // Full red at saturation 0.5 and value 0.8 leaves green and blue at 0.8 * (1 - 0.5) = 0.4.
    ExpectColor(math::ColorFromHSV(0.f, 0.5f, 0.8f), 0.8f, 0.4f, 0.4f, 0.f);
}

} // namespace
} // namespace sawfly
