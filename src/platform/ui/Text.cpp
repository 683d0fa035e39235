/*
 * Passes the label's fields to a visitor, the shared graphic ones first, then the text and its
 * sizing options.
 */
#include "platform/ui/Text.h"

#include "platform/io/Fields.h"

namespace sawfly {

void Text::VisitFields(FieldVisitor& v) {
    VisitGraphicFields(v);
    Field(v, "text", text);
    Field(v, "fontSize", fontSize);
    Field(v, "alignment", alignment);
    Field(v, "bold", bold);
    Field(v, "resizeTextForBestFit", resizeTextForBestFit);
    Field(v, "resizeTextMinSize", resizeTextMinSize);
}

} // namespace sawfly
