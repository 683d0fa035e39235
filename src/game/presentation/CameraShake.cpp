/*
 * Lays a fading wobble over the main camera's view. Shake sets strength and duration, and
 * LateUpdate clears the last offset before writing a new one, so offsets do not add up and a
 * camera that stops being the main one is left unshifted.
 */
#include "game/presentation/CameraShake.h"

#include "platform/render/Camera.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

void CameraShake::Shake(float strength, float seconds) {
    // Compared at its faded strength: a shake of 1 with a quarter of its time left counts as 0.25,
    // so 0.2 is ignored and 0.3 replaces it.
    if (left_ > 0 && strength_ * (left_ / length_) > strength)
        return;
    strength_ = strength;
    // The minimum keeps length_ above zero, as it is a divisor.
    length_ = left_ = std::max(seconds, 1e-3f);
}

void CameraShake::Settle() {
    if (Camera* cam = camera_.Get())
        cam->viewOffset = Vec3(0);
    camera_ = Ref<Camera>();
}

void CameraShake::LateUpdate() {
    if (left_ <= 0 && !camera_)
        return;
    Settle();
    left_ -= world().time().deltaTime;
    Camera* cam = Camera::main(world());
    if (left_ <= 0 || !cam)
        return;
    // Its own wobble, not the game's random source: a shake changes nothing of the play.
    const float s = strength_ * (left_ / length_);
    const float a = left_ * 97.f;
    cam->viewOffset = Vec3(s * std::sin(a), s * std::cos(a * 1.37f), 0);
    camera_ = cam;
}

} // namespace sawfly
