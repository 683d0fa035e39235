#pragma once
#include "platform/scene/Component.h"
#include "platform/ui/UiEvent.h"

namespace sawfly {

// A touchable control: a touch that lands on it calls its click listeners.
class Button : public Component {
    SAWFLY_COMPONENT(Button)
  public:
    bool interactable = true;
    UiEvent<> onClick;

    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // A click: calls the listeners when interactable. Returns whether it did.
    bool Press();

    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
