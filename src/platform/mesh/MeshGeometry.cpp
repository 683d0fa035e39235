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

    // Fibonacci spiral of directions, stored by component so the inner loop vectorizes.
    const size_t k = maxPoints;
    std::vector<float> dx(k), dy(k), dz(k), best(k, -INFINITY);
    std::vector<std::uint32_t> arg(k, 0);
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (size_t i = 0; i < k; ++i) {
        double y = 1.0 - 2.0 * (double(i) + 0.5) / double(k), r = std::sqrt(1.0 - y * y),
               a = golden * double(i);
        dx[i] = float(r * std::cos(a));
        dy[i] = float(y);
        dz[i] = float(r * std::sin(a));
    }
    const Vec3 c = mesh.bounds().center;
    for (std::uint32_t v = 0; v < pos.size(); ++v) {
        const Vec3 p = pos[v] - c;
        for (size_t i = 0; i < k; ++i) {
            float d = p.x * dx[i] + p.y * dy[i] + p.z * dz[i];
            bool better = d > best[i];
            best[i] = better ? d : best[i];
            arg[i] = better ? v : arg[i];
        }
    }
    std::vector<Vec3> out;
    out.reserve(k);
    for (auto a : arg)
        out.push_back(pos[a]);
    return Distinct(std::move(out));
}

} // namespace sawfly
