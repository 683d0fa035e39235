/*
 * Builds solids and a flat grid as indexed triangles. Sphere, capsule, cylinder and cone describe
 * half an outline from top to bottom as profile points, which Revolve sweeps around Y into rows of
 * vertices joined by bands. Torus and plane lay out their own vertex grids; the box and the
 * extrusion walls emit separate quads. For positive sizes, bands, grids and quads are wound so
 * that cross(b - a, c - a) points outward, as Mesh::RecalculateNormals expects.
 */
#include "platform/mesh/MeshBuilders.h"

#include "platform/mesh/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

namespace {

// cos and sin of 2*pi*j/n for j = 0..n; exact at quarter turns, mirrored so that symmetric angles give
// symmetric values, and entry n repeats entry 0 bit for bit (the uv seam).
struct CircleTable {
    std::vector<float> cos, sin;
    explicit CircleTable(int n) : cos(n + 1), sin(n + 1) {
        for (int j = 0; j <= n / 2; ++j) {
            double a = 2.0 * M_PI * j / n;
            float c = float(std::cos(a)), s = float(std::sin(a));
            if ((4 * j) % n == 0) {
                // With n = 8, j = 2 gives quarter 1 and the exact pair (0, 1), where the library
                // cosine would leave a residue near 6e-17.
                int quarter = 4 * j / n;
                c = quarter == 0 ? 1.f : quarter == 1 ? 0.f : -1.f;
                s = quarter == 1 ? 1.f : 0.f;
            }
            cos[j] = c;
            sin[j] = s;
            cos[n - j] = c;
            sin[n - j] = -s;
        }
        // Mirroring j = 0 stored -0 in sin[n], which differs in bits from the +0 in sin[0]; this
        // makes both ends identical.
        sin[0] = sin[n] = 0;
        cos[0] = cos[n] = 1;
    }
};

// A point of a profile revolved around Y: distance from the axis, height, normal in (radial, Y), uv v.
struct ProfilePoint {
    float radius, y;
    float normalRadial, normalY;
    float v;
};

void AddTriangle(std::vector<std::uint32_t>& tris, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    tris.push_back(a);
    tris.push_back(b);
    tris.push_back(c);
}

// Surface of revolution of a profile running from top to bottom. Rows on the axis (radius 0) become
// poles; consecutive rows at the same place (hard edges) get no band between them.
Mesh Revolve(std::string name, const std::vector<ProfilePoint>& profile, int segments) {
    Mesh mesh;
    mesh.name = std::move(name);
    CircleTable circle(segments);
    // One vertex more than there are segments, so the seam column exists twice, with u = 0 and u =
    // 1. Poles get a full row too.
    const std::uint32_t row = std::uint32_t(segments + 1);
    for (auto& p : profile)
        for (int j = 0; j <= segments; ++j) {
            float c = circle.cos[j], s = circle.sin[j];
            mesh.positions.push_back(Vec3(p.radius * c, p.y, p.radius * s));
            mesh.normals.push_back(glm::normalize(Vec3(p.normalRadial * c, p.normalY, p.normalRadial * s)));
            mesh.uvs.push_back(Vec2(float(j) / float(segments), p.v));
        }
    auto& tris = mesh.subMeshes.emplace_back();
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const ProfilePoint &top = profile[i], &bottom = profile[i + 1];
        // Exact comparison works because hard-edge rows reuse the same numbers. A capsule with no
        // straight part also lands here, both its equator rows being at height 0.
        if (top.radius == bottom.radius && top.y == bottom.y)
            continue;
        for (int j = 0; j < segments; ++j) {
            // a and b are neighbours on the upper row, with d and c below them. At a pole two
            // corners coincide, so that triangle is left out: a sphere of 8 segments and 4 rings
            // has 8 + 16 + 16 + 8 = 48.
            std::uint32_t a = std::uint32_t(i) * row + j, b = a + 1, d = a + row, c = d + 1;
            if (top.radius > 0)
                AddTriangle(tris, a, b, d);
            if (bottom.radius > 0)
                AddTriangle(tris, b, c, d);
        }
    }
    return mesh;
}

// Profile angle: theta from +Y (0) down to -Y (pi); exact at both poles and at the equator.
void SinCosTheta(int i, int steps, double span, float& s, float& c) {
    double t = span * i / steps;
    s = float(std::sin(t));
    c = float(std::cos(t));
    if (i == 0)
        s = 0, c = 1;
    if (std::abs(t - M_PI / 2) < 1e-12)
        s = 1, c = 0;
    // The float sine of M_PI is about 1.2e-16, not 0. Without the exact value a capsule's bottom
    // row would have a positive radius, and Revolve would treat it as a ring and add slivers.
    if (std::abs(t - M_PI) < 1e-12)
        s = 0, c = -1;
}

} // namespace

Mesh MakeBox(const Vec3& size) {
    Mesh mesh;
    mesh.name = "Box";
    Vec3 h = size * 0.5f;
    auto& tris = mesh.subMeshes.emplace_back();
    // Each face: outward normal n and in-plane axes u, v with cross(u, v) == n.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (auto& f : faces) {
        Vec3 n = f[0], u = f[1], v = f[2];
        std::uint32_t base = std::uint32_t(mesh.positions.size());
        for (auto& k : corners) {
            // The component-wise product scales each axis on its own: size (2, 4, 6) puts the +X
            // face at x = 1 with y from -2 to 2.
            mesh.positions.push_back((n + u * k.x + v * k.y) * h);
            mesh.normals.push_back(n);
            mesh.uvs.push_back((k + Vec2(1)) * 0.5f);
        }
        AddTriangle(tris, base, base + 1, base + 2);
        AddTriangle(tris, base, base + 2, base + 3);
    }
    return mesh;
}

Mesh MakeSphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        float s, c;
        SinCosTheta(i, rings, M_PI, s, c);
        if (2 * i > rings) { // mirror the upper half exactly
            // Row rings - i is already stored, being less than i here. With 4 rings, row 3 copies
            // row 1's sine and negates its cosine, and row 4 inherits row 0's exact zero radius.
            auto& m = profile[rings - i];
            s = m.normalRadial;
            c = -m.normalY;
        }
        profile.push_back({radius * s, radius * c, s, c, 1.f - float(i) / float(rings)});
    }
    return Revolve("Sphere", profile, segments);
}

Mesh MakeCapsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // Half the length of the straight part; a height below 2 * radius clamps it to 0, leaving a
    // sphere of the given radius.
    float half = std::max(0.f, height * 0.5f - radius);
    float length = float(M_PI) * radius + 2 * half;
    std::vector<ProfilePoint> profile;
    for (int cap = 0; cap < 2; ++cap)
        for (int i = 0; i <= rings; ++i) {
            float s, c;
            SinCosTheta(cap * rings + i, 2 * rings, M_PI, s, c);
            float y = (cap == 0 ? half : -half) + radius * c;
            // Both caps include the equator, so the band between those two rows is the straight
            // wall. v follows arc length from the top: radius 1 and height 4 give half = 1 and
            // length about 5.14, placing the wall between v = 0.69 and 0.31.
            float arc = float(cap * rings + i) / float(2 * rings) * float(M_PI) * radius + cap * 2 * half;
            profile.push_back({radius * s, y, s, c, 1.f - arc / length});
        }
    return Revolve("Capsule", profile, segments);
}

Mesh MakeCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    // Rim points appear twice, once with the cap's normal and once with the wall's, which keeps
    // the edges sharp.
    std::vector<ProfilePoint> profile = {
        {0, h, 0, 1, 1},           {radius, h, 0, 1, 0.75f},   {radius, h, 1, 0, 0.75f},
        {radius, -h, 1, 0, 0.25f}, {radius, -h, 0, -1, 0.25f}, {0, -h, 0, -1, 0},
    };
    return Revolve("Cylinder", profile, segments);
}

Mesh MakeCone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    float len = std::sqrt(height * height + radius * radius);
    // Perpendicular to the slope: radius 3 and height 4 give len 5 and the normal (0.8, 0.6). A
    // cone of no size gets a sideways normal rather than a division by zero.
    float nr = len > 0 ? height / len : 1, ny = len > 0 ? radius / len : 0;
    std::vector<ProfilePoint> profile = {
        {0, h, nr, ny, 1}, {radius, -h, nr, ny, 0.25f}, {radius, -h, 0, -1, 0.25f}, {0, -h, 0, -1, 0}};
    return Revolve("Cone", profile, segments);
}

Mesh MakeTorus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    majorSegments = std::max(majorSegments, 3);
    minorSegments = std::max(minorSegments, 3);
    Mesh mesh;
    mesh.name = "Torus";
    CircleTable major(majorSegments), minor(minorSegments);
    for (int i = 0; i <= majorSegments; ++i)
        for (int j = 0; j <= minorSegments; ++j) {
            Vec3 radial(major.cos[i], 0, major.sin[i]);
            Vec3 n = radial * minor.cos[j] + Vec3(0, minor.sin[j], 0);
            mesh.positions.push_back(radial * majorRadius + n * minorRadius);
            mesh.normals.push_back(n);
            mesh.uvs.push_back(Vec2(float(i) / float(majorSegments), float(j) / float(minorSegments)));
        }
    auto& tris = mesh.subMeshes.emplace_back();
    const std::uint32_t row = std::uint32_t(minorSegments + 1);
    for (int i = 0; i < majorSegments; ++i)
        for (int j = 0; j < minorSegments; ++j) {
            // Here d is the next vertex around the tube and b the next around the ring, the swap
            // of Revolve's names, so a, d, b is the outward order.
            std::uint32_t a = i * row + j, d = a + 1, b = a + row, c = b + 1;
            AddTriangle(tris, a, d, b);
            AddTriangle(tris, d, c, b);
        }
    return mesh;
}

Mesh MakePlane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Mesh mesh;
    mesh.name = "Plane";
    const int n = subdivisions;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            float u = float(i) / float(n), v = float(j) / float(n);
            mesh.positions.push_back(Vec3((u - 0.5f) * width, 0, (v - 0.5f) * depth));
            mesh.normals.push_back(Vec3(0, 1, 0));
            mesh.uvs.push_back(Vec2(u, v));
        }
    auto& tris = mesh.subMeshes.emplace_back();
    const std::uint32_t row = std::uint32_t(n + 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // b lies one step along +Z and d one along +X, so a, b, c faces +Y.
            std::uint32_t a = i * row + j, b = a + 1, d = a + row, c = d + 1;
            AddTriangle(tris, a, b, c);
            AddTriangle(tris, a, c, d);
        }
    return mesh;
}

Mesh MakeExtrusion(std::span<const Vec2> outline, float depth) {
    Mesh mesh;
    mesh.name = "Extrusion";
    auto& tris = mesh.subMeshes.emplace_back();
    const size_t n = outline.size();
    if (n < 3)
        return mesh;
    // Work on a counter-clockwise copy.
    std::vector<Vec2> ring(outline.begin(), outline.end());
    float area2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 &p = ring[i], &q = ring[(i + 1) % n];
        // Shoelace sum, twice the signed area. The clockwise square (0,0), (0,1), (1,1), (1,0)
        // gives -2 and is reversed; the wall normals below rely on counter-clockwise order.
        area2 += p.x * q.y - q.x * p.y;
    }
    if (area2 < 0)
        std::reverse(ring.begin(), ring.end());
    float h = depth * 0.5f;
    Vec2 mn = ring[0], mx = ring[0];
    for (auto& p : ring)
        mn = glm::min(mn, p), mx = glm::max(mx, p);
    // The floor keeps cap uvs finite when the outline has no width along an axis.
    Vec2 extent = glm::max(mx - mn, Vec2(1e-6f));

    std::vector<std::uint32_t> capTris;
    PolygonTriangulator triangulator;
    std::vector<std::uint32_t> indices(n);
    for (size_t i = 0; i < n; ++i)
        indices[i] = std::uint32_t(i);
    const std::uint32_t offsets[2] = {0, std::uint32_t(n)};
    triangulator.Triangulate(ring, indices, offsets, capTris);

    // Front (+Z) and back (-Z) caps.
    for (int side = 0; side < 2; ++side) {
        float z = side == 0 ? h : -h;
        std::uint32_t base = std::uint32_t(mesh.positions.size());
        for (auto& p : ring) {
            mesh.positions.push_back(Vec3(p, z));
            mesh.normals.push_back(Vec3(0, 0, side == 0 ? 1.f : -1.f));
            mesh.uvs.push_back((p - mn) / extent);
        }
        for (size_t t = 0; t + 2 < capTris.size(); t += 3) {
            // Both caps reuse one triangulation; swapping the last two indices reverses the
            // winding for the back.
            if (side == 0)
                AddTriangle(tris, base + capTris[t], base + capTris[t + 1], base + capTris[t + 2]);
            else
                AddTriangle(tris, base + capTris[t], base + capTris[t + 2], base + capTris[t + 1]);
        }
    }
    // Walls: one quad per outline edge, flat normals.
    float perimeter = 0, run = 0;
    for (size_t i = 0; i < n; ++i)
        perimeter += glm::length(ring[(i + 1) % n] - ring[i]);
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = ring[i], q = ring[(i + 1) % n], e = q - p;
        float len = glm::length(e);
        // A repeated point makes an edge of length 0, which has no direction to normalise, so it
        // gets no wall.
        if (len <= 0)
            continue;
        // The edge turned a quarter clockwise, which is outward on a counter-clockwise ring: an
        // edge along +X gets (0, -1, 0).
        Vec3 normal(e.y / len, -e.x / len, 0);
        std::uint32_t base = std::uint32_t(mesh.positions.size());
        // u advances by edge length: on a unit square the second wall covers 0.25 to 0.5.
        float u0 = run / perimeter, u1 = (run + len) / perimeter;
        run += len;
        const Vec3 corners[4] = {Vec3(p, -h), Vec3(q, -h), Vec3(q, h), Vec3(p, h)};
        const Vec2 uvs[4] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
        for (int k = 0; k < 4; ++k) {
            mesh.positions.push_back(corners[k]);
            mesh.normals.push_back(normal);
            mesh.uvs.push_back(uvs[k]);
        }
        AddTriangle(tris, base, base + 1, base + 2);
        AddTriangle(tris, base, base + 2, base + 3);
    }
    return mesh;
}

} // namespace sawfly
