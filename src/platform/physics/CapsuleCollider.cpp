/*
 * Turns a capsule's radius, height and axis into a Bullet capsule with the object's scale baked
 * in, and hands its fields to a visitor.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/io/Fields.h"
#include "platform/physics/BulletBridge.h"

#include <algorithm>

namespace sawfly {

void CapsuleCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    Field(v, "center", center);
    Field(v, "radius", radius);
    Field(v, "height", height);
    Field(v, "direction", direction);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vec3& scale) const {
    int axis = std::clamp(direction.get(), 0, 2);
    Vec3 s = glm::abs(scale);
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::max(std::abs(radius) * across, 1e-4f);
    float length = std::abs(height) * s[axis];
    // Bullet wants the distance between the cap centres: radius 0.5 and height 2 give 1, and a
    // height below the diameter gives 0, a sphere.
    float straight = std::max(length - 2.f * r, 0.f);
    switch (axis) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, straight);
    default:
        return std::make_unique<btCapsuleShape>(r, straight);
    }
}

} // namespace sawfly
