/*
 * Recomputes a camera's viewport in LateUpdate from the screen rectangles of two UI panels. The
 * sums are done in pixels, with the margin scaled up from canvas units, and then divided by the
 * screen size to give fractions of the screen. If a reference, the camera or a gap is lacking, the
 * last viewport stays.
 */
#include "game/presentation/ViewportBetween.h"

#include "platform/io/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace sawfly {

void ViewportBetween::LateUpdate() {
    const RectTransform* above = Above.Get();
    const RectTransform* below = Below.Get();
    auto* camera = GetComponent<Camera>();
    const Vec2 screen = Screen::size();
    if (!above || !below || !camera || screen.x <= 0 || screen.y <= 0)
        return;
    const Rect a = above->GetScreenRect(screen), b = below->GetScreenRect(screen);
    const Canvas* canvas = Canvas::RootOf(above->transform());
    const float m = margin * (canvas ? canvas->GetScaleFactor(screen) : 1);
    // y grows upward: with b.yMax() 300, a.y 900 and m 24 the gap runs from 324 to 876, a height
    // of 552.
    const float bottom = b.yMax() + m, top = a.y - m;
    if (top <= bottom)
        return;
    camera->rect = Rect(a.x / screen.x, bottom / screen.y, a.width / screen.x, (top - bottom) / screen.y);
}

void ViewportBetween::VisitFields(FieldVisitor& v) {
    Field(v, "Above", Above);
    Field(v, "Below", Below);
    Field(v, "margin", margin);
}

} // namespace sawfly
