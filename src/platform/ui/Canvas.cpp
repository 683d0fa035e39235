/*
 * Works out how many pixels a canvas unit takes on a given screen, and finds the canvas that
 * governs a transform.
 */
#include "platform/ui/Canvas.h"

#include "platform/io/Fields.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

float Canvas::GetScaleFactor(const Vec2& screen) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor;
    Vec2 reference = referenceResolution;
    if (screen.x > screen.y && landscapeReferenceResolution.x > 0 && landscapeReferenceResolution.y > 0)
        reference = landscapeReferenceResolution;
    // A size of zero or less has no usable ratio or logarithm, so the scale falls back to 1.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    // With a 1080x1920 reference on a 1080x2400 screen the ratios are 1 and 1.25: Expand takes 1,
    // Shrink takes 1.25.
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screen.x / reference.x, screen.y / reference.y);
    if (screenMatchMode == ScreenMatchMode::Shrink)
        return std::max(screen.x / reference.x, screen.y / reference.y);
    // Blend in log space, so that matching halfway between a doubled width and a halved
    // height gives 1.
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // Ratios of 2 and 8 have logs 1 and 3; halfway is 2, which gives a scale of 4.
    return std::exp2(logW + (logH - logW) * m);
}

Canvas* Canvas::RootOf(const Transform& t) {
    Canvas* root = nullptr;
    // The walk goes on past the first canvas it meets, so a nested canvas gives way to the one
    // above it.
    for (const Transform* p = &t; p; p = p->parent())
        if (Canvas* c = p->gameObject().GetComponent<Canvas>())
            root = c;
    return root;
}

void Canvas::VisitFields(FieldVisitor& v) {
    Field(v, "uiScaleMode", uiScaleMode);
    Field(v, "referenceResolution", referenceResolution);
    Field(v, "landscapeReferenceResolution", landscapeReferenceResolution);
    Field(v, "matchWidthOrHeight", matchWidthOrHeight);
    Field(v, "screenMatchMode", screenMatchMode);
    Field(v, "scaleFactor", scaleFactor);
    Field(v, "sortingOrder", sortingOrder);
}

} // namespace sawfly
