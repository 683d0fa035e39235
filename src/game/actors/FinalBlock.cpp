/*
 * Restores the toucher's propellers and then stops the deck, by one path whether the block is
 * touched or cut by the saw, since CutterMethod calls ExecuteCollectable too.
 */
#include "game/actors/FinalBlock.h"

#include "platform/io/Fields.h"
#include "platform/physics/Collider.h"

namespace sawfly {

void FinalBlock::Start() {
    EnergyAmount_ = energyAmount;
}

bool FinalBlock::ExecuteCollectable(GameObject& toucher) {
    IRecoverable* recoverable = toucher.GetComponent<IRecoverable>();
    if (!recoverable)
        return false;
    // A count of zero or less restores nothing, yet the deck is still stopped.
    for (int i = 0; i < HowManyPropellersToFix; ++i)
        recoverable->Recover();
    // Stopping the deck strips this component, so report first while it is still whole.
    const bool acted = Collected();
    if (IDeckRotation* deck = ParentScript.Get())
        deck->DisableTheDeckRotation();
    return acted;
}

void FinalBlock::OnTriggerEnter(Collider& other) {
    ExecuteCollectable(other.gameObject());
}

void FinalBlock::VisitFields(FieldVisitor& v) {
    Field(v, "ParentScript", ParentScript);
    Field(v, "energyAmount", energyAmount);
    Field(v, "HowManyPropellersToFix", HowManyPropellersToFix);
}

} // namespace sawfly
