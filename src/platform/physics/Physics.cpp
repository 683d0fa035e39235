/*
 * Hands ray queries to the physics of the current world, and layer and gravity settings to the
 * run. Current() looks the physics world up for each call; without a world, or with no physics in
 * it yet, a ray finds nothing and SyncTransforms does nothing. The settings need no world, and one
 * created later in the run starts from them. Overloads that take a Ray, or no hit, end in the full
 * forms.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/physics/PhysicsWorld.h"

namespace sawfly {

namespace {
// Find rather than For, so that asking never creates a physics world for a scene that has none.
PhysicsWorld* Current() {
    World* w = World::CurrentOrNull();
    return w ? PhysicsWorld::Find(*w) : nullptr;
}
} // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, bool includeTriggers) {
    PhysicsWorld* p = Current();
    return p && p->Raycast(origin, direction, hit, maxDistance, layerMask, includeTriggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                      bool includeTriggers) {
    // Filled in and thrown away, so this overload costs the same as the full one.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, includeTriggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      bool includeTriggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, includeTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, bool includeTriggers) {
    PhysicsWorld* p = Current();
    return p ? p->RaycastAll(origin, direction, maxDistance, layerMask, includeTriggers)
             : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                            bool includeTriggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, includeTriggers);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    LayerCollisionMatrix::Ignore(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return LayerCollisionMatrix::Ignored(layer1, layer2);
}

Vec3 Physics::gravity() {
    return PhysicsWorld::gravity();
}
void Physics::SetGravity(const Vec3& g) {
    PhysicsWorld::SetGravity(g);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* p = Current())
        p->SyncTransforms();
}

} // namespace sawfly
