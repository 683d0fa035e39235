#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace sawfly {

class Canvas;

// Base of the drawn widgets (images, text labels): a tint colour and whether touches see it.
class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // Drawn only while its object is active, the component enabled and every canvas above
    // it enabled.
    bool IsVisible() const;
    // The nearest canvas at or above the graphic.
    Canvas* canvas() const;

  protected:
    void VisitGraphicFields(FieldVisitor& v);
};

} // namespace sawfly
