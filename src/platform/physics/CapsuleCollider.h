#pragma once
#include "platform/physics/Collider.h"

namespace sawfly {

// A capsule around `center` along the object's axis `direction` (0 X, 1 Y, 2 Z); `height`
// is the whole length, caps included.
class CapsuleCollider : public Collider {
    SAWFLY_COMPONENT(CapsuleCollider)
  public:
    Watched<float> radius = 0.5f;
    Watched<float> height = 2.f;
    Watched<int> direction = 1;

    void VisitFields(FieldVisitor& v) override;

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
    std::uint64_t ShapeKey() const override { return Hash({radius, height, float(direction)}); }
};

} // namespace sawfly
