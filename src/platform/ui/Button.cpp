/*
 * Handles a button's clicks and held state: SetHeld changes the transform's scale itself, while
 * CurrentTint just reports a colour for the drawing side to apply.
 */
#include "platform/ui/Button.h"

#include "platform/io/Fields.h"
#include "platform/scene/GameObject.h"

namespace sawfly {

bool Button::Press() {
    if (!IsInteractable())
        return false;
    onClick.Invoke();
    return true;
}

void Button::SetHeld(bool held) {
    // A repeated true would store the shrunk scale as the rest scale, going from 1 to 0.93 and
    // then 0.8649. A false without a hold must not overwrite the scale either, as OnDisable sends
    // one regardless.
    if (held == held_)
        return;
    held_ = held;
    if (held) {
        restScale_ = transform().localScale();
        transform().SetLocalScale(restScale_ * pressedScale);
    } else {
        transform().SetLocalScale(restScale_);
    }
}

Color Button::CurrentTint() const {
    // Being disabled wins over being held.
    if (!interactable)
        return disabledTint;
    return held_ ? pressedTint : Color(1, 1, 1, 1);
}

void Button::VisitFields(FieldVisitor& v) {
    Field(v, "interactable", interactable);
    Field(v, "pressedTint", pressedTint);
    Field(v, "disabledTint", disabledTint);
    Field(v, "pressedScale", pressedScale);
}

} // namespace sawfly
