/*
 * Each frame moves the label up, works out its opacity from its age, and destroys the object once
 * the lifetime is reached.
 */
#include "game/presentation/FloatingText.h"

#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sawfly {

void FloatingText::Update() {
    const float dt = world().time().deltaTime;
    age_ += dt;
    if (auto* rt = GetComponent<RectTransform>())
        rt->anchoredPosition.y += rise * dt;
    if (auto* text = GetComponent<Text>()) {
        // Negative means not read yet; the label's own alpha is the fade's starting point.
        if (startAlpha_ < 0)
            startAlpha_ = text->color.a;
        const float t = age_ / lifetime;
        // Full opacity for the first half, then linear to zero: at age 0.6 of 0.8, t is 0.75 and
        // the factor 0.5.
        text->color.a = startAlpha_ * (t < 0.5f ? 1.f : std::max(0.f, 2 * (1 - t)));
    }
    if (age_ >= lifetime)
        world().Destroy(&gameObject());
}

} // namespace sawfly
