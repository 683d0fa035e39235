/*
 * Looks up the shared game controller once, when the character starts.
 */
#include "game/player/CharacterBehavior.h"

#include "game/core/GameController.h"

namespace sawfly {

void CharacterBehavior::Start() {
    GC = GameController::Instance();
}

} // namespace sawfly
