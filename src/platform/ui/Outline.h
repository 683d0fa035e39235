#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace sawfly {

// Draws the graphic on the same object again, offset in four directions, in `effectColor`.
class Outline : public Component {
    SAWFLY_COMPONENT(Outline)
  public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1}; // canvas units
    bool useGraphicAlpha = true;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
