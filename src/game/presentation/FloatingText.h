#pragma once
#include "platform/scene/Component.h"

namespace sawfly {

// A label that rises and fades, then removes its object: the "+N" of a cut.
class FloatingText : public Component {
    SAWFLY_COMPONENT(FloatingText)
  public:
    float lifetime = 0.8f;
    float rise = 160; // canvas units per second

    void Update() override;

  private:
    float age_ = 0;
    float startAlpha_ = -1;
};

} // namespace sawfly
