/*
 * Connects the game's classes to the layers beneath them, in two steps. First it fills two tables
 * of callbacks, through which the game state and the level loader reach the data, scene loading,
 * HUD and camera managers without including them. Then it gives the component registry the game's
 * component types. The callbacks are only stored here, and each looks up its manager when it is
 * called, so this can run before any of those managers exists.
 */
#include "game/GameComponents.h"

#include "game/actors/BadCollectables.h"
#include "game/actors/Collectables.h"
#include "game/actors/EnemyMovement.h"
#include "game/actors/EnemyPartVisibility.h"
#include "game/actors/EnemyScript.h"
#include "game/actors/EnemySwitch.h"
#include "game/actors/FinalBlock.h"
#include "game/actors/FinishLineForNPC.h"
#include "game/actors/GoodCollectables.h"
#include "game/actors/ScoreMultiplier.h"
#include "game/core/GameController.h"
#include "game/core/GameLinks.h"
#include "game/core/GlobalVariables.h"
#include "game/cutting/CutterMethod.h"
#include "game/cutting/MeshInformation.h"
#include "game/cutting/SawEffects.h"
#include "game/endgame/DeckSpinOnStart.h"
#include "game/endgame/EatingAnimationStates.h"
#include "game/endgame/EnemyBoss.h"
#include "game/endgame/EnemyFaceExpression.h"
#include "game/endgame/EnemyParts.h"
#include "game/endgame/FollowTheObject.h"
#include "game/endgame/LastLevelController.h"
#include "game/endgame/RouletteAccelarators.h"
#include "game/endgame/SawNoseRotationScript.h"
#include "game/endgame/TubeContainerScript.h"
#include "game/endgame/VariousStates.h"
#include "game/level/DamagableGenerator.h"
#include "game/level/EnemyGeneration.h"
#include "game/level/GizmoDrawerScript.h"
#include "game/level/LevelGenerator.h"
#include "game/level/PathGeneration.h"
#include "game/level/PathSegmentInformation.h"
#include "game/level/PoolingScript.h"
#include "game/level/TileScript.h"
#include "game/level/YummiesGenerator.h"
#include "game/player/CustomCarrotMovement.h"
#include "game/player/Drone.h"
#include "game/player/DroneTilt.h"
#include "game/player/Health.h"
#include "game/player/MovementScript.h"
#include "game/player/PlayerScript.h"
#include "game/player/Propeller.h"
#include "game/player/RopeControl.h"
#include "game/player/SpecialSawControls.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CameraInfo.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/CameraWallHack.h"
#include "game/presentation/CardButton.h"
#include "game/presentation/ColorInfo.h"
#include "game/presentation/ColorManager.h"
#include "game/presentation/CutoutObject.h"
#include "game/presentation/DroneColorManager.h"
#include "game/presentation/FloatingText.h"
#include "game/presentation/HudControlBinding.h"
#include "game/presentation/PauseScreen.h"
#include "game/presentation/PopIn.h"
#include "game/presentation/RandomSmoothMovement.h"
#include "game/presentation/Rotate.h"
#include "game/presentation/SendColorInfo.h"
#include "game/presentation/SetAnimationSpeed.h"
#include "game/presentation/SimpleMovementAnimation.h"
#include "game/presentation/StartTheGame.h"
#include "game/presentation/SteerHint.h"
#include "game/presentation/SwipeLogger.h"
#include "game/presentation/ViewportBetween.h"
#include "game/presentation/WindDustColor.h"
#include "game/presentation/hudManager.h"
#include "game/presentation/testTrigger.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelActivationUnit.h"
#include "game/progress/LevelLoadView.h"
#include "game/progress/LevelMaster.h"
#include "game/progress/SceneLoadingController.h"
#include "platform/io/ComponentRegistry.h"

namespace sawfly {

namespace {
// The game's state and the level loader call up only through these links.
void WireGameLayers() {
    // Bound by reference on purpose: a copy would take the assignments below and leave the shared
    // table empty.
    auto& links = GameLinks::Get();
    // Returns a copy of the level number as it is at the time of the call. It needs a live
    // DataManager, so callers may ask only once one exists.
    links.CurrentLevel = [] { return DataManager::Instance()->data.CurrentLevel; };
    // Hands out the address of the stored score, so a caller can change it in place. Null means
    // there is no DataManager, and the caller has to test for that. The address leads into the
    // manager's own data, so fetch it anew for each use and do not keep it beyond the manager's
    // life.
    links.TotalScore = []() -> float* {
        DataManager* dm = DataManager::Instance();
        return dm ? &dm->data.TotalScore : nullptr;
    };
    // This link and the next need a live SceneLoadingController when they are called. The id is
    // passed on unchanged.
    links.ReloadCurrentLevel = [] { SceneLoadingController::Instance()->ReloadCurrentLevel(); };
    links.LoadNextLevel = [](int id) { SceneLoadingController::Instance()->LoadNextLevel(id); };

    // The screen changes a level load asks for. Four of these go to the HUD and the last one to
    // the camera manager, so both must exist by the time the loader calls them.
    auto& view = LevelLoadView::Get();
    view.SetLoadingScreenStatus = [](bool status) { hudManager::Instance()->SetLoadingScreenStatus(status); };
    view.LastLevelPlayed = [] { hudManager::Instance()->LastLevelPlayed(); };
    view.TurnOnTheUI = [] { hudManager::Instance()->TurnOnTheUI(); };
    view.EnableTitleScreen = [] { hudManager::Instance()->EnableTitleScreen(); };
    // Empties the camera manager's list in place, so entries from the level before do not stay in
    // it when the next one adds its own.
    view.ClearInGameCameras = [] { CameraManager::Instance()->InGameCameraList.clear(); };
}
} // namespace

void RegisterGameComponents() {
    // Runs before any type is registered, so a component made through the registry finds the links
    // already set.
    WireGameLayers();
    auto& r = ComponentRegistry::Get();
    // Each call passes the type alone, with no name or factory, so what the registry needs has to
    // come from the class itself. A new component needs its include above and a line here, or
    // scene files cannot name it.
    r.Register<GameController>();
    r.Register<GlobalVariables>();
    // DataManager, SceneLoadingController, hudManager and, further down, CameraManager are the
    // types the links above reach through Instance(). Dropping one of these lines would stop a
    // scene file from supplying the object that a link calls on.
    r.Register<DataManager>();
    r.Register<SceneLoadingController>();
    r.Register<LevelActivationUnit>();
    r.Register<LevelMaster>();
    r.Register<hudManager>();
    r.Register<AudioManager>();
    r.Register<CardButton>();
    r.Register<ColorManager>();
    r.Register<DroneColorManager>();
    r.Register<HudControlBinding>();
    r.Register<PauseScreen>();
    r.Register<StartTheGame>();
    r.Register<SwipeLogger>();
    r.Register<SimpleMovementAnimation>();
    r.Register<Rotate>();
    r.Register<CameraShake>();
    r.Register<FloatingText>();
    r.Register<SteerHint>();
    r.Register<PopIn>();
    r.Register<ViewportBetween>();
    r.Register<SetAnimationSpeed>();
    r.Register<RandomSmoothMovement>();
    r.Register<testTrigger>();
    r.Register<ColorInfo>();
    r.Register<WindDustColor>();
    r.Register<SendColorInfo>();
    r.Register<PoolingScript>();
    r.Register<LevelGenerator>();
    r.Register<TileScript>();
    r.Register<PathSegmentInformation>();
    r.Register<EnemyGeneration>();
    r.Register<PathGeneration>();
    r.Register<GizmoDrawerScript>();
    r.Register<YummiesGenerator>();
    r.Register<DamagableGenerator>();
    // An enemy is spread over several components, each registered by itself: EnemyScript takes
    // hits, EnemyMovement walks, and EnemyPartVisibility sits on a drawn child and reports to the
    // EnemyScript above it.
    r.Register<EnemyScript>();
    r.Register<EnemyMovement>();
    r.Register<EnemyPartVisibility>();
    r.Register<FinishLineForNPC>();
    r.Register<EnemySwitch>();
    // The base is a concrete class and gets its own entry. Registering it does not cover the
    // pickups derived from it, which is why they follow one by one.
    r.Register<Collectables>();
    r.Register<GoodCollectables>();
    r.Register<BadCollectables>();
    r.Register<ScoreMultiplier>();
    r.Register<FinalBlock>();
    r.Register<CameraManager>();
    r.Register<CameraInfo>();
    r.Register<CameraFollow>();
    r.Register<CameraWallHack>();
    r.Register<CutoutObject>();
    r.Register<PlayerScript>();
    r.Register<Health>();
    r.Register<MovementScript>();
    r.Register<CustomCarrotMovement>();
    r.Register<Drone>();
    r.Register<Propeller>();
    r.Register<DroneTilt>();
    r.Register<RopeControl>();
    r.Register<SpecialSawControls>();
    r.Register<CutterMethod>();
    r.Register<SawEffects>();
    r.Register<MeshInformation>();
    r.Register<FollowTheObject>();
    r.Register<SawNoseRotationScript>();
    r.Register<EnemyBoss>();
    r.Register<EnemyParts>();
    r.Register<EnemyFaceExpression>();
    // The endgame builder adds this type directly with AddComponent, which takes the type at
    // compile time. The entry here serves scene files, which know it only by name.
    r.Register<TubeContainerScript>();
    r.Register<VariousStates>();
    r.Register<EatingAnimationStates>();
    r.Register<DeckSpinOnStart>();
    r.Register<LastLevelController>();
    r.Register<RouletteAccelarators>();
}

} // namespace sawfly
