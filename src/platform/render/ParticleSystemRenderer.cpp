/*
 * Connects a renderer to the particle system on its object and takes its bounds from there, so it
 * has none while no particle lives.
 */
#include "platform/render/ParticleSystemRenderer.h"

#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"

namespace sawfly {

ParticleSystem* ParticleSystemRenderer::particleSystem() const {
    // The search is repeated only while the cached reference is empty.
    ParticleSystem* p = system_.Get();
    if (!p) {
        p = GetComponent<ParticleSystem>();
        system_ = p;
    }
    return p;
}

bool ParticleSystemRenderer::GetWorldBounds(Bounds& out) const {
    ParticleSystem* p = particleSystem();
    return p && p->GetWorldBounds(out);
}

void ParticleSystemRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    Field(v, "renderMode", renderMode);
}

} // namespace sawfly
