#pragma once
#include "platform/math/Math.h"

namespace sawfly {

// Infinite plane: the points p with dot(normal, p) + distance == 0. The normal is unit length and points
// to the plane's positive side.
struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;

    Plane() = default;
    // The normal is normalized; a zero normal gives +Y.
    Plane(const Vec3& normal, float distance);
    // The plane through `point` facing along `normal`.
    Plane(const Vec3& normal, const Vec3& point);
    // The plane through a, b, c facing along cross(b - a, c - a).
    static Plane FromPoints(const Vec3& a, const Vec3& b, const Vec3& c);

    float SignedDistance(const Vec3& p) const { return glm::dot(normal, p) + distance; }
    bool IsOnPositiveSide(const Vec3& p) const { return SignedDistance(p) > 0; }
    Vec3 ClosestPoint(const Vec3& p) const { return p - normal * SignedDistance(p); }
    // A point of the plane (the one closest to the origin).
    Vec3 Origin() const { return -normal * distance; }

    void Flip() { *this = Flipped(); }
    Plane Flipped() const;
    // The same plane seen through `m` (e.g. world-to-local, non-uniform scale allowed).
    Plane Transformed(const Mat4& m) const;
};

} // namespace sawfly
