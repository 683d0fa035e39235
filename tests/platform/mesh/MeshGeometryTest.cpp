#include "platform/mesh/MeshGeometry.h"
#include "platform/mesh/MeshBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sawfly {
namespace {

TEST(ConvexHullPoints, SmallMeshesGiveTheirDistinctCornersLargeOnesAFewExtremes) {
    // 24 box vertices share 8 corners.
    auto corners = ConvexHullPoints(MakeBox({2, 4, 6}), 64);
    ASSERT_EQ(corners.size(), 8u);
    for (auto& p : corners)
        EXPECT_EQ(glm::abs(p), Vec3(1, 2, 3));

    // A dense sphere is reduced to at most 64 of its own points, spread so that the hull reaches out
    // close to the sphere in every direction.
    const Mesh sphere = MakeSphere(1, 96, 48);
    auto points = ConvexHullPoints(sphere, 64);
    EXPECT_LE(points.size(), 64u);
    EXPECT_GE(points.size(), 48u);
    for (auto& p : points) {
        EXPECT_NE(std::find(sphere.positions.begin(), sphere.positions.end(), p), sphere.positions.end());
    }
    float worst = 1;
    for (int i = 0; i < 500; ++i) {
        float y = 1 - 2 * (i + 0.5f) / 500, r = std::sqrt(1 - y * y), a = 2.39996323f * i + 0.3f;
        Vec3 d(r * std::cos(a), y, r * std::sin(a));
        float support = -1;
        for (auto& p : points)
            support = std::max(support, glm::dot(p, d));
        worst = std::min(worst, support);
    }
    EXPECT_GT(worst, 0.93f);
}

} // namespace
} // namespace sawfly
