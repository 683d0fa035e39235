/*
 * Turns anchors, pivots and local scales into rectangles. Resolve walks from just below the root
 * canvas down to the element, carrying one LayoutFrame that each RectTransform replaces with its
 * own. GetScreenRect maps the last frame to pixels, while GetSize takes its size as it is, before
 * any local scale.
 */
#include "platform/ui/RectTransform.h"

#include "platform/io/Fields.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

#include <vector>

namespace sawfly {

namespace {

// Maps a node's local coordinates (origin at its pivot, canvas units) to screen pixels,
// with the node's own rectangle in those coordinates.
struct LayoutFrame {
    Vec2 origin{0};
    Vec2 scale{1};
    Vec2 min{0};
    Vec2 size{0};
};

// For the root canvas' own transform the chain is empty and the result is the whole screen. With a
// 1600x900 screen and sf 2 the first frame is 800x450 units; a default 100x100 child gets origin
// (800, 450) and min (-50, -50), which is 200x200 pixels at (700, 350).
LayoutFrame Resolve(const Transform& t, const Vec2& screen, float sf) {
    // The root canvas covers the screen; so does the screen for a hierarchy without one.
    const Canvas* root = Canvas::RootOf(t);
    const Transform* stop = root ? &root->transform() : nullptr;
    std::vector<const Transform*> chain;
    for (const Transform* p = &t; p && p != stop; p = p->parent())
        chain.push_back(p);

    LayoutFrame f{Vec2(0), Vec2(sf), Vec2(0), screen / sf};
    // The chain was gathered from child to parent, but a rectangle needs its parent's first, hence
    // the reverse order.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const RectTransform* rt = (*it)->gameObject().GetComponent<RectTransform>();
        if (!rt)
            continue; // a plain object passes its parent's rectangle on
        Vec2 aMin = f.min + f.size * rt->anchorMin;
        Vec2 aMax = f.min + f.size * rt->anchorMax;
        Vec2 size = (aMax - aMin) + rt->sizeDelta;
        Vec2 pivotPos = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
        Vec2 s((*it)->localScale().x, (*it)->localScale().y);
        // The origin uses the parent's scale only, so the element's own scale resizes it about its
        // pivot without moving the pivot.
        f = {f.origin + f.scale * pivotPos, f.scale * s, -size * rt->pivot, size};
    }
    return f;
}

} // namespace

Rect RectTransform::GetScreenRect(const Vec2& screenSize) const {
    Canvas* c = Canvas::RootOf(transform());
    return GetScreenRect(screenSize, c ? c->GetScaleFactor(screenSize) : 1.f);
}

Rect RectTransform::GetScreenRect() const {
    return GetScreenRect(Screen::size());
}

Rect RectTransform::GetScreenRect(const Vec2& screenSize, float scaleFactor) const {
    if (scaleFactor <= 0)
        scaleFactor = 1;
    LayoutFrame f = Resolve(transform(), screenSize, scaleFactor);
    Vec2 a = f.origin + f.scale * f.min;
    Vec2 b = f.origin + f.scale * (f.min + f.size);
    // A negative scale or size swaps the corners; sorting them keeps width and height from going
    // negative.
    Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::GetSize(const Vec2& screenSize) const {
    Canvas* c = Canvas::RootOf(transform());
    float sf = c ? c->GetScaleFactor(screenSize) : 1.f;
    return Resolve(transform(), screenSize, sf > 0 ? sf : 1.f).size;
}

void RectTransform::VisitFields(FieldVisitor& v) {
    Field(v, "anchorMin", anchorMin);
    Field(v, "anchorMax", anchorMax);
    Field(v, "pivot", pivot);
    Field(v, "anchoredPosition", anchoredPosition);
    Field(v, "sizeDelta", sizeDelta);
}

} // namespace sawfly
