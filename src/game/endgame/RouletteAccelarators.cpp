/*
 * Reacts to a trigger contact by looking for a RopeControl on the object that entered, and passes
 * the reshuffle on to the deck controller it refers to.
 */
#include "game/endgame/RouletteAccelarators.h"

#include "game/endgame/LastLevelController.h"
#include "game/player/RopeControl.h"
#include "platform/io/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/scene/World.h"

namespace sawfly {

void RouletteAccelarators::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().GetComponent<RopeControl>())
        return;
    if (LastLevelController* deck = ParentScript.Get())
        deck->ShufflTheDeck();
    // The gate goes even when no deck is set.
    world().Destroy(&gameObject());
}

void RouletteAccelarators::VisitFields(FieldVisitor& v) {
    Field(v, "AccelarationTime", AccelarationTime);
    Field(v, "ParentScript", ParentScript);
}

} // namespace sawfly
