#pragma once
#include "platform/physics/Collider.h"

namespace sawfly {

// A box of `size` around `center`, in the object's space.
class BoxCollider : public Collider {
    SAWFLY_COMPONENT(BoxCollider)
  public:
    Watched<Vec3> size = Vec3(1);

    void VisitFields(FieldVisitor& v) override;

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
    std::uint64_t ShapeKey() const override { return Hash({size->x, size->y, size->z}); }
};

} // namespace sawfly
