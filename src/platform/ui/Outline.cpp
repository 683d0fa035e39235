/*
 * Passes the outline's colour, offset and alpha setting to a field visitor by name.
 */
#include "platform/ui/Outline.h"

#include "platform/io/Fields.h"

namespace sawfly {

void Outline::VisitFields(FieldVisitor& v) {
    Field(v, "effectColor", effectColor);
    Field(v, "effectDistance", effectDistance);
    Field(v, "useGraphicAlpha", useGraphicAlpha);
}

} // namespace sawfly
