#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

class ParticleSystem;

// The burst where the saw cuts, tinted with the colour of what was cut. The first idle
// emitter plays; with all busy the first is re-tinted and replayed.
class SawEffects : public Component {
    SAWFLY_COMPONENT(SawEffects)
  public:
    std::vector<Ref<ParticleSystem>> parentParticle;
    std::vector<Ref<ParticleSystem>> childParticle;
    float smallSize = 1;

    void VisitFields(FieldVisitor& v) override;

    void PlayCuttingEffect(Color color);
    // The same burst from an emitter scaled to smallSize.
    void PlaySmallCuttingEffect(Color color);
    // The colour's hue and saturation at full value, opaque.
    static Color ColorVUp(Color color);

  private:
    void Play(Color color, bool small);
};

} // namespace sawfly
