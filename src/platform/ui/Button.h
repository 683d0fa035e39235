#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiEvent.h"

namespace sawfly {

// A touchable control: a touch that lands on it calls its click listeners. While a finger
// holds it the control shrinks to pressedScale and its graphics (its own and those below
// it) take pressedTint; a control that is not interactable shows them in disabledTint.
class Button : public Component {
    SAWFLY_COMPONENT(Button)
  public:
    bool interactable = true;
    UiEvent<> onClick;
    Color pressedTint{0.8f, 0.8f, 0.8f, 1};
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.8f};
    float pressedScale = 0.93f;

    // A finger is on it (the input's touch tracking sets this).
    bool held() const { return held_; }
    void SetHeld(bool held);
    // What its graphics are multiplied by now.
    Color CurrentTint() const;

    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // A click: calls the listeners when interactable. Returns whether it did.
    bool Press();

    void VisitFields(FieldVisitor& v) override;
    void OnDisable() override { SetHeld(false); }

  private:
    bool held_ = false;
    Vec3 restScale_{1};
};

} // namespace sawfly
