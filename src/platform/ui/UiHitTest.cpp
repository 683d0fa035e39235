/*
 * Finds the topmost button under a point, and lists the buttons that can take touches, by walking
 * the objects below each root canvas. Both go through the canvases in ascending sorting order and
 * depth first, parent before children. The search and the list repeat the same filters, so a
 * change to one belongs in the other too.
 */
#include "platform/ui/UiHitTest.h"

#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace sawfly {

namespace {

// Visits the subtree in drawing order; the last hit found is the topmost.
void Walk(GameObject& go, const Vec2& point, const Vec2& screen, float sf, Button*& hit) {
    if (!go.activeInHierarchy())
        return;
    // A disabled canvas cuts off its whole subtree, while a button that is not interactable drops
    // only itself and its children are still searched.
    for (Canvas* c : go.GetComponents<Canvas>())
        if (!c->enabled())
            return;
    for (Button* b : go.GetComponents<Button>()) {
        if (!b->IsInteractable())
            continue;
        RectTransform* rt = go.GetComponent<RectTransform>();
        if (rt && rt->GetScreenRect(screen, sf).Contains(point))
            hit = b;
    }
    for (Transform* child : go.transform().children())
        Walk(child->gameObject(), point, screen, sf, hit);
}

void Collect(GameObject& go, std::vector<Button*>& out) {
    if (!go.activeInHierarchy())
        return;
    for (Canvas* c : go.GetComponents<Canvas>())
        if (!c->enabled())
            return;
    for (Button* b : go.GetComponents<Button>())
        if (b->IsInteractable() && go.GetComponent<RectTransform>())
            out.push_back(b);
    for (Transform* child : go.transform().children())
        Collect(child->gameObject(), out);
}

std::vector<Canvas*> RootCanvases(World& world) {
    std::vector<Canvas*> roots;
    // Nested canvases are left out because the walk from their root reaches them; kept, their
    // buttons would be listed twice.
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (Canvas::RootOf(c->transform()) == c)
            roots.push_back(c);
    // The stable sort keeps canvases of equal order as the world listed them, so ties do not
    // reshuffle between calls.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

} // namespace

std::vector<Button*> UiButtons(World& world) {
    std::vector<Button*> out;
    for (Canvas* c : RootCanvases(world))
        Collect(c->gameObject(), out);
    return out;
}

Button* UiHitTest(World& world, const Vec2& point, const Vec2& screen) {
    const std::vector<Canvas*> roots = RootCanvases(world);
    Button* hit = nullptr;
    // `hit` carries over from canvas to canvas, so with orders 0 and 5 a button hit in the second
    // replaces one from the first.
    for (Canvas* c : roots)
        Walk(c->gameObject(), point, screen, c->GetScaleFactor(screen), hit);
    return hit;
}

Button* UiHitTest(World& world, const Vec2& point) {
    return UiHitTest(world, point, Screen::size());
}

} // namespace sawfly
