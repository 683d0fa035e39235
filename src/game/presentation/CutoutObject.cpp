/*
 * Each frame projects the target into the camera's viewport, then casts a ray from the camera to
 * it and writes the hole's centre and size into the materials of the renderers it hits. The camera
 * is looked up once, on this same object; without it or a target, Update does nothing.
 */
#include "game/presentation/CutoutObject.h"

#include "platform/io/Fields.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

#include <cstdint>

namespace sawfly {

void CutoutObject::Awake() {
    mainCamera = GetComponent<Camera>();
}

void CutoutObject::Update() {
    Camera* cam = mainCamera.Get();
    Transform* target = targetObject.Get();
    // A camera not in use shows no hole, and must not move the one its walls show for the
    // camera that is: the walls' materials are shared.
    if (!cam || !cam->isActiveAndEnabled() || !target)
        return;

    Vec3 p = cam->WorldToViewportPoint(target->position());
    float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    // On a 1600 by 800 screen aspect is 2, so a target at viewport (0.5, 0.5) is sent as (0.5,
    // 0.25).
    Vec4 cutoutPos(p.x, p.y / aspect, 0, 0);

    Vec3 origin = cam->transform().position();
    Vec3 toTarget = target->position() - origin;
    float distance = glm::length(toTarget);
    // With the camera exactly on the target there is no direction to cast along.
    if (distance <= 0)
        return;
    // The ray stops at the target, so objects behind it are not hit.
    for (const RaycastHit& h :
         Physics::RaycastAll(origin, toTarget, distance, static_cast<std::uint32_t>(wallMask))) {
        Renderer* renderer = h.gameObject ? h.gameObject->GetComponent<Renderer>() : nullptr;
        if (!renderer)
            continue;
        for (const MaterialPtr& m : renderer->materials()) {
            m->SetVector(kCutoutPos, cutoutPos);
            m->SetFloat(kCutoutSize, kCutoutSizeValue);
            m->SetFloat(kFalloffSize, kFalloffSizeValue);
        }
    }
}

void CutoutObject::VisitFields(FieldVisitor& v) {
    Field(v, "targetObject", targetObject);
    Field(v, "wallMask", wallMask);
}

} // namespace sawfly
