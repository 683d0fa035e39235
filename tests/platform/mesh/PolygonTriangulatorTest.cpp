/*
 * Builds polygons with and without holes, triangulates each, and checks the result by geometry and
 * by edges instead of against a stored triangle list. A case holds points and rings of indices
 * into them; the rings are flattened into one index list with offsets for the triangulator. The
 * directed edges of the rings are then matched with those of the triangles. Together with the
 * triangle count, the area sum and a limit on thin shapes, this shows that the triangles tile the
 * polygon.
 */
#include "platform/mesh/PolygonTriangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace sawfly {
namespace {

// Shoelace sum over the closed ring: positive when it runs counter-clockwise, negative when
// clockwise. The casts come before the products, so these are formed in double.
double RingArea(const std::vector<Vec2>& p, const std::vector<std::uint32_t>& ring) {
    double a = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vec2 &u = p[ring[i]], &v = p[ring[(i + 1) % ring.size()]];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return 0.5 * a;
}

struct PolygonCase {
    const char* name;
    std::vector<Vec2> points;
    std::vector<std::vector<std::uint32_t>> rings; // outer first
};

std::vector<std::uint32_t> Range(std::uint32_t from, std::uint32_t to) {
    std::vector<std::uint32_t> r;
    for (auto i = from; i < to; ++i)
        r.push_back(i);
    return r;
}

PolygonCase Comb() {
    PolygonCase c{"comb", {}, {}};
    const int teeth = 12;
    c.points.push_back({0, 0});
    c.points.push_back({float(teeth), 0});
    // Each pass adds a tooth and the notch to its left: i = 12 gives (12, 3), (11.5, 3), (11.5,
    // 0.2), (11, 0.2). With the two base corners that makes 50 points, counter-clockwise.
    for (int i = teeth; i > 0; --i) {
        c.points.push_back({float(i), 3});
        c.points.push_back({i - 0.5f, 3});
        c.points.push_back({i - 0.5f, 0.2f});
        c.points.push_back({i - 1.f, 0.2f});
    }
    c.points.back().y = 3; // the last notch is the left edge
    c.rings.push_back(Range(0, std::uint32_t(c.points.size())));
    return c;
}

PolygonCase SquareWithHoles() {
    // Outer square with points on its edges, two square holes (counter-clockwise on purpose) and a
    // triangular one whose rightmost vertex lines up with an outer vertex.
    PolygonCase c{"square with holes", {{0, 0}, {2, 0}, {4, 0}, {4, 1}, {4, 4}, {2, 4}, {0, 4}, {0, 2}}, {}};
    c.rings.push_back(Range(0, 8));
    for (Vec2 o : {Vec2(0.5f, 0.5f), Vec2(2.5f, 2.5f)}) {
        std::uint32_t b = std::uint32_t(c.points.size());
        for (Vec2 d : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)})
            c.points.push_back(o + d);
        c.rings.push_back(Range(b, b + 4));
    }
    std::uint32_t b = std::uint32_t(c.points.size());
    for (Vec2 p : {Vec2(2.5f, 1), Vec2(3.5f, 1), Vec2(3, 1.6f)})
        c.points.push_back(p);
    // Clockwise, unlike the square holes. The case now has 19 vertices and three holes, so 19 - 2
    // + 6 = 23 triangles are expected, over an area of 16 - 1 - 1 - 0.3 = 13.7.
    c.rings.push_back({b, b + 2, b + 1});
    return c;
}

PolygonCase Annulus() {
    PolygonCase c{"annulus", {}, {}};
    const int n = 48;
    for (int ring = 0; ring < 2; ++ring) {
        float r = ring == 0 ? 1.f : 0.6f;
        std::uint32_t b = std::uint32_t(c.points.size());
        for (int i = 0; i < n; ++i) {
            float a = 2 * math::kPi * float(i) / n;
            c.points.push_back({r * std::cos(a), r * std::sin(a)});
        }
        c.rings.push_back(Range(b, b + n));
    }
    return c;
}

TEST(PolygonTriangulator, CoversPolygonsExactlyWithoutSliversOrTJunctions) {
    const PolygonCase cases[] = {
        {"square with collinear points",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {1.5f, 2}, {0, 2}, {0, 1}},
         {Range(0, 9)}},
        {"L", {{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}}, {Range(0, 6)}},
        Comb(),
        SquareWithHoles(),
        Annulus(),
    };
    PolygonTriangulator triangulator;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ring r spans offsets[r] to offsets[r + 1], so the list starts with 0 and gets the end of
        // each ring in turn.
        std::vector<std::uint32_t> indices, offsets{0};
        double expectedArea = 0;
        size_t vertices = 0;
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> boundary; // directed, counter-clockwise
        for (size_t r = 0; r < c.rings.size(); ++r) {
            auto ring = c.rings[r];
            double a = RingArea(c.points, ring);
            expectedArea += r == 0 ? std::abs(a) : -std::abs(a);
            // Turns only the copy, so that the polygon lies to the left of each boundary edge, as
            // a counter-clockwise triangle lies to the left of its own edges.
            if ((a > 0) != (r == 0))
                std::reverse(ring.begin(), ring.end());
            // Starting at 0 makes an edge that no triangle uses fail the count below, for example
            // when a collinear vertex was skipped.
            for (size_t i = 0; i < ring.size(); ++i)
                boundary[{ring[i], ring[(i + 1) % ring.size()]}] = 0;
            // The ring goes in with its original winding, so holes of either direction are tried.
            indices.insert(indices.end(), c.rings[r].begin(), c.rings[r].end());
            offsets.push_back(std::uint32_t(indices.size()));
            vertices += ring.size();
        }
        std::vector<std::uint32_t> tris;
        EXPECT_TRUE(triangulator.Triangulate(c.points, indices, offsets, tris));
        // n - 2 + 2h triangles: every vertex kept, every hole bridged once.
        EXPECT_EQ(tris.size() / 3, vertices - 2 + 2 * (c.rings.size() - 1));
        double area = 0;
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> inner;
        for (size_t t = 0; t < tris.size(); t += 3) {
            const Vec2 &a = c.points[tris[t]], &b = c.points[tris[t + 1]], &d = c.points[tris[t + 2]];
            double cross = double(b.x - a.x) * (d.y - a.y) - double(b.y - a.y) * (d.x - a.x);
            float longest = std::max({glm::length(b - a), glm::length(d - b), glm::length(a - d)});
            // cross is the longest side times the height over it, so this asks for a height above
            // 1e-4 of that side at any scale. A flat or clockwise triangle fails too.
            EXPECT_GT(cross, 1e-4 * longest * longest) << "triangle " << t / 3;
            area += 0.5 * cross;
            for (int e = 0; e < 3; ++e) {
                std::pair<std::uint32_t, std::uint32_t> edge{tris[t + e], tris[t + (e + 1) % 3]};
                // An edge that runs against a boundary edge is not found here. It lands in inner
                // and fails there, because its opposite is counted in boundary.
                if (boundary.count(edge))
                    ++boundary[edge];
                else
                    ++inner[edge];
            }
        }
        EXPECT_NEAR(area, expectedArea, 1e-5 * expectedArea);
        // Each boundary edge is used once, each inner edge once each way: no overlap, no T-junction.
        for (auto& [e, n] : boundary)
            EXPECT_EQ(n, 1) << e.first << "->" << e.second;
        for (auto& [e, n] : inner) {
            EXPECT_EQ(n, 1);
            EXPECT_EQ(inner.count({e.second, e.first}), 1u) << e.first << "->" << e.second;
        }
    }
}

} // namespace
} // namespace sawfly
