#pragma once
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

class Renderer;

// Dresses an enemy in a random enemy material of the colour manager at start-up. The boss
// keeps its own material and is tinted with the drawn colour instead, and its icon on the
// HUD's boss bar takes the same tint. `otherParts` (a figure's limbs, say) are dressed as
// `color_2` is.
class ColorInfo : public Component {
    SAWFLY_COMPONENT(ColorInfo)
  public:
    Ref<Renderer> color;
    Ref<Renderer> color_2; // may be empty
    bool isBoss = false;
    std::vector<Ref<Renderer>> otherParts;

    void Start() override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
