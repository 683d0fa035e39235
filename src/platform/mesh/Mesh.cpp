/*
 * Box growth and containment by corners, mesh queries that rescan the arrays on each call, and a
 * normal rebuild that bumps version.
 */
#include "platform/mesh/Mesh.h"

#include <algorithm>

namespace sawfly {

void Bounds::Encapsulate(const Vec3& p) {
    Vec3 mn = glm::min(min(), p), mx = glm::max(max(), p);
    *this = FromMinMax(mn, mx);
}

bool Bounds::Contains(const Vec3& p) const {
    Vec3 mn = min(), mx = max();
    return p.x >= mn.x && p.y >= mn.y && p.z >= mn.z && p.x <= mx.x && p.y <= mx.y && p.z <= mx.z;
}

size_t Mesh::TriangleCount() const {
    size_t n = 0;
    for (auto& s : subMeshes)
        n += s.size() / 3;
    return n;
}

Bounds Mesh::bounds() const {
    if (positions.empty())
        return {};
    Vec3 mn = positions[0], mx = positions[0];
    for (auto& p : positions) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (auto& sm : subMeshes)
        for (size_t i = 0; i + 2 < sm.size(); i += 3) {
            Vec3 a = positions[sm[i]], b = positions[sm[i + 1]], c = positions[sm[i + 2]];
            // Left unnormalised: its length is twice the triangle's area, so larger triangles pull
            // a shared vertex's normal harder.
            Vec3 n = glm::cross(b - a, c - a);
            normals[sm[i]] += n;
            normals[sm[i + 1]] += n;
            normals[sm[i + 2]] += n;
        }
    for (auto& n : normals) {
        float l = glm::length(n);
        // Positions that no triangle uses, or whose sums cancel, get straight up instead of a
        // division by zero.
        n = l > 0 ? n / l : Vec3(0, 1, 0);
    }
    ++version;
}

} // namespace sawfly
