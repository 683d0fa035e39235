/*
 * Decides whether a graphic counts as shown, finds its canvas, and gives derived widgets one
 * shared routine for their common fields.
 */
#include "platform/ui/Graphic.h"

#include "platform/io/Fields.h"
#include "platform/ui/Canvas.h"

namespace sawfly {

bool Graphic::IsVisible() const {
    if (!isActiveAndEnabled())
        return false;
    // Stays false when the climb meets no canvas, so a graphic outside one is not visible.
    bool underCanvas = false;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>()) {
            if (!c->enabled())
                return false;
            underCanvas = true;
        }
    return underCanvas;
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

void Graphic::VisitGraphicFields(FieldVisitor& v) {
    Field(v, "color", color);
    Field(v, "raycastTarget", raycastTarget);
}

} // namespace sawfly
