#pragma once
#include "platform/math/Math.h"
#include "platform/mesh/Mesh.h"

#include <array>

namespace sawfly {

// The six planes of a view volume, taken from a GL clip-space matrix (projection x view).
// A plane (n, d) keeps the points with dot(n, p) + d >= 0 inside.
struct Frustum {
    std::array<Vec4, 6> planes; // left, right, bottom, top, near, far

    static Frustum FromMatrix(const Mat4& clipFromWorld);
    // False only when the box lies wholly outside one plane (may keep a few boxes near corners).
    bool Intersects(const Bounds& box) const;
    bool Contains(const Vec3& p) const;
};

} // namespace sawfly
