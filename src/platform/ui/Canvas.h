#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace sawfly {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How a screen of another shape than the reference scales the canvas: a blend of width and
// height (matchWidthOrHeight), or so that the reference rect fits inside the screen
// (Expand) or covers it (Shrink).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// Root of a screen-space UI. Its rect is the whole screen; the widgets below it are laid
// out in canvas units, which the scale factor turns into pixels.
class Canvas : public Component {
    SAWFLY_COMPONENT(Canvas)
  public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    // When set, the reference of a screen wider than it is tall (a portrait layout keeps
    // its texts readable on a landscape screen by asking for less height).
    Vec2 landscapeReferenceResolution{0, 0};
    // 0 follows the screen's width, 1 its height; in between blends the two.
    float matchWidthOrHeight = 0;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // Pixels per canvas unit with ConstantPixelSize.
    float scaleFactor = 1;
    // Higher draws on top and takes touches first.
    int sortingOrder = 0;

    float GetScaleFactor(const Vec2& screenSize) const;
    // The outermost canvas at or above `t`, or null.
    static Canvas* RootOf(const Transform& t);

    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
