#pragma once
#include "game/actors/Collectables.h"

namespace sawfly {

class ParticleSystem;

// A hazard: takes one life from the toucher. On the trigger road it acts once: the effect
// plays where the toucher's collider is, the collider goes off, and either the visual mesh is
// hidden (DestroyObject off) or the visual goes and the hazard is destroyed half a second
// later.
class BadCollectables : public Collectables {
    SAWFLY_COMPONENT(BadCollectables)
  public:
    static constexpr float kDestroyDelay = 0.5f;

    Ref<ParticleSystem> effect;
    bool DestroyObject = true;
    Ref<GameObject> VisualRepresentation;

    void VisitFields(FieldVisitor& v) override;

    bool ExecuteCollectable(GameObject& toucher) override;
    void OnTriggerEnter(Collider& other) override;
    // Destroys the hazard's object.
    void Kill();
};

} // namespace sawfly
