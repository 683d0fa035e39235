/*
 * Switches a propeller between its lost and its recovered look: renderer, particle effect and
 * animation change together, in opposite ways for the two. Each reference is tested by itself, so
 * a propeller lacking one part still changes the others.
 */
#include "game/player/Propeller.h"

#include "platform/io/Fields.h"
#include "platform/render/Animation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace sawfly {

void Propeller::DeathAnimation() {
    if (MeshRenderer* r = MyRenderer.Get())
        r->SetEnabled(false);
    if (ParticleSystem* p = MyParticleSystem.Get())
        p->Play();
    if (Animation* a = DeathAnimationToPlay.Get())
        a->Play();
}

void Propeller::HealthRecoverAnimation() {
    if (MeshRenderer* r = MyRenderer.Get())
        r->SetEnabled(true);
    if (ParticleSystem* p = MyParticleSystem.Get())
        p->Stop();
    if (Animation* a = RecoverAnimationToPlay.Get())
        a->Play();
}

void Propeller::VisitFields(FieldVisitor& v) {
    Field(v, "MyRenderer", MyRenderer);
    Field(v, "MyParticleSystem", MyParticleSystem);
}

} // namespace sawfly
