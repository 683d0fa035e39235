#pragma once
#include "platform/physics/Collider.h"

namespace sawfly {

// A sphere of `radius` around `center`; the largest axis of the object's scale applies.
class SphereCollider : public Collider {
    SAWFLY_COMPONENT(SphereCollider)
  public:
    Watched<float> radius = 0.5f;

    void VisitFields(FieldVisitor& v) override;

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
    std::uint64_t ShapeKey() const override { return Hash({radius}); }
};

} // namespace sawfly
