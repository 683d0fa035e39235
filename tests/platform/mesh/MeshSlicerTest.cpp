/*
 * Cuts meshes with planes and checks that the two halves are sound solids. Helpers at the top
 * build awkward sources, such as a U-shaped prism and nested shells, and measure polygons and caps
 * independently of the slicer. Most successful cuts go through one shared check, which compares
 * the halves with the source, the plane and each other. It relies on the cap being the last
 * sub-mesh of each half, after those of the source. The remaining tests cover planes that miss,
 * attribute interpolation, open meshes and the plane type itself.
 */
#include "platform/mesh/MeshSlicer.h"
#include "platform/mesh/MeshBuilders.h"
#include "platform/mesh/MeshChecks.h"
#include "platform/mesh/MeshGeometry.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace sawfly {
namespace {

// Appends `part` to `mesh`, turned inside out when `inward` (a cavity).
void Append(Mesh& mesh, const Mesh& part, bool inward) {
    // Must be read before the positions are appended: it is where the first vertex of the part
    // lands, and the part's indices are shifted by it.
    std::uint32_t base = std::uint32_t(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), part.positions.begin(), part.positions.end());
    for (auto n : part.normals)
        mesh.normals.push_back(inward ? -n : n);
    mesh.uvs.insert(mesh.uvs.end(), part.uvs.begin(), part.uvs.end());
    if (mesh.subMeshes.empty())
        mesh.subMeshes.emplace_back();
    const auto& t = part.subMeshes[0];
    for (size_t i = 0; i < t.size(); i += 3) {
        mesh.subMeshes[0].push_back(base + t[i]);
        // Swapping the last two corners reverses the winding, so {0, 1, 2} becomes {0, 2, 1}, in
        // step with the negated normals. Turning only one of them would make faces and normals
        // disagree.
        mesh.subMeshes[0].push_back(base + t[i + (inward ? 2 : 1)]);
        mesh.subMeshes[0].push_back(base + t[i + (inward ? 1 : 2)]);
    }
}

// A ball floating in the cavity of a hollow ball: its sections nest three deep.
Mesh NestedShells() {
    // The middle shell is inward, so its volume counts as negative. A plane through the centre
    // meets three circles: a ring between radii 1 and 0.7, and a separate disc of radius 0.4.
    Mesh m;
    Append(m, MakeSphere(1, 32, 16), false);
    Append(m, MakeSphere(0.7f, 32, 16), true);
    Append(m, MakeSphere(0.4f, 32, 16), false);
    return m;
}

const std::vector<Vec2>& UOutline() {
    // Counter-clockwise, with a notch from x = -0.5 to 0.5 that reaches down to y = -0.4. Expected
    // areas and plane offsets further down are derived from these numbers, so change them
    // together.
    static const std::vector<Vec2> u = {{-1, -1},      {1, -1},        {1, 1},     {0.5f, 1},
                                        {0.5f, -0.4f}, {-0.5f, -0.4f}, {-0.5f, 1}, {-1, 1}};
    return u;
}

// Shoelace formula: the cross products of neighbouring corners add up to twice the signed area.
// Taking the absolute value makes the winding irrelevant.
double PolygonArea(const std::vector<Vec2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i)
        a += double(p[i].x) * p[(i + 1) % p.size()].y - double(p[(i + 1) % p.size()].x) * p[i].y;
    return 0.5 * std::abs(a);
}

// Even-odd test: each edge crossed by a ray from the point towards positive x flips the answer.
// Comparing both ends with the same strict test skips horizontal edges, which also keeps the
// division below from dividing by zero.
bool InsidePolygon(const std::vector<Vec2>& poly, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

// Euler characteristic V - E + F of the cap sub-mesh, vertices welded: 1 per disc, 0 per annulus.
int CapEulerCharacteristic(const Mesh& m) {
    std::map<std::tuple<float, float, float>, int> ids;
    auto id = [&](std::uint32_t v) {
        auto p = m.positions[v];
        // A new position gets the current map size as its id, and a known one keeps its first id
        // because emplace does not overwrite. Welding is by exact coordinates, so vertices that
        // differ in the last bit count as two.
        return ids.emplace(std::make_tuple(p.x, p.y, p.z), int(ids.size())).first->second;
    };
    std::set<std::pair<int, int>> edges;
    const auto& cap = m.subMeshes.back();
    for (size_t t = 0; t < cap.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            int a = id(cap[t + e]), b = id(cap[t + (e + 1) % 3]);
            // The smaller id goes first, so an edge shared by two triangles, which walk it in
            // opposite directions, is stored once.
            edges.insert({std::min(a, b), std::max(a, b)});
        }
    // A lone triangle gives 3 - 3 + 1 = 1. A square split in two gives 4 - 5 + 2 = 1, so the
    // result does not depend on how the cap is triangulated.
    return int(ids.size()) - int(edges.size()) + int(cap.size() / 3);
}

// Everything a sound slice must satisfy, for both halves.
void ExpectSoundSlice(const Mesh& src, const Plane& plane, const SliceResult& r) {
    const double volume = SignedVolume(src);
    // Taken from the default options because the tests call SliceMesh without passing any. A test
    // that passes its own epsilon could not use this check as it stands.
    const float eps = SliceOptions{}.epsilon;
    double halfVolume[2];
    double capArea[2];
    int h = 0;
    for (const Mesh* m : {&r.positive, &r.negative}) {
        SCOPED_TRACE(h == 0 ? "positive half" : "negative half");
        // Multiplying a signed distance by this makes the half's own side positive, so the same
        // assertions serve both halves.
        const float side = h == 0 ? 1.f : -1.f;
        // The source's sub-meshes keep their places, even when a half received none of their
        // triangles, and the cap is added at the end.
        ASSERT_EQ(m->subMeshes.size(), src.subMeshes.size() + 1);
        ASSERT_EQ(m->normals.size(), m->positions.size());
        ASSERT_EQ(m->uvs.size(), m->positions.size());
        EXPECT_FALSE(m->subMeshes.back().empty()) << "no cap";
        SurfaceCheck check = CheckSurface(*m, 1e-6f);
        EXPECT_EQ(check.openEdges, 0u);
        EXPECT_EQ(check.degenerateTriangles, 0u);
        halfVolume[h] = SignedVolume(*m);
        EXPECT_GT(halfVolume[h], 0);
        for (auto& p : m->positions)
            ASSERT_GE(side * plane.SignedDistance(p), -eps - 1e-6f);
        const auto& cap = m->subMeshes.back();
        for (size_t t = 0; t < cap.size(); t += 3) {
            Vec3 a = m->positions[cap[t]], b = m->positions[cap[t + 1]], c = m->positions[cap[t + 2]];
            // A cap faces out of its half, away from the material. The positive half lies on the
            // side the normal points to, so its cap faces against the normal, and the negative
            // half's cap faces along it.
            ASSERT_GT(glm::dot(glm::normalize(glm::cross(b - a, c - a)), -side * plane.normal), 0.999f);
            for (int k = 0; k < 3; ++k) {
                ASSERT_NEAR(plane.SignedDistance(m->positions[cap[t + k]]), 0, eps + 1e-6f);
                ASSERT_NEAR(glm::length(m->normals[cap[t + k]] + side * plane.normal), 0, 1e-6f);
            }
        }
        capArea[h] = SurfaceArea(*m, int(m->subMeshes.size()) - 1);
        const auto& hull = h == 0 ? r.positiveHull : r.negativeHull;
        // Fewer than four points cannot span a solid.
        EXPECT_GE(hull.size(), 4u);
        EXPECT_LE(hull.size(), SliceOptions{}.hullPoints);
        for (auto& p : hull)
            ASSERT_GE(side * plane.SignedDistance(p), -eps - 1e-6f);
        ++h;
    }
    // Nothing may be lost or counted twice: the two volumes add up to the source's. Both caps
    // cover the same section, so their areas must match as well.
    EXPECT_NEAR(halfVolume[0] + halfVolume[1], volume, 1e-3 * volume);
    EXPECT_NEAR(capArea[0], capArea[1], 1e-4 * capArea[0]) << "the two caps cover different sections";
}

struct SliceShape {
    const char* name;
    std::function<Mesh()> make;
};

// Mixes hand-picked directions, along axes and diagonals or slightly off them, with 14 spread over
// the sphere in a spiral.
std::vector<Vec3> Directions() {
    std::vector<Vec3> d = {
        {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 1, 0}, {1, 1, 1}, {-0.3f, 0.9f, -0.2f}, {0.05f, 1, 0.02f}};
    const int spiral = 14;
    for (int i = 0; i < spiral; ++i) {
        // The half step keeps y between about -0.929 and 0.929, so r stays above zero and no
        // spiral point falls on a pole.
        float y = 1 - 2 * (i + 0.5f) / spiral, r = std::sqrt(1 - y * y), a = 2.39996323f * i;
        d.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
    // The hand-picked directions are not all unit length, and the test using them relies on dot
    // products being true distances.
    for (auto& v : d)
        v = glm::normalize(v);
    return d;
}

TEST(MeshSlicer, ClosedShapesCutAtManyPlanesGiveTwoClosedHalves) {
    const SliceShape shapes[] = {
        {"box",
         [] {
             return MakeBox({1, 0.8f, 1.4f});
         }},
        {"sphere", [] { return MakeSphere(0.5f, 24, 12); }},
        {"capsule", [] { return MakeCapsule(0.3f, 1.2f, 16, 4); }},
        {"torus", [] { return MakeTorus(0.5f, 0.2f, 24, 12); }},
        {"cylinder", [] { return MakeCylinder(0.4f, 1, 20); }},
        {"cone", [] { return MakeCone(0.5f, 1, 20); }},
        {"U prism", [] { return MakeExtrusion(UOutline(), 0.6f); }},
        {"nested shells", [] { return NestedShells(); }},
    };
    // Fractions of the half extent along the direction, where 0 is the middle and -1 or 1 would
    // only touch the outermost vertices. They stay inside that range so that each plane really
    // cuts.
    const float offsets[] = {-0.8f, -0.45f, 0, 0.2f, 0.6f, 0.93f};
    const auto directions = Directions();
    for (auto& shape : shapes) {
        const Mesh src = shape.make();
        for (size_t d = 0; d < directions.size(); ++d)
            for (float f : offsets) {
                const Vec3 n = directions[d];
                float lo = INFINITY, hi = -INFINITY;
                for (auto& p : src.positions)
                    lo = std::min(lo, glm::dot(n, p)), hi = std::max(hi, glm::dot(n, p));
                // For the sphere along y, lo and hi are -0.5 and 0.5, so an offset of 0.6 puts the
                // plane at 0.3. Measuring the extent first also handles shapes that are not
                // symmetric along the direction.
                const float at = 0.5f * (lo + hi) + f * 0.5f * (hi - lo);
                // With n of unit length, n * at is a point on the plane at distance `at` from the
                // origin.
                const Plane plane(n, n * at);
                SCOPED_TRACE(testing::Message() << shape.name << ", direction " << d << ", offset " << f);
                auto result = SliceMesh(src, plane);
                ASSERT_TRUE(result.has_value());
                ExpectSoundSlice(src, plane, *result);
                EXPECT_TRUE(result->positiveCap.clean);
                EXPECT_TRUE(result->negativeCap.clean);
            }
    }
}

TEST(MeshSlicer, SectionsWithSeveralLoopsAndHolesAreClosedAsTheyLie) {
    struct Case {
        const char* name;
        std::function<Mesh()> make;
        Plane plane;
        size_t loops, holes; // of each cap
        // A ring counts as one disc with one hole, so it adds 0. The nested shells give a ring and
        // a disc: three loops, one hole, and 0 + 1 = 1.
        int euler;           // of each cap: discs minus holes
        double capArea;      // of each cap, when known in closed form (0: skip)
    };
    const float R = 0.5f, r = 0.2f;
    // The number after the normal is added to the dot product, so {0, 1, 0} with -0.3 is the plane
    // y = 0.3. There each arm is 0.5 wide and 0.6 deep, which makes 2 * 0.3 = 0.6 for the cap.
    const Case cases[] = {
        {"torus through its ring", [&] { return MakeTorus(R, r, 32, 16); }, Plane({1, 0, 0}, 0.f), 2, 0, 2,
         0},
        {"torus lengthwise", [&] { return MakeTorus(R, r, 32, 16); }, Plane({0, 1, 0}, 0.f), 2, 1, 0, 0},
        {"torus lengthwise, tilted", [&] { return MakeTorus(R, r, 32, 16); }, Plane({0.1f, 1, 0.05f}, 0.01f),
         2, 1, 0, 0},
        {"nested shells", [] { return NestedShells(); }, Plane({0, 0.3f, 1}, 0.f), 3, 1, 1, 0},
        {"U prism across", [] { return MakeExtrusion(UOutline(), 0.6f); }, Plane({0, 0, 1}, 0.f), 1, 0, 1,
         2.6},
        {"U prism through both arms", [] { return MakeExtrusion(UOutline(), 0.6f); }, Plane({0, 1, 0}, -0.3f),
         2, 0, 2, 0.6},
        // The floor between the arms lies in this plane: it stays a face of the lower half.
        {"U prism along its inner floor", [] { return MakeExtrusion(UOutline(), 0.6f); },
         Plane({0, 1, 0}, 0.4f), 2, 0, 2, 0.6},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh src = c.make();
        auto result = SliceMesh(src, c.plane);
        ASSERT_TRUE(result.has_value());
        ExpectSoundSlice(src, c.plane, *result);
        for (const SliceCap* cap : {&result->positiveCap, &result->negativeCap}) {
            EXPECT_EQ(cap->loops, c.loops);
            EXPECT_EQ(cap->holes, c.holes);
            EXPECT_TRUE(cap->clean);
        }
        for (const Mesh* m : {&result->positive, &result->negative}) {
            // Counted from the triangles themselves, so it catches a filled hole even if the loop
            // and hole numbers reported by the slicer look right.
            EXPECT_EQ(CapEulerCharacteristic(*m), c.euler);
            if (c.capArea > 0) {
                EXPECT_NEAR(SurfaceArea(*m, int(m->subMeshes.size()) - 1), c.capArea, 1e-5);
            }
        }
    }
    // The section of the U across its length is concave: every cap triangle lies inside the outline.
    auto across = SliceMesh(MakeExtrusion(UOutline(), 0.6f), Plane({0, 0, 1}, 0.f));
    ASSERT_TRUE(across.has_value());
    const auto& cap = across->negative.subMeshes.back();
    for (size_t t = 0; t < cap.size(); t += 3) {
        // A triangle bridging the notch can have all its corners on the outline, so the centroid
        // is tested instead. The cut is at z = 0, so dropping z gives outline coordinates.
        Vec3 c = (across->negative.positions[cap[t]] + across->negative.positions[cap[t + 1]] +
                  across->negative.positions[cap[t + 2]]) /
                 3.f;
        EXPECT_TRUE(InsidePolygon(UOutline(), Vec2(c))) << c.x << ", " << c.y;
    }
    // Ties the literal 2.6 in the table to the outline itself.
    EXPECT_NEAR(PolygonArea(UOutline()), 2.6, 1e-6);
}

TEST(MeshSlicer, PlanesThatMissTheMeshReturnNothing) {
    const Mesh box = MakeBox({1, 1, 1});
    const struct {
        const char* name;
        const Mesh* mesh;
        Plane plane;
    } cases[] = {
        {"above", &box, Plane({0, 1, 0}, Vec3(0, 2, 0))},
        {"below, facing down", &box, Plane({0, -1, 0}, Vec3(0, -0.7f, 0))},
        {"along the top face", &box, Plane({0, 1, 0}, Vec3(0, 0.5f, 0))},
        {"within epsilon of the top face", &box, Plane({0, 1, 0}, Vec3(0, 0.5f - 4e-6f, 0))},
        {"touching one corner", &box, Plane({1, 1, 1}, Vec3(0.5f, 0.5f, 0.5f))},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SliceMesh(*c.mesh, c.plane).has_value());
    }
    EXPECT_FALSE(SliceMesh(Mesh{}, Plane({0, 1, 0}, 0.f)).has_value());
    // Just past the epsilon it cuts a thin slab off.
    auto slab = SliceMesh(box, Plane({0, 1, 0}, Vec3(0, 0.5f - 1e-3f, 0)));
    ASSERT_TRUE(slab.has_value());
    // The slab is 1 by 1 and 0.001 thick, so its volume is 0.001.
    EXPECT_NEAR(SignedVolume(slab->positive), 1e-3, 1e-5);
}

TEST(MeshSlicer, HalvesKeepSubMeshesAndInterpolateEveryAttribute) {
    // Box whose top face is a second sub-mesh; colours and uvs are linear in position, so every vertex,
    // new or old, must still carry the value of its position.
    Mesh box = MakeBox({1, 1, 1});
    // Refers into the sub-mesh list that is replaced below, so it must not be used after that
    // assignment.
    auto& all = box.subMeshes[0];
    std::vector<std::uint32_t> sides, top;
    for (size_t t = 0; t < all.size(); t += 3)
        (box.normals[all[t]].y > 0.5f ? top : sides)
            .insert((box.normals[all[t]].y > 0.5f ? top : sides).end(), all.begin() + t, all.begin() + t + 3);
    box.subMeshes = {sides, top};
    // Linear cutting of an edge reproduces a linear function exactly, up to rounding. Over the box
    // the colour channels run from 0 to 1 and alpha from 0.375 to 0.625.
    auto colorOf = [](Vec3 p) { return Color(p.x + 0.5f, p.y + 0.5f, p.z + 0.5f, 0.5f + 0.25f * p.x); };
    auto uvOf = [](Vec3 p) { return Vec2(p.x + 2 * p.y, p.z - p.y); };
    for (auto& p : box.positions) {
        box.colors.push_back(colorOf(p));
    }
    box.uvs.clear();
    for (auto& p : box.positions)
        box.uvs.push_back(uvOf(p));

    const struct {
        Plane plane;
        bool topInPositive, topInNegative;
    } cases[] = {
        {Plane({0, 1, 0}, 0.1f), true, false},
        {Plane({1, 0.2f, 0}, -0.05f), true, true},
        {Plane({0.3f, -1, 0.4f}, 0.f), false, true},
    };
    for (auto& c : cases) {
        auto r = SliceMesh(box, c.plane);
        ASSERT_TRUE(r.has_value());
        ExpectSoundSlice(box, c.plane, *r);
        for (const Mesh* m : {&r->positive, &r->negative}) {
            ASSERT_EQ(m->subMeshes.size(), 3u);
            ASSERT_EQ(m->colors.size(), m->positions.size());
            std::set<std::uint32_t> capVertices(m->subMeshes[2].begin(), m->subMeshes[2].end());
            for (std::uint32_t v = 0; v < m->positions.size(); ++v) {
                // Cap vertices are white instead of following the linear formula. Surface vertices
                // at the same positions must be separate ones, or they would lose their
                // interpolated values.
                if (capVertices.count(v)) {
                    EXPECT_EQ(m->colors[v], Color(1, 1, 1, 1));
                    continue;
                }
                Color want = colorOf(m->positions[v]), got = m->colors[v];
                ASSERT_NEAR(got.r, want.r, 1e-5f);
                ASSERT_NEAR(got.g, want.g, 1e-5f);
                ASSERT_NEAR(got.b, want.b, 1e-5f);
                ASSERT_NEAR(got.a, want.a, 1e-5f);
                ASSERT_NEAR(glm::length(m->uvs[v] - uvOf(m->positions[v])), 0, 1e-5f);
                ASSERT_NEAR(glm::length(m->normals[v]), 1, 1e-5f);
            }
            // Sub-mesh 1 must still hold only the top face, so its vertices, including those made
            // by the cut, stay at y = 0.5.
            for (auto v : m->subMeshes[1])
                EXPECT_NEAR(m->positions[v].y, 0.5f, 1e-6f);
        }
        EXPECT_EQ(!r->positive.subMeshes[1].empty(), c.topInPositive);
        EXPECT_EQ(!r->negative.subMeshes[1].empty(), c.topInNegative);
    }
    // The source is untouched.
    EXPECT_EQ(box.subMeshes.size(), 2u);
}

TEST(MeshSlicer, OpenMeshesSplitWithoutACap) {
    auto r = SliceMesh(MakePlane(2, 2, 4), Plane({1, 0, 0}, 0.1f));
    ASSERT_TRUE(r.has_value());
    // The cut through a sheet is an open line that encloses nothing. The cap sub-mesh is still
    // there but empty, and the cap is reported as not clean.
    EXPECT_TRUE(r->positive.subMeshes.back().empty());
    EXPECT_FALSE(r->positiveCap.clean);
    EXPECT_NEAR(SurfaceArea(r->positive) + SurfaceArea(r->negative), 4, 1e-5);
}

TEST(Plane, DistancesFlipsAndChangesOfFrame) {
    Plane p({0, 2, 0}, Vec3(0, 3, 0));
    // The normal was given with length 2, yet the distance from y = 3 to y = 4 is 1, so the plane
    // must normalise it.
    EXPECT_FLOAT_EQ(p.SignedDistance({5, 4, 1}), 1);
    EXPECT_FLOAT_EQ(p.Flipped().SignedDistance({5, 4, 1}), -1);
    EXPECT_NEAR(glm::length(p.ClosestPoint({1, 7, 2}) - Vec3(1, 3, 2)), 0, 1e-6f);
    // The normal follows (b - a) x (c - a): here z cross x, which is +y. Swapping two points would
    // flip it.
    Plane q = Plane::FromPoints({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    EXPECT_NEAR(glm::length(q.normal - Vec3(0, 1, 0)), 0, 1e-6f);
    // A tilted plane seen through a non-uniform scale and a move keeps the same points on it.
    Mat4 m = glm::translate(Mat4(1), Vec3(1, 2, 3)) * glm::scale(Mat4(1), Vec3(2, 0.5f, 1));
    Plane tilted({1, 1, 0}, Vec3(0.5f, 0, 0));
    // The normal cannot be scaled like a point. Under this scale (1, 1, 0) must turn towards (0.5,
    // 2, 0), its components divided by the scale, while multiplying would give (2, 0.5, 0) and
    // tilt the plane off its points.
    Plane moved = tilted.Transformed(m);
    for (Vec3 onPlane : {Vec3(0.5f, 0, 0), Vec3(0, 0.5f, 4), Vec3(1, -0.5f, -2)}) {
        ASSERT_NEAR(tilted.SignedDistance(onPlane), 0, 1e-6f);
        EXPECT_NEAR(moved.SignedDistance(Vec3(m * Vec4(onPlane, 1))), 0, 1e-5f);
    }
    // A point on the positive side must stay there, which the distances of zero above cannot show.
    EXPECT_GT(moved.SignedDistance(Vec3(m * Vec4(2, 2, 0, 1))), 0);
}

} // namespace
} // namespace sawfly
