/*
 * Keeps a value inside its range and mirrors it in the fill rect's anchors. Changes go through
 * Set, which clamps, stores, moves the fill and then notifies, so listeners see the new state.
 */
#include "platform/ui/Slider.h"

#include "platform/io/Fields.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue_ == minValue_)
        return 0;
    return math::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

float Slider::Clamp(float v) const {
    if (std::isnan(v))
        v = minValue_;
    // std::clamp needs ordered limits, and minValue may be the larger: from 10 to 0, value 7.5
    // normalizes to 0.25.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_)
        v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float next = Clamp(v);
    if (next == value_)
        return;
    value_ = next;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value itself stays, yet the fill still moves: value 5 in 0..10
    // fills 0.5, and in 2..10 fills 0.375.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue_ + (maxValue_ - minValue_) * math::Clamp01(t));
}

void Slider::UpdateVisuals() {
    RectTransform* fill = fillRect.Get();
    if (!fill)
        return;
    float t = normalizedValue();
    // Only the anchors along the direction are written; the other axis keeps its layout.
    switch (direction) {
    case SliderDirection::LeftToRight:
        fill->anchorMin.x = 0;
        fill->anchorMax.x = t;
        break;
    case SliderDirection::RightToLeft:
        fill->anchorMin.x = 1 - t;
        fill->anchorMax.x = 1;
        break;
    case SliderDirection::BottomToTop:
        fill->anchorMin.y = 0;
        fill->anchorMax.y = t;
        break;
    case SliderDirection::TopToBottom:
        fill->anchorMin.y = 1 - t;
        fill->anchorMax.y = 1;
        break;
    }
}

void Slider::VisitFields(FieldVisitor& v) {
    Field(v, "fillRect", fillRect);
    Field(v, "direction", direction);
    Field(v, "interactable", interactable);
    Field(v, "minValue", minValue_);
    Field(v, "maxValue", maxValue_);
    Field(v, "wholeNumbers", wholeNumbers_);
    Field(v, "value", value_);
    // Clamped last, once the limits and wholeNumbers are read, and without notifying.
    if (v.Reading())
        value_ = Clamp(value_);
}

} // namespace sawfly
