#pragma once
#include "game/actors/Collectables.h"
#include "game/core/CharacterInterfaces.h"
#include "game/core/SceneRoles.h"

namespace sawfly {

// A door block of the last level's roulette deck: restores propellers to the toucher and
// stops the deck, which strips this component from every block. Its energy goes to the
// player when the saw cuts it.
class FinalBlock : public Collectables, public IContainEnergy {
    SAWFLY_COMPONENT(FinalBlock)
  public:
    Ref<IDeckRotation> ParentScript;
    float energyAmount = 0;
    int HowManyPropellersToFix = 0;

    void Start() override;
    void VisitFields(FieldVisitor& v) override;

    bool ExecuteCollectable(GameObject& toucher) override;
    // Acts; the block stays whatever the result.
    void OnTriggerEnter(Collider& other) override;

    float GetEnergyAmount() const override { return EnergyAmount_; }
    void SetEnergyAmount(float amount) override { EnergyAmount_ = amount; }

  private:
    float EnergyAmount_ = 0;
};

} // namespace sawfly
