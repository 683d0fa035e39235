#pragma once
#include "game/actors/Collectables.h"
#include "game/core/CharacterInterfaces.h"

namespace sawfly {

class GameController;

// A multiplier gate: each time the player touches or cuts it, the level's score multiplier
// rises by the tuning's step. The gate stays.
class ScoreMultiplier : public Collectables, public IGetSpecialColliderMaterial {
    SAWFLY_COMPONENT(ScoreMultiplier)
  public:
    float ScoreMultiplierValue = 0; // replaced from the tuning at start-up
    Ref<GameController> GC;         // not stored
    PhysicsMaterial specialPhysicsMaterial;

    void Start() override;
    void VisitFields(FieldVisitor& v) override;

    bool ExecuteCollectable(GameObject& toucher) override;
    // Acts; the gate stays whatever the result.
    void OnTriggerEnter(Collider& other) override;

    PhysicsMaterial GetSpecialPhysicsMaterial() const override { return SpecialPhysicsMaterial_; }
    void SetSpecialPhysicsMaterial(const PhysicsMaterial& m) override { SpecialPhysicsMaterial_ = m; }

  private:
    PhysicsMaterial SpecialPhysicsMaterial_;
};

} // namespace sawfly
