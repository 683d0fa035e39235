#include "platform/mesh/MeshGeometry.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

double SignedVolume(const Mesh& mesh) {
    // Tetrahedra from the bounds' centre keep the sum well conditioned away from the origin.
    const glm::dvec3 o(mesh.bounds().center);
    double six = 0;
    for (auto& sm : mesh.subMeshes)
        for (size_t i = 0; i + 2 < sm.size(); i += 3) {
            glm::dvec3 a = glm::dvec3(mesh.positions[sm[i]]) - o,
                       b = glm::dvec3(mesh.positions[sm[i + 1]]) - o,
                       c = glm::dvec3(mesh.positions[sm[i + 2]]) - o;
            six += glm::dot(a, glm::cross(b, c));
        }
    return six / 6.0;
}

double SurfaceArea(const Mesh& mesh, int subMesh) {
    double area = 0;
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        if (subMesh >= 0 && size_t(subMesh) != s)
            continue;
        auto& sm = mesh.subMeshes[s];
        for (size_t i = 0; i + 2 < sm.size(); i += 3) {
            glm::dvec3 a(mesh.positions[sm[i]]), b(mesh.positions[sm[i + 1]]), c(mesh.positions[sm[i + 2]]);
            area += 0.5 * glm::length(glm::cross(b - a, c - a));
        }
    }
    return area;
}

namespace {

bool LessXYZ(const Vec3& a, const Vec3& b) {
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

std::vector<Vec3> Distinct(std::vector<Vec3> points) {
    std::sort(points.begin(), points.end(), LessXYZ);
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

} // namespace

std::vector<Vec3> ConvexHullPoints(const Mesh& mesh, size_t maxPoints) {
    const auto& pos = mesh.positions;
    if (pos.empty() || maxPoints == 0)
        return {};
    if (pos.size() <= maxPoints)
        return Distinct(pos);
    std::vector<Vec3> distinct = pos.size() <= 4 * maxPoints ? Distinct(pos) : std::vector<Vec3>{};
    if (!distinct.empty() && distinct.size() <= maxPoints)
        return distinct;

    // Fibonacci spiral of directions, stored by component in blocks of fixed size so the inner loop
    // vectorizes; padding repeats the last direction.
    constexpr size_t kBlock = 16;
    const size_t k = maxPoints, padded = (k + kBlock - 1) / kBlock * kBlock;
    std::vector<float> dx(padded), dy(padded), dz(padded), best(padded, -INFINITY);
    std::vector<std::uint32_t> arg(padded, 0);
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (size_t i = 0; i < padded; ++i) {
        const size_t j = std::min(i, k - 1);
        double y = 1.0 - 2.0 * (double(j) + 0.5) / double(k), r = std::sqrt(1.0 - y * y),
               a = golden * double(j);
        dx[i] = float(r * std::cos(a));
        dy[i] = float(y);
        dz[i] = float(r * std::sin(a));
    }
    const Vec3 c = mesh.bounds().center;
    for (size_t b = 0; b < padded; b += kBlock) {
        float* __restrict bx = dx.data() + b;
        float* __restrict by = dy.data() + b;
        float* __restrict bz = dz.data() + b;
        float* __restrict bb = best.data() + b;
        std::uint32_t* __restrict ba = arg.data() + b;
        for (std::uint32_t v = 0; v < pos.size(); ++v) {
            const float px = pos[v].x - c.x, py = pos[v].y - c.y, pz = pos[v].z - c.z;
            for (size_t i = 0; i < kBlock; ++i) {
                const float d = px * bx[i] + py * by[i] + pz * bz[i];
                const std::uint32_t better = 0u - std::uint32_t(d > bb[i]); // all ones or zero, no branch
                bb[i] = std::max(bb[i], d);
                ba[i] = (v & better) | (ba[i] & ~better);
            }
        }
    }
    std::vector<Vec3> out;
    out.reserve(k);
    for (size_t i = 0; i < k; ++i)
        out.push_back(pos[arg[i]]);
    return Distinct(std::move(out));
}

} // namespace sawfly
