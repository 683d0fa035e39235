/*
 * Writes one fixed debug line when a trigger contact begins, whichever collider entered.
 */
#include "game/presentation/testTrigger.h"

#include "platform/services/Log.h"

namespace sawfly {

void testTrigger::OnTriggerEnter(Collider&) {
    Log::Debug("Kaboom");
}

} // namespace sawfly
