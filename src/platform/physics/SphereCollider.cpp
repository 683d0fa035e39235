/*
 * Lists a sphere collider's fields and turns its scaled radius into a Bullet shape.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/io/Fields.h"
#include "platform/physics/BulletBridge.h"

#include <algorithm>

namespace sawfly {

void SphereCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    Field(v, "center", center);
    Field(v, "radius", radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vec3& scale) const {
    Vec3 s = glm::abs(scale);
    // Signs drop out: radius -0.5 at scale (1, -3, 2) gives 0.5 * 3 = 1.5.
    float r = std::abs(radius) * std::max({s.x, s.y, s.z});
    return std::make_unique<btSphereShape>(std::max(r, 1e-4f));
}

} // namespace sawfly
