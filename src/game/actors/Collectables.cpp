/*
 * Gives pickups their shared default: a subclass decides in ExecuteCollectable whether a touch
 * counts, and OnTriggerEnter destroys the pickup only when it did.
 */
#include "game/actors/Collectables.h"

#include "platform/physics/Collider.h"
#include "platform/scene/World.h"

namespace sawfly {

StaticEvent<Collectables&>& Collectables::COLLECTED() {
    return RunEvent<Collectables, Collectables&>();
}

bool Collectables::ExecuteCollectable(GameObject&) {
    return false;
}

bool Collectables::Collected() {
    COLLECTED().Invoke(*this);
    return true;
}

void Collectables::OnTriggerEnter(Collider& other) {
    if (ExecuteCollectable(other.gameObject()))
        world().Destroy(&gameObject());
}

} // namespace sawfly
