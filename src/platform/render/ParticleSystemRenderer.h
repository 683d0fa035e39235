#pragma once
#include "platform/render/Renderer.h"

namespace sawfly {

class ParticleSystem;

enum class ParticleSystemRenderMode { Billboard = 0, Stretch = 1 };

// Draws the particles of the particle system on the same object as camera-facing quads.
class ParticleSystemRenderer : public Renderer {
    SAWFLY_COMPONENT(ParticleSystemRenderer)
  public:
    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;

    ParticleSystem* particleSystem() const;
    bool GetWorldBounds(Bounds& out) const override;
    void VisitFields(FieldVisitor& v) override;

  private:
    mutable Ref<ParticleSystem> system_;
};

} // namespace sawfly
