/*
 * Looks up the game controller at Start, while the spawn point comes from the stored fields.
 */
#include "game/progress/LevelMaster.h"

#include "game/core/GameController.h"

namespace sawfly {

void LevelMaster::Start() {
    GC = GameController::Instance();
}

void LevelMaster::VisitFields(FieldVisitor& v) {
    Field(v, "PlayerDefaultSpawnPoint", PlayerDefaultSpawnPoint);
}

} // namespace sawfly
