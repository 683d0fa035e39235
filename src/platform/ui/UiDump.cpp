/*
 * Lists what the UI shows as flat items and writes them as JSON. CollectUiItems sorts the root
 * canvases and sends one Collector through each tree, parents before children, so the order of
 * items follows the drawing order. Layout is done with y up, and rectangles are flipped to y down
 * as items are stored.
 */
#include "platform/ui/UiDump.h"

#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace sawfly {

namespace {

// The item list is shared by all canvases, so control indices hold across the whole result; scale
// is set anew for each root.
struct Collector {
    const FontAtlas& font;
    Vec2 screen;
    float scale = 1;
    std::vector<UiItem> items;

    // The top edge becomes y: on a screen 900 high, y 100 with height 50 gives 750.
    Rect TopLeft(const Rect& r) const { return Rect(r.x, screen.y - r.yMax(), r.width, r.height); }

    static const Text* Caption(GameObject& go) {
        for (Text* t : go.GetComponentsInChildren<Text>())
            if (t->IsVisible() && !t->text.empty())
                return t;
        return nullptr;
    }

    // An inactive object or a disabled canvas drops its whole subtree. `control` is passed by
    // value, so a button's index reaches its own graphics and descendants but not its siblings.
    void Walk(GameObject& go, const std::string& parentPath, int control) {
        if (!go.activeInHierarchy())
            return;
        for (Canvas* c : go.GetComponents<Canvas>())
            if (!c->enabled())
                return;
        const std::string path = parentPath.empty() ? go.name : parentPath + "/" + go.name;
        const RectTransform* rt = go.GetComponent<RectTransform>();
        const Rect box = rt ? rt->GetScreenRect(screen, scale) : Rect(0, 0, screen.x, screen.y);
        Button* button = go.GetComponent<Button>();
        if (button && button->enabled()) {
            // The button's item carries the control from above it, since its own index is taken
            // only afterwards.
            UiItem b{"button", "", TopLeft(box), TopLeft(box), path, control};
            if (const Text* caption = Caption(go))
                b.text = caption->text;
            // Taken before the push, this is the position the button is about to fill; items are
            // only appended, so it stays valid.
            control = static_cast<int>(items.size());
            items.push_back(b);
        }
        for (Graphic* g : go.GetComponents<Graphic>()) {
            if (!g->enabled() || g->color.a <= 0)
                continue;
            if (auto* text = dynamic_cast<Text*>(g)) {
                if (text->text.empty())
                    continue;
                const float size = font.DrawnSize(*text, scale, box);
                const Rect ink = font.InkBounds(text->text, size, text->bold, box, text->alignment);
                items.push_back({"text", text->text, TopLeft(ink), TopLeft(box), path, control});
            } else if (auto* image = dynamic_cast<Image*>(g)) {
                if (button && button->enabled())
                    continue; // the button's face
                const Rect shown = image->FilledRect(box);
                // A horizontal or vertical fill of 0 leaves nothing to list.
                if (shown.width <= 0 || shown.height <= 0)
                    continue;
                items.push_back({"image", "", TopLeft(shown), TopLeft(box), path, control});
            }
        }
        for (Transform* child : go.transform().children())
            Walk(child->gameObject(), path, control);
    }
};

// Tenths of a pixel: enough for a layout, and short.
double Tenth(float v) {
    // Widened to double first, so 12.34 becomes 12.3 and prints without a float's stray digits.
    return std::round(static_cast<double>(v) * 10) / 10;
}

nlohmann::json RectJson(const Rect& r) {
    return {Tenth(r.x), Tenth(r.y), Tenth(r.width), Tenth(r.height)};
}

} // namespace

std::vector<UiItem> CollectUiItems(World& world, Vec2 screen, const FontAtlas& font) {
    std::vector<Canvas*> roots;
    // Nested canvases are skipped here because the walk from their root reaches them.
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (Canvas::RootOf(c->transform()) == c)
            roots.push_back(c);
    // Stable, so canvases with equal sortingOrder keep the order they were found in.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    Collector c{font, screen, 1, {}};
    for (Canvas* root : roots) {
        c.scale = root->GetScaleFactor(screen);
        c.Walk(root->gameObject(), "", -1);
    }
    // A member is not moved implicitly on return, so without std::move the list would be copied.
    return std::move(c.items);
}

std::string UiItemsJson(const std::vector<UiItem>& items, Vec2 screen) {
    // One item a line.
    std::string out = "{\"screen\": " + nlohmann::json({screen.x, screen.y}).dump() + ", \"items\": [";
    // The separator goes before each item and gains its comma after the first, which leaves none
    // trailing.
    const char* sep = "\n";
    for (const UiItem& i : items) {
        nlohmann::json j = {{"kind", i.kind},
                            {"rect", RectJson(i.rect)},
                            {"box", RectJson(i.box)},
                            {"path", i.path},
                            {"control", i.control}};
        if (i.kind != "image")
            j["text"] = i.text;
        out += sep + j.dump();
        sep = ",\n";
    }
    return out + "\n]}";
}

} // namespace sawfly
