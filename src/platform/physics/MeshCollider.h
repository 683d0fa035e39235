#pragma once
#include "platform/physics/Collider.h"

#include <vector>

namespace sawfly {

// The convex hull of a point set: `points` when given, else the positions of `sharedMesh`.
// Only convex hulls are simulated; `convex` is kept for the scene files.
class MeshCollider : public Collider {
    SAWFLY_COMPONENT(MeshCollider)
  public:
    bool convex = true;
    MeshPtr sharedMesh;
    std::vector<Vec3> points;

    void VisitFields(FieldVisitor& v) override;

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
    std::uint64_t ShapeKey() const override;
    bool ShapeWatched() const override { return false; }
};

} // namespace sawfly
