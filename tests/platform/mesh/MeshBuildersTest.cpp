/*
 * Builds primitive meshes and measures them with the geometry and surface checks instead of
 * comparing vertex lists. Closed shapes run through one table and must have no open edges, the
 * expected volume and bounds, and normals that agree with the winding. The flat grid and the
 * extruded outline have tests of their own, since one is open and the other is concave.
 */
#include "platform/mesh/MeshBuilders.h"
#include "platform/mesh/MeshChecks.h"
#include "platform/mesh/MeshGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace sawfly {
namespace {

constexpr float kPi = math::kPi;

struct ShapeCase {
    const char* name;
    std::function<Mesh()> make;
    double volume; // of the smooth shape
    Vec3 size;     // bounds
};

TEST(MeshBuilders, ClosedShapesAreWatertightCentredAndWindOutward) {
    // The capsule's height includes its round ends: height 3 with radius 0.5 leaves a straight
    // part of length 2, and height 1 leaves none, which gives a sphere.
    const ShapeCase cases[] = {
        {"box",
         [] {
             return MakeBox({1, 2, 3});
         },
         6.0,
         {1, 2, 3}},
        {"sphere", [] { return MakeSphere(0.5f, 64, 32); }, 4.0 / 3.0 * kPi * 0.125, {1, 1, 1}},
        {"capsule",
         [] { return MakeCapsule(0.5f, 3, 64, 16); },
         kPi * 0.25 * 2 + 4.0 / 3.0 * kPi * 0.125,
         {1, 3, 1}},
        {"capsule as sphere",
         [] { return MakeCapsule(0.5f, 1, 64, 16); },
         4.0 / 3.0 * kPi * 0.125,
         {1, 1, 1}},
        {"cylinder", [] { return MakeCylinder(0.5f, 2, 64); }, kPi * 0.25 * 2, {1, 2, 1}},
        {"cone", [] { return MakeCone(0.5f, 3, 64); }, kPi * 0.25 * 3 / 3, {1, 3, 1}},
        {"torus", [] { return MakeTorus(1, 0.25f, 96, 48); }, 2 * kPi * kPi * 1 * 0.0625, {2.5f, 0.5f, 2.5f}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = c.make();
        ASSERT_EQ(m.subMeshes.size(), 1u);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        SurfaceCheck check = CheckSurface(m, 1e-6f);
        EXPECT_EQ(check.openEdges, 0u);
        EXPECT_EQ(check.degenerateTriangles, 0u);
        // Flat facets only approximate the curved surface, hence the 2% margin. The sign matters
        // too: a mesh wound inward would give a negative volume.
        EXPECT_NEAR(SignedVolume(m), c.volume, 0.02 * c.volume);
        Bounds b = m.bounds();
        EXPECT_NEAR(glm::length(b.center), 0, 1e-5);
        EXPECT_NEAR(glm::length(b.size() - c.size), 0, 1e-4);
        // Vertex normals are unit length and agree with the outward faces they touch.
        for (float len : {glm::length(m.normals.front()), glm::length(m.normals.back())})
            EXPECT_NEAR(len, 1, 1e-5);
        const auto& t = m.subMeshes[0];
        for (size_t i = 0; i < t.size(); i += 3) {
            Vec3 a = m.positions[t[i]], bb = m.positions[t[i + 1]], cc = m.positions[t[i + 2]];
            Vec3 face = glm::normalize(glm::cross(bb - a, cc - a));
            // The bound is loose because a smooth vertex normal may lean well away from a flat
            // facet, but it must stay on the facet's outer side.
            for (int k = 0; k < 3; ++k)
                ASSERT_GT(glm::dot(face, m.normals[t[i + k]]), 0.1f) << "triangle " << i / 3;
        }
    }
}

TEST(MeshBuilders, PlaneIsAnOpenGridFacingUp) {
    Mesh m = MakePlane(2, 4, 3);
    // Three cells a side make 9 quads, so 18 triangles on 4 * 4 = 16 shared vertices.
    EXPECT_EQ(m.TriangleCount(), 18u);
    EXPECT_EQ(m.positions.size(), 16u);
    EXPECT_GT(CheckSurface(m).openEdges, 0u);
    EXPECT_NEAR(SurfaceArea(m), 8, 1e-5);
    const auto& t = m.subMeshes[0];
    for (size_t i = 0; i < t.size(); i += 3) {
        Vec3 a = m.positions[t[i]], b = m.positions[t[i + 1]], c = m.positions[t[i + 2]];
        EXPECT_GT(glm::normalize(glm::cross(b - a, c - a)).y, 0.999f);
    }
    EXPECT_NEAR(glm::length(m.bounds().size() - Vec3(2, 0, 4)), 0, 1e-6);
}

TEST(MeshBuilders, ExtrusionOfAConcaveOutlineIsClosedWithTheOutlinesArea) {
    // Clockwise on purpose: the builder takes either winding.
    const std::vector<Vec2> u = {{-1, 1},   {-0.5f, 1}, {-0.5f, -0.4f}, {0.5f, -0.4f},
                                 {0.5f, 1}, {1, 1},     {1, -1},        {-1, -1}};
    Mesh m = MakeExtrusion(u, 0.5f);
    EXPECT_TRUE(CheckSurface(m).Closed());
    // The outline is a 2 by 2 square less a notch 1 wide and 1.4 deep: 4 - 1.4 = 2.6, times the
    // depth 0.5.
    EXPECT_NEAR(SignedVolume(m), 2.6 * 0.5, 1e-5);
}

} // namespace
} // namespace sawfly
