/*
 * Declares a component that shows the loss and the return of a life, each through its own
 * interface. The renderer and particle system are stored fields, while the two animations have to
 * be set at run time; until then their getters give null and the propeller changes without an
 * animation.
 */
#pragma once
#include "game/core/CharacterInterfaces.h"
#include "platform/render/Animation.h"
#include "platform/scene/Component.h"

namespace sawfly {

class MeshRenderer;
class ParticleSystem;

// One propeller: hidden with its effect playing while its life is lost.
class Propeller : public Component, public IDeathAnimation, public IHealthRecoverAnimation {
    SAWFLY_COMPONENT(Propeller)
  public:
    Ref<Animation> DeathAnimationToPlay;   // not stored
    Ref<Animation> RecoverAnimationToPlay; // not stored
    Ref<MeshRenderer> MyRenderer;
    Ref<ParticleSystem> MyParticleSystem;

    void VisitFields(FieldVisitor& v) override;

    Animation* GetDeathAnimationToPlay() const override { return DeathAnimationToPlay.Get(); }
    void SetDeathAnimationToPlay(Animation* a) override { DeathAnimationToPlay = a; }
    void DeathAnimation() override;

    Animation* GetRecoverAnimationToPlay() const override { return RecoverAnimationToPlay.Get(); }
    void SetRecoverAnimationToPlay(Animation* a) override { RecoverAnimationToPlay = a; }
    void HealthRecoverAnimation() override;
};

} // namespace sawfly
