/*
 * Works out which part of a rectangle a filled image shows, and keeps the fill amount in range
 * whether it is set in code or read from fields.
 */
#include "platform/ui/Image.h"

#include "platform/io/Fields.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

void Image::SetFillAmount(float amount) {
    // NaN is caught first because std::clamp would pass it through.
    fillAmount_ = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f);
}

Rect Image::FilledRect(const Rect& full) const {
    if (type != ImageType::Filled)
        return full;
    Rect r = full;
    if (fillMethod == FillMethod::Horizontal) {
        r.width = full.width * fillAmount_;
        // With x 100, width 200 and amount 0.25, the part is 50 wide, at x 250 from the right or
        // 100 from the left.
        if (fillOrigin == static_cast<int>(OriginHorizontal::Right))
            r.x = full.xMax() - r.width;
    } else if (fillMethod == FillMethod::Vertical) {
        r.height = full.height * fillAmount_;
        if (fillOrigin == static_cast<int>(OriginVertical::Top))
            r.y = full.yMax() - r.height;
    }
    return r;
}

void Image::VisitFields(FieldVisitor& v) {
    VisitGraphicFields(v);
    Field(v, "sprite", sprite_);
    Field(v, "type", type);
    Field(v, "fillMethod", fillMethod);
    Field(v, "fillAmount", fillAmount_);
    // Field writes the member directly, so the limit is applied afterwards.
    if (v.Reading())
        SetFillAmount(fillAmount_);
    Field(v, "fillOrigin", fillOrigin);
    Field(v, "fillClockwise", fillClockwise);
    Field(v, "preserveAspect", preserveAspect);
}

} // namespace sawfly
