/*
 * Reports a crossing to the crosser's ICrossTheLine, on entry for an enemies' line and on exit for
 * the player's, with ShouldDetectPlayer deciding which handler does the work.
 */
#include "game/actors/FinishLineForNPC.h"

#include "game/actors/EnemyScript.h"
#include "platform/io/Fields.h"
#include "platform/physics/Collider.h"

namespace sawfly {

namespace {

constexpr const char* kInertLineName = "EnemyLine";

} // namespace

void FinishLineForNPC::OnTriggerEnter(Collider& other) {
    if (ShouldDetectPlayer)
        return;
    GameObject& crosser = other.gameObject();
    ICrossTheLine* line = crosser.GetComponent<ICrossTheLine>();
    if (line && crosser.GetComponent<EnemyScript>())
        line->ExecuteAfterCrossingTheFinishLine();
}

void FinishLineForNPC::OnTriggerExit(Collider& other) {
    if (!ShouldDetectPlayer || gameObject().name == kInertLineName)
        return;
    GameObject& crosser = other.gameObject();
    ICrossTheLine* line = crosser.GetComponent<ICrossTheLine>();
    if (!line || crosser.GetComponent<EnemyScript>())
        return;
    line->ExecuteAfterCrossingTheFinishLine();
    // A crosser without ITubeRider leaves the flag alone, so it cannot use up the tube's single
    // start. The flag is set before the call and even with no tube assigned.
    if (crosser.GetComponent<ITubeRider>() && !TubeAlreadyInitiated) {
        TubeAlreadyInitiated = true;
        if (IEndGameTube* tube = EndGameTube.Get())
            tube->InitiateTheTube();
    }
}

void FinishLineForNPC::VisitFields(FieldVisitor& v) {
    Field(v, "EndGameTube", EndGameTube);
    Field(v, "ShouldDetectPlayer", ShouldDetectPlayer);
}

} // namespace sawfly
