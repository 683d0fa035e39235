/*
 * Ties a collider's life to the physics world: enabling adds it, disabling or destroying removes
 * it, and a move only queues it for the next sync. physics_ is set while it is registered, so the
 * other calls do nothing once it is null.
 */
#include "platform/physics/Collider.h"

#include "platform/io/Fields.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

#include <bit>
#include <cstring>

namespace sawfly {

Collider::Collider() = default;

Collider::~Collider() {
    // Only a world being torn down deletes a collider that is still registered.
    if (physics_)
        physics_->Forget(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::For(world()).Add(*this);
}

void Collider::OnWatchedMove(Transform&) {
    if (physics_)
        physics_->Moved(*this);
}

void Collider::OnDisable() {
    if (physics_)
        physics_->Remove(*this);
}

void Collider::OnDestroy() {
    if (physics_)
        physics_->Remove(*this);
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    if (!sim_ || !sim_->shape)
        return {t.position(), Vec3(0)};
    btVector3 mn, mx;
    // The pose is read now, while the shape has the scale of the last sync.
    sim_->shape->getAabb(ToBt(t.TransformPoint(center), t.rotation()), mn, mx);
    return Bounds::FromMinMax(FromBt(mn), FromBt(mx));
}

void Collider::VisitFields(FieldVisitor& v) {
    Field(v, "isTrigger", isTrigger);
}

} // namespace sawfly
