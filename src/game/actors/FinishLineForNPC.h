#pragma once
#include "game/core/SceneRoles.h"
#include "platform/scene/Component.h"

namespace sawfly {

// A finish-line trigger. An enemies' line (ShouldDetectPlayer false) tells each enemy that
// enters it; the player's line tells the rig each time it has passed through, and starts the
// end-game tube the first time. A line named "EnemyLine" that detects the player reacts to
// nothing.
class FinishLineForNPC : public Component {
    SAWFLY_COMPONENT(FinishLineForNPC)
  public:
    Ref<IEndGameTube> EndGameTube;
    bool ShouldDetectPlayer = true;
    bool TubeAlreadyInitiated = false; // not stored

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
