/*
 * Tests a random generator whose state is shared by its static calls: InitState sets it and the
 * draws move it on. The tests seed before they draw, so their results repeat from run to run and
 * the statistical checks can use fixed tolerances without failing by chance.
 */
#include "platform/services/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <set>

namespace sawfly {
namespace {

// Mixes the kinds of draw on one state, so a call that used up a different share of it the second
// time would shift the values after it. Each pass adds 8 floats, 400 in all.
std::vector<float> MixedSequence(std::uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-1.f, 1.f));
        out.push_back(Random::value());
        Vec3 s = Random::insideUnitSphere();
        out.insert(out.end(), {s.x, s.y, s.z});
        Vec2 c = Random::insideUnitCircle();
        out.insert(out.end(), {c.x, c.y});
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    EXPECT_EQ(MixedSequence(7), MixedSequence(7));
    EXPECT_NE(MixedSequence(7), MixedSequence(8));
}

TEST(Random, IntRangeExcludesMaxAndReturnsMinForEmptyRanges) {
    Random::InitState(1);
    struct Case {
        int min, max;
    };
    // The last row is wider than an int can hold, and its neighbours touch the limits, so a width
    // or sum worked out in int would overflow.
    const Case cases[] = {
        {0, 3}, {-3, -1}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 2}, {INT_MIN, INT_MAX}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_TRUE(v >= c.min && v < c.max) << v << " from [" << c.min << ", " << c.max << ")";
            seen.insert(v);
        }
        // The width is taken in 64 bits for the same reason. Only small ranges must show all their
        // values: {-3, -1} has two, -3 and -2.
        if (std::int64_t(c.max) - c.min <= 3) {
            EXPECT_EQ(seen.size(), size_t(c.max - c.min)) << c.min;
        }
    }
    for (auto [min, max] : {std::pair{5, 5}, {5, 2}, {INT_MAX, INT_MIN}})
        EXPECT_EQ(Random::Range(min, max), min);
}

TEST(Random, IntRangeIsEven) {
    Random::InitState(3);
    std::array<int, 3> counts{};
    for (int i = 0; i < 30000; ++i)
        ++counts[static_cast<size_t>(Random::Range(0, 3))];
    // The spread of each count is about 82 (the root of 30000 * 1/3 * 2/3), so 400 is nearly five
    // times that.
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 400);
}

// Both ends of a real range come up; with seed 35 each does within the first six million draws.
TEST(Random, RealRangesIncludeBothEnds) {
    constexpr int kDraws = 6'000'000;
    Random::InitState(35);
    // Both start outside the range on the far side, so the first draw replaces them.
    float lo = 2, hi = -1;
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 0.f);
    EXPECT_EQ(hi, 1.f);

    Random::InitState(35);
    lo = 100, hi = -100;
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::Range(-2.5f, 7.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Compared exactly: scaling to the range must not round an end a little short or past it.
    EXPECT_EQ(lo, -2.5f);
    EXPECT_EQ(hi, 7.f);

    EXPECT_EQ(Random::Range(4.f, 4.f), 4.f);
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::Range(3.f, -1.f); // reversed ends still bound the result
        ASSERT_TRUE(v >= -1.f && v <= 3.f) << v;
    }
}

TEST(Random, UnitShapesAreFilledEvenly) {
    Random::InitState(11);
    constexpr int n = 20000;
    double sphereR2 = 0, circleR2 = 0;
    Vec3 sphereMean(0), surfaceMean(0);
    for (int i = 0; i < n; ++i) {
        Vec3 s = Random::insideUnitSphere();
        ASSERT_LE(glm::dot(s, s), 1.f);
        sphereR2 += glm::dot(s, s);
        sphereMean += s;
        Vec3 o = Random::onUnitSphere();
        ASSERT_NEAR(glm::length(o), 1.f, 1e-5f);
        surfaceMean += o;
        Vec2 c = Random::insideUnitCircle();
        ASSERT_LE(glm::dot(c, c), 1.f);
        circleR2 += glm::dot(c, c);
    }
    // Uniform over the volume the mean squared radius is 3/5, over the disc 1/2.
    EXPECT_NEAR(sphereR2 / n, 0.6, 0.01);
    // A random direction times an even radius would crowd the centre and give 1/3 for both shapes.
    EXPECT_NEAR(circleR2 / n, 0.5, 0.01);
    // A mean near zero shows that no direction is favoured.
    EXPECT_LT(glm::length(sphereMean / float(n)), 0.02f);
    EXPECT_LT(glm::length(surfaceMean / float(n)), 0.03f);
}

} // namespace
} // namespace sawfly
