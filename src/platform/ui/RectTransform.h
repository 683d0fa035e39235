#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace sawfly {

// Layout of a UI element inside its parent's rectangle. The anchors are fractions of the
// parent's rectangle; anchoredPosition places the pivot relative to the anchors (to the
// point between them chosen by the pivot when they are apart); sizeDelta is the size
// beyond the anchors' span. Units are canvas units; the object's local scale (x, y)
// scales the element about its pivot; rotation plays no part.
class RectTransform : public Component {
    SAWFLY_COMPONENT(RectTransform)
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Rectangle in screen pixels (bottom-left origin, y up), scaled by the root canvas'
    // factor for this screen size (1 without a canvas).
    Rect GetScreenRect(const Vec2& screenSize) const;
    // The same on the current screen.
    Rect GetScreenRect() const;
    // The same with a given canvas scale factor.
    Rect GetScreenRect(const Vec2& screenSize, float scaleFactor) const;
    // Size of the rectangle in canvas units.
    Vec2 GetSize(const Vec2& screenSize) const;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
