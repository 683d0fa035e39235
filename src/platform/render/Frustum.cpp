/*
 * Turns a clip-space matrix into six inward-facing planes and tests boxes and points against them.
 */
#include "platform/render/Frustum.h"

#include <cmath>

namespace sawfly {

Frustum Frustum::FromMatrix(const Mat4& m) {
    // glm stores columns, so a row is gathered across them. A clip test such as x >= -w becomes
    // dot(r3 + r0, p) >= 0, which is the left plane.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Frustum f;
    f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : f.planes) {
        float len = glm::length(Vec3(p));
        if (len > 0)
            p /= len;
    }
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Vec4& p : planes) {
        Vec3 n(p);
        // The box's reach along the plane normal; adding it tests the corner furthest inside.
        float r =
            std::fabs(n.x) * box.extents.x + std::fabs(n.y) * box.extents.y + std::fabs(n.z) * box.extents.z;
        if (glm::dot(n, box.center) + p.w + r < 0)
            return false;
    }
    return true;
}

bool Frustum::Contains(const Vec3& pt) const {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), pt) + p.w < 0)
            return false;
    return true;
}

} // namespace sawfly
