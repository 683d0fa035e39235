#pragma once
#include "platform/math/Math.h"

#include <string>
#include <vector>

namespace sawfly {

class FontAtlas;
class World;

// One visible element of the screen's UI.
struct UiItem {
    std::string kind; // "text", "button" or "image"
    std::string text; // a text's own, a button's caption (its first text), else empty
    Rect rect;        // screen pixels from the top left, y down; a text's is its ink
    Rect box;         // the element's own rect, in the same pixels
    std::string path; // object names from the canvas down, '/' between them
    int control = -1; // the index of the button this item belongs to, or -1
};

// Every visible text, button and image of the world's canvases, in drawing order (later
// ones on top). A button is one item; an image on a button's own object is its face and
// is not listed apart. Texts are measured with `font` at the size they are drawn.
std::vector<UiItem> CollectUiItems(World& world, Vec2 screen, const FontAtlas& font);

// {"screen": [w, h], "items": [{"kind", "text", "rect": [x, y, w, h], "box", "path",
// "control"}, ...]}
std::string UiItemsJson(const std::vector<UiItem>& items, Vec2 screen);

} // namespace sawfly
