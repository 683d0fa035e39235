/*
 * Keeps one focus over a filtered list of buttons and draws it as four bars on a separate canvas,
 * working in screen pixels with y up. Each frame SetCandidates comes first and repairs the focus,
 * then Move may shift it, and Show places the bars last. Buttons and frame objects are held as
 * Refs that can come up empty, so Move and Show look them up again before using them.
 */
#include "platform/ui/ButtonFocus.h"

#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

Vec2 ButtonFocus::CentreOf(const Button& b) {
    const auto* rt = b.GetComponent<RectTransform>();
    return rt ? rt->GetScreenRect().center() : Vec2(0);
}

void ButtonFocus::SetCandidates(const std::vector<Button*>& buttons) {
    candidates_.clear();
    // Show uses the RectTransform of the focused button without a null check, so buttons lacking
    // one must be left out here.
    for (Button* b : buttons)
        if (b && b->IsInteractable() && b->GetComponent<RectTransform>())
            candidates_.emplace_back(b);
    Button* now = focused_.Get();
    // A focus that is still listed stays put; otherwise the call made each frame would undo every
    // Move.
    const bool kept = now && std::any_of(candidates_.begin(), candidates_.end(),
                                         [&](const Ref<Button>& c) { return c.Get() == now; });
    if (kept)
        return;
    focused_ = {};
    // Reading order: the top one first, left before right on a row.
    Button* first = nullptr;
    Vec2 best(0);
    for (const Ref<Button>& c : candidates_) {
        Vec2 p = CentreOf(*c);
        // Centres within one pixel of height count as one row. With the best at (300, 500), a
        // button at (100, 499.5) replaces it, but one at (100, 498) is on a lower row and does
        // not.
        if (!first || p.y > best.y + 1 || (std::fabs(p.y - best.y) <= 1 && p.x < best.x)) {
            first = c.Get();
            best = p;
        }
    }
    if (first)
        focused_ = Ref<Button>(first);
}

bool ButtonFocus::Move(Vec2 direction) {
    Button* from = focused_.Get();
    // A zero direction cannot be normalized, so it is turned away here.
    if (!from || glm::length(direction) <= 0)
        return false;
    const Vec2 dir = glm::normalize(direction);
    const Vec2 at = CentreOf(*from);
    Button* next = nullptr;
    float bestScore = 0;
    for (const Ref<Button>& c : candidates_) {
        Button* b = c.Get();
        if (!b || b == from)
            continue;
        const Vec2 d = CentreOf(*b) - at;
        // `along` is the distance in the direction asked and `across` the distance sideways from
        // that line. Their ratio is the tangent of the angle between them, and 1.732 is the
        // tangent of 60 degrees.
        const float along = glm::dot(d, dir);
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        if (along <= 0 || across > along * 1.732f) // beyond 60 degrees
            continue;
        // Sideways distance counts double, which favours buttons straight ahead. Going right, an
        // offset of (100, 50) scores 100 + 2 * 50 = 200 and loses to one of (180, 0), which scores
        // 180.
        const float score = along + 2.f * across;
        if (!next || score < bestScore) {
            next = b;
            bestScore = score;
        }
    }
    if (!next)
        return false;
    focused_ = Ref<Button>(next);
    return true;
}

void ButtonFocus::MakeFrame() {
    GameObject* root = world_.CreateGameObject("ButtonFocus");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    // At a constant scale of 1 a canvas unit is a pixel, so Show can write screen rects to the
    // bars unconverted.
    canvas->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 1;
    canvas->sortingOrder = 1 << 20;
    root_ = Ref<GameObject>(root);
    const char* names[4] = {"Top", "Bottom", "Left", "Right"};
    for (size_t i = 0; i < bars_.size(); ++i) {
        GameObject* bar = world_.CreateGameObject(names[i], &root->transform());
        auto* rt = bar->AddComponent<RectTransform>();
        // With anchors and pivot at zero, anchoredPosition is the bar's lower left corner measured
        // from that of the canvas.
        rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0);
        auto* image = bar->AddComponent<Image>();
        image->color = kFrameColor;
        image->raycastTarget = false;
        bars_[i] = Ref<GameObject>(bar);
    }
}

void ButtonFocus::Show() {
    Button* b = focused_.Get();
    // The focus itself is kept here; just the frame goes away.
    if (!b || !b->IsInteractable()) {
        if (GameObject* root = root_.Get())
            root->SetActive(false);
        return;
    }
    // One lost bar is enough to rebuild the whole frame. The old root goes first, or its remaining
    // bars would stay on screen beside the new ones.
    if (!root_ || std::any_of(bars_.begin(), bars_.end(), [](const Ref<GameObject>& g) { return !g; })) {
        if (GameObject* stale = root_.Get())
            world_.Destroy(stale);
        MakeFrame();
    }
    root_->SetActive(true);
    const Rect r = b->GetComponent<RectTransform>()->GetScreenRect();
    // For a button rect at (100, 200) sized 80 by 40, the gap of 6 and bar of 5 give lo = (89,
    // 189) and hi = (191, 251), so the top bar is at (89, 246), 102 wide and 5 high.
    const float g = kGapPixels, w = kFramePixels;
    const Vec2 lo(r.x - g - w, r.y - g - w), hi(r.xMax() + g + w, r.yMax() + g + w);
    const std::array<Rect, 4> rects = {
        Rect(lo.x, hi.y - w, hi.x - lo.x, w), // top
        Rect(lo.x, lo.y, hi.x - lo.x, w),     // bottom
        Rect(lo.x, lo.y, w, hi.y - lo.y),     // left
        Rect(hi.x - w, lo.y, w, hi.y - lo.y), // right
    };
    for (size_t i = 0; i < bars_.size(); ++i) {
        auto* rt = bars_[i]->GetComponent<RectTransform>();
        rt->anchoredPosition = Vec2(rects[i].x, rects[i].y);
        rt->sizeDelta = Vec2(rects[i].width, rects[i].height);
    }
}

// The frame's objects are switched off, not destroyed, so the next Show can use them again.
void ButtonFocus::Hide() {
    focused_ = {};
    candidates_.clear();
    if (GameObject* root = root_.Get())
        root->SetActive(false);
}

} // namespace sawfly
