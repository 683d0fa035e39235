/*
 * Turns finger movements into touch events on Input and works out where to touch from the screen
 * size, the main camera and button rects. The path builders only return points; FingerPath takes
 * such a list and feeds one point per Step, while HeldFinger keeps one touch open until Lift.
 * Nothing here waits, so the caller sets the speed by how often it calls.
 */
#include "app/common/FingerGestures.h"

#include "game/player/SpecialSawControls.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace sawfly {

void FingerPath::Start(std::int64_t finger, std::vector<Vec2> path) {
    finger_ = finger;
    path_ = std::move(path);
    at_ = 0;
}

bool FingerPath::Step() {
    if (!active())
        return false;
    const Vec2 p = path_[at_];
    // Seven points give a down, five moves and an up; the last point is fed only as the up.
    if (at_ == 0)
        Input::FeedTouchDown(finger_, p);
    else if (at_ + 1 < path_.size())
        Input::FeedTouchMove(finger_, p);
    if (at_ + 1 == path_.size() && at_ > 0)
        Input::FeedTouchUp(finger_, p);
    ++at_;
    return true;
}

void HeldFinger::MoveTo(Vec2 at) {
    if (!down_)
        Input::FeedTouchDown(finger_, at);
    else if (at != at_)
        Input::FeedTouchMove(finger_, at);
    down_ = true;
    at_ = at;
}

void HeldFinger::Lift() {
    if (!down_)
        return;
    Input::FeedTouchUp(finger_, at_);
    down_ = false;
}

std::vector<Vec2> TitleSwipePath(Vec2 screen, int frames) {
    const Vec2 start(screen.x * 0.5f, screen.y * 0.3f);
    std::vector<Vec2> path;
    // Six frames make seven points, rising from 0.3 to 0.6 of the height.
    for (int i = 0; i <= frames; ++i)
        path.push_back(start + Vec2(0, screen.y * 0.05f * static_cast<float>(i)));
    return path;
}

Vec2 SlashCentre(World& world, Vec2 screen) {
    Vec2 centre(screen.x * 0.5f, screen.y * 0.4f);
    Camera* cam = Camera::main(world);
    if (auto* saw = world.FindObjectOfType<SpecialSawControls>(); saw && cam) {
        const Vec3 p = cam->WorldToScreenPoint(saw->transform().position(), screen);
        // A saw outside the screen leaves the default centre. On a screen 1000 wide, x is held
        // between 300 and 700.
        if (p.z > 0 && p.x > 0 && p.y > 0 && p.x < screen.x && p.y < screen.y)
            centre = Vec2(std::clamp(p.x, screen.x * 0.3f, screen.x * 0.7f), p.y);
    }
    return centre;
}

std::vector<Vec2> SlashPath(Vec2 centre, float reach, int frames) {
    std::vector<Vec2> path;
    // Needs `frames` above zero, as it divides.
    for (int i = 0; i <= frames; ++i)
        path.push_back(centre +
                       Vec2(-reach + 2.f * reach * static_cast<float>(i) / static_cast<float>(frames), 0));
    return path;
}

Vec2 ButtonCentre(const Button& button) {
    if (const auto* rt = button.GetComponent<RectTransform>())
        return rt->GetScreenRect().center();
    return Screen::size() * 0.5f;
}

bool Shown(const Ref<GameObject>& object) {
    return object && object->activeInHierarchy();
}

} // namespace sawfly
