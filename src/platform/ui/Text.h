#pragma once
#include "platform/ui/Graphic.h"

#include <string>

namespace sawfly {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A UI text label drawn inside its rect, in canvas units.
class Text : public Graphic {
    SAWFLY_COMPONENT(Text)
  public:
    std::string text;
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
    // Shrinks the text, down to resizeTextMinSize, until its lines fit the rect.
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
