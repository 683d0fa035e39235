#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace sawfly {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A bar showing a value between minValue and maxValue. The fill rect's anchors follow the
// value along the slider's direction.
class Slider : public Component {
    SAWFLY_COMPONENT(Slider)
  public:
    Ref<RectTransform> fillRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
    // Called with the new value whenever SetValue changes it.
    UiEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    float value() const { return value_; }
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;

    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);
    // Clamped to the range (and rounded with wholeNumbers).
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    void SetNormalizedValue(float t);

    void OnEnable() override { UpdateVisuals(); }
    void VisitFields(FieldVisitor& v) override;

  private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

} // namespace sawfly
