/*
 * Gives the life back through the toucher's IRecoverable and plays the health sound; without that
 * interface nothing happens and false is returned.
 */
#include "game/actors/GoodCollectables.h"

#include "game/core/CharacterInterfaces.h"
#include "game/presentation/AudioManager.h"

namespace sawfly {

bool GoodCollectables::ExecuteCollectable(GameObject& toucher) {
    IRecoverable* recoverable = toucher.GetComponent<IRecoverable>();
    if (!recoverable)
        return false;
    recoverable->Recover();
    AudioManager::Instance()->SFX_Health();
    return Collected();
}

} // namespace sawfly
