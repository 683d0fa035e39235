/*
 * Builds a Bullet convex hull from the collider's points, or from its mesh when it has none, and
 * returns null if both are empty.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/io/Fields.h"
#include "platform/physics/BulletBridge.h"

namespace sawfly {

namespace {
// Hulls grow by their margin; a thin one keeps them close to the points.
constexpr float kHullMargin = 0.01f;
} // namespace

void MeshCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    Field(v, "convex", convex);
    Field(v, "points", points);
}

std::uint64_t MeshCollider::ShapeKey() const {
    const Mesh* m = sharedMesh.get();
    // Addresses and sizes stand for the contents, which would be slow to hash at each sync; a mesh
    // edited in place shows through its version.
    std::uint64_t words[] = {reinterpret_cast<std::uintptr_t>(points.data()),
                             points.size(),
                             reinterpret_cast<std::uintptr_t>(m),
                             m ? m->version : 0,
                             m ? m->positions.size() : 0,
                             m ? reinterpret_cast<std::uintptr_t>(m->positions.data()) : 0};
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint64_t w : words) {
        h ^= w;
        h *= 1099511628211ull;
    }
    return h;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vec3& scale) const {
    const std::vector<Vec3>* src = &points;
    if (src->empty() && sharedMesh)
        src = &sharedMesh->positions;
    if (src->empty())
        return nullptr;
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& p : *src)
        hull->addPoint(ToBt(p * scale), false);
    hull->recalcLocalAabb();
    // Drops points inside the hull, which only cost time in collision tests.
    if (hull->getNumPoints() > 24)
        hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    // Again, because the box includes the margin just set.
    hull->recalcLocalAabb();
    return hull;
}

} // namespace sawfly
