/*
 * Raises the level's multiplier through GameController when the player touches the gate or the saw
 * cuts it, and keeps a working copy of the gate's physics material.
 */
#include "game/actors/ScoreMultiplier.h"

#include "game/core/GameController.h"
#include "game/core/GlobalVariables.h"
#include "game/player/PlayerScript.h"
#include "platform/io/Fields.h"
#include "platform/physics/Collider.h"

namespace sawfly {

void ScoreMultiplier::Start() {
    GC = GameController::Instance();
    ScoreMultiplierValue = GlobalVariables::Instance()->ScoreBonusMultiplierPerTube;
    // Setters change only this copy, so the stored material keeps its loaded values.
    SpecialPhysicsMaterial_ = specialPhysicsMaterial;
}

bool ScoreMultiplier::ExecuteCollectable(GameObject& toucher) {
    if (!toucher.GetComponent<PlayerScript>())
        return false;
    // Covers a contact that comes while GC is still empty, such as before Start.
    if (!GC)
        GC = GameController::Instance();
    GC->UpdateScoreMultiplier(ScoreMultiplierValue);
    return Collected();
}

void ScoreMultiplier::OnTriggerEnter(Collider& other) {
    ExecuteCollectable(other.gameObject());
}

void ScoreMultiplier::VisitFields(FieldVisitor& v) {
    Field(v, "ScoreMultiplierValue", ScoreMultiplierValue);
    // The three values are nested under one record name, so the begin and end calls must stay
    // paired.
    v.BeginRecord("specialPhysicsMaterial");
    Field(v, "dynamicFriction", specialPhysicsMaterial.dynamicFriction);
    Field(v, "staticFriction", specialPhysicsMaterial.staticFriction);
    Field(v, "bounciness", specialPhysicsMaterial.bounciness);
    v.EndRecord();
}

} // namespace sawfly
