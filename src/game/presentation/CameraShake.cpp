#include "game/presentation/CameraShake.h"

#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include <algorithm>
#include <cmath>

namespace sawfly {

void CameraShake::Shake(float strength, float seconds) {
    if (left_ > 0 && strength_ * (left_ / length_) > strength)
        return;
    strength_ = strength;
    length_ = left_ = std::max(seconds, 1e-3f);
}

void CameraShake::Settle() {
    // The offset comes off only where nothing else has placed the camera since.
    if (Transform* cam = camera_.Get(); cam && cam->localPosition() == leftAt_)
        cam->SetLocalPosition(cam->localPosition() - offset_);
    offset_ = Vec3(0);
    camera_ = Ref<Transform>();
}

void CameraShake::LateUpdate() {
    if (left_ <= 0 && !camera_)
        return;
    Settle();
    left_ -= world().time().deltaTime;
    Camera* cam = Camera::main(world());
    if (left_ <= 0 || !cam)
        return;
    const float s = strength_ * (left_ / length_);
    // Its own wobble, not the game's random source: a shake changes nothing of the play.
    const float a = left_ * 97.f;
    offset_ = Vec3(s * std::sin(a), s * std::cos(a * 1.37f), 0);
    Transform& t = cam->transform();
    t.SetLocalPosition(t.localPosition() + offset_);
    camera_ = &t;
    leftAt_ = t.localPosition();
}

} // namespace sawfly
