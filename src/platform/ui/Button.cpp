#include "platform/ui/Button.h"

#include "platform/io/Fields.h"

namespace sawfly {

bool Button::Press() {
    if (!IsInteractable())
        return false;
    onClick.Invoke();
    return true;
}

void Button::VisitFields(FieldVisitor& v) {
    Field(v, "interactable", interactable);
}

} // namespace sawfly
