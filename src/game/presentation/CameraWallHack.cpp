/*
 * Casts a ray from the camera to the visual each frame and scales the visual by what the ray meets
 * first. A hit with the visual's own tag shrinks it to 0, another hit grows it to 10, and no hit
 * leaves its scale alone.
 */
#include "game/presentation/CameraWallHack.h"

#include "platform/io/Fields.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tweens.h"

#include <cstdint>

namespace sawfly {

void CameraWallHack::Update() {
    GameObject* visual = CutVisualObject.Get();
    if (!visual)
        return;
    Vec3 origin = transform().position();
    Vec3 toVisual = visual->transform().position() - origin;
    if (glm::dot(toVisual, toVisual) <= 0)
        return;
    // LayerToWork is a bit mask; its default of -1 becomes a value with all 32 bits set.
    if (!Physics::Raycast(origin, toVisual, hit, Physics::Infinity, static_cast<std::uint32_t>(LayerToWork)))
        return;
    bool clear = hit.gameObject && hit.gameObject->tag == visual->tag;
    Tweens::Scale(visual->transform(), clear ? 0.f : kBlockedScale, kScaleTime);
    hit.collider = nullptr;
    hit.gameObject = nullptr;
    hit.rigidbody = nullptr;
}

void CameraWallHack::VisitFields(FieldVisitor& v) {
    Field(v, "CutVisualObject", CutVisualObject);
    Field(v, "LayerToWork", LayerToWork);
}

} // namespace sawfly
