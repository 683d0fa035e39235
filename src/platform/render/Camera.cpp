/*
 * Registers cameras with their world's RenderSystem and converts points between world, viewport
 * and screen. Each conversion builds on pixelRect, which clips the viewport to the screen, and on
 * the camera matrices, which are worked out afresh from the transform and fields at every call.
 * Screen conversions go through viewport space, so the rect is handled in one place.
 */
#include "platform/render/Camera.h"

#include "platform/io/Fields.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace sawfly {

Camera::~Camera() {
    // Null until Awake has run, so a camera that never woke has nothing to remove.
    if (system_)
        system_->Remove(this);
}

void Camera::Awake() {
    system_ = &RenderSystem::For(world());
    system_->Add(this);
}

void Camera::VisitFields(FieldVisitor& v) {
    Field(v, "fieldOfView", fieldOfView);
    Field(v, "nearClipPlane", nearClipPlane);
    Field(v, "farClipPlane", farClipPlane);
    // The rect is stored as one vector in the order x, y, width, height; changing that order would
    // misread saved scenes.
    Vec4 r(rect.x, rect.y, rect.width, rect.height);
    Field(v, "rect", r);
    rect = Rect(r.x, r.y, r.z, r.w);
    Field(v, "depth", depth);
    Field(v, "clearFlags", clearFlags);
    Field(v, "backgroundColor", backgroundColor);
    Field(v, "cullingMask", cullingMask);
}

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    return w ? main(*w) : nullptr;
}

Camera* Camera::main(const World& world) {
    RenderSystem* s = RenderSystem::Find(world);
    if (!s)
        return nullptr;
    for (Camera* c : s->cameras())
        if (c && c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera"))
            return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras(const World& world) {
    std::vector<Camera*> out;
    if (RenderSystem* s = RenderSystem::Find(world))
        for (Camera* c : s->cameras())
            if (c && c->isActiveAndEnabled())
                out.push_back(c);
    return out;
}

Rect Camera::pixelRect(Vec2 screen) const {
    // Clips the edges rather than the size: x -0.25 with width 0.5 gives edges 0 and 0.25, which
    // is 200 pixels of an 800-pixel screen.
    float x0 = std::clamp(rect.x, 0.f, 1.f), x1 = std::clamp(rect.x + rect.width, 0.f, 1.f);
    float y0 = std::clamp(rect.y, 0.f, 1.f), y1 = std::clamp(rect.y + rect.height, 0.f, 1.f);
    return {x0 * screen.x, y0 * screen.y, std::max(0.f, x1 - x0) * screen.x,
            std::max(0.f, y1 - y0) * screen.y};
}

float Camera::aspect(Vec2 screen) const {
    Rect p = pixelRect(screen);
    // An empty viewport gives 1, so the projection never divides by zero.
    return p.width > 0 && p.height > 0 ? p.width / p.height : 1.f;
}

bool Camera::Draws(Vec2 screen) const {
    if (!isActiveAndEnabled())
        return false;
    Rect p = pixelRect(screen);
    return p.width > 0 && p.height > 0;
}

Mat4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    // Read from right to left: the offset applies in the camera's own frame, then rotation, then
    // position. The object's scale is left out, so view z stays in world units.
    return glm::translate(Mat4(1), t.position()) * glm::mat4_cast(glm::normalize(t.rotation())) *
           glm::translate(Mat4(1), viewOffset);
}

Mat4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

Mat4 Camera::projectionMatrix(Vec2 screen) const {
    // Keeps near above zero and far beyond near, since the projection divides by their difference.
    // Near 0.3 with far 0 gives a far of 0.30003.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n * 1.0001f);
    return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect(screen), n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world, Vec2 screen) const {
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
    Vec4 clip = projectionMatrix(screen) * view;
    float w = clip.w;
    // A point level with the camera has w near 0; a tiny value of the same sign avoids dividing by
    // zero. Points behind keep a negative w, so their x and y come out mirrored and only z tells
    // them apart.
    if (std::fabs(w) < 1e-7f)
        w = w < 0 ? -1e-7f : 1e-7f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp, Vec2 screen) const {
    float tanHalf = std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
    float z = vp.z;
    // Undoes the projection without a matrix inverse: at depth z the half height is tanHalf * z.
    // With a field of view of 60, aspect 1 and z 10, viewport x 1 lies about 5.77 to the right.
    Vec3 view((vp.x * 2 - 1) * tanHalf * aspect(screen) * z, (vp.y * 2 - 1) * tanHalf * z, z);
    return Vec3(cameraToWorldMatrix() * Vec4(view, 1));
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& vp, Vec2 screen) const {
    Rect p = pixelRect(screen);
    return {p.x + vp.x * p.width, p.y + vp.y * p.height, vp.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s, Vec2 screen) const {
    Rect p = pixelRect(screen);
    // With the rect on the right half of an 800-pixel screen, x 600 gives (600 - 400) / 400 = 0.5.
    // An empty rect gives 0 instead of dividing by zero.
    return {p.width > 0 ? (s.x - p.x) / p.width : 0.f, p.height > 0 ? (s.y - p.y) / p.height : 0.f, s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screen) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world, screen), screen);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s, Vec2 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s, screen), screen);
}

Ray Camera::ViewportPointToRay(const Vec3& vp, Vec2 screen) const {
    // Only x and y of the viewport point count; its z is replaced by the near distance.
    Vec3 nearPoint = ViewportToWorldPoint(Vec3(vp.x, vp.y, nearClipPlane), screen);
    Vec3 eye = transform().position();
    return Ray(nearPoint, nearPoint - eye);
}

Ray Camera::ScreenPointToRay(const Vec3& s, Vec2 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(s, screen), screen);
}

} // namespace sawfly
