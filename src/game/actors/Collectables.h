#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/StaticEvent.h"

namespace sawfly {

// Base of the pickups: trigger volumes that act on whatever touches them. A pickup acts on
// two roads: trigger enter (the entering collider's object is the toucher, then the pickup's
// own reaction) and the saw's cut, which calls ExecuteCollectable with the player's object
// and nothing else.
class Collectables : public Component {
    SAWFLY_COMPONENT(Collectables)
  public:
    // Raised each time a pickup acts, on either road.
    static StaticEvent<Collectables&>& COLLECTED();

    // Whether the pickup acted on `toucher`. A plain pickup never does.
    virtual bool ExecuteCollectable(GameObject& toucher);
    // Acting destroys the pickup's object (at the end of the frame).
    void OnTriggerEnter(Collider& other) override;

  protected:
    // Raises COLLECTED and returns true: the tail of every ExecuteCollectable that acted.
    bool Collected();
};

} // namespace sawfly
