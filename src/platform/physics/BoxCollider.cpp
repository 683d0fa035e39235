/*
 * Exposes a box's centre and size as fields and builds its Bullet shape.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/io/Fields.h"
#include "platform/physics/BulletBridge.h"

namespace sawfly {

void BoxCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    Field(v, "center", center);
    Field(v, "size", size);
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vec3& scale) const {
    // Bullet takes half extents; abs undoes mirroring, so size 2 at scale -3 gives 3.
    Vec3 half = glm::max(glm::abs(size.get() * scale) * 0.5f, Vec3(1e-4f));
    return std::make_unique<btBoxShape>(ToBt(half));
}

} // namespace sawfly
