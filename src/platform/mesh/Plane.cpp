/*
 * Builds planes with unit normals; transforming moves a point and the normal separately, then
 * rebuilds the plane from both.
 */
#include "platform/mesh/Plane.h"

namespace sawfly {

namespace {

Vec3 UnitOrUp(const Vec3& v) {
    float len = glm::length(v);
    return len > 0 ? v / len : Vec3(0, 1, 0);
}

} // namespace

Plane::Plane(const Vec3& n, float d) {
    float len = glm::length(n);
    if (len > 0) {
        normal = n / len;
        // Scaled along with n: (0, 2, 0) and -4 become (0, 1, 0) and -2, still y = 2.
        distance = d / len;
    } else {
        normal = Vec3(0, 1, 0);
        distance = d;
    }
}

// The normal is declared before the distance, so the dot product sees it already normalized.
Plane::Plane(const Vec3& n, const Vec3& point) : normal(UnitOrUp(n)), distance(-glm::dot(normal, point)) {}

Plane Plane::FromPoints(const Vec3& a, const Vec3& b, const Vec3& c) {
    return Plane(glm::cross(b - a, c - a), a);
}

Plane Plane::Flipped() const {
    Plane p;
    p.normal = -normal;
    p.distance = -distance;
    return p;
}

Plane Plane::Transformed(const Mat4& m) const {
    Vec3 point = Vec3(m * Vec4(Origin(), 1));
    // The inverse transpose keeps the normal perpendicular under non-uniform scale; m must be
    // invertible.
    Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(m)));
    return Plane(normalMatrix * normal, point);
}

} // namespace sawfly
