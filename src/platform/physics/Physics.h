#pragma once
#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace sawfly {

// Queries and settings of the physics. Queries act on the current world
// (World::Current()) and see the transforms as they are at the call. Layer collisions and
// gravity are settings of the run (see RunState).
class Physics {
  public:
    static constexpr std::uint32_t AllLayers = 0xffffffffu;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The first collider the ray meets within maxDistance, on a layer of the mask. Triggers
    // count only with includeTriggers. A ray that starts inside a collider does not hit it.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, std::uint32_t layerMask = AllLayers,
                        bool includeTriggers = false);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                        std::uint32_t layerMask = AllLayers, bool includeTriggers = false);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        std::uint32_t layerMask = AllLayers, bool includeTriggers = false);
    // Every collider the ray meets, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = Infinity,
                                              std::uint32_t layerMask = AllLayers,
                                              bool includeTriggers = false);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              std::uint32_t layerMask = AllLayers,
                                              bool includeTriggers = false);

    // Layers 0..31. Ignored pairs neither collide nor touch triggers; contacts between them
    // end at the next step.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static Vec3 gravity();
    static void SetGravity(const Vec3& g);

    // Pushes moved transforms into the simulation of the current world.
    static void SyncTransforms();
};

} // namespace sawfly
