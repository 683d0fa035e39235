/*
 * Hands the level's inactive root to the loader at Start, then destroys its own object.
 */
#include "game/progress/LevelActivationUnit.h"

#include "game/progress/SceneLoadingController.h"
#include "platform/scene/World.h"

namespace sawfly {

void LevelActivationUnit::Start() {
    SceneLoadingController::Instance()->AddSceneLoaded(gameObject().scene(), Level.Get());
    world().Destroy(&gameObject());
}

} // namespace sawfly
