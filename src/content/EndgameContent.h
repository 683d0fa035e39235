#pragma once
#include "platform/math/Math.h"

#include <vector>

namespace sawfly {

class CutterMethod;
class EnemyBoss;
class GameObject;
class LastLevelController;
class LevelGenerator;
class PlayerScript;
class RouletteAccelarators;
class SawNoseRotationScript;
class Transform;
class TubeContainerScript;
class VariousStates;
class World;

// Names of the endings' shared assets (meshes, materials, pictures, clips, controllers).
struct EndgameAssetNames {
    static constexpr const char* kFaceHappy = "boss_face_happy";
    static constexpr const char* kFacePanic = "boss_face_panic";
    static constexpr const char* kFaceDefeated = "boss_face_defeated";
    static constexpr const char* kFaceShock = "boss_face_shock";
    static constexpr const char* kFaceCat = "boss_face_cat";
    static constexpr int kCrackCount = 3;
    static constexpr const char* kCracks[kCrackCount] = {"screen_crack_0", "screen_crack_1",
                                                         "screen_crack_2"};
    static constexpr const char* kBossController = "BossAnimator";
    static constexpr const char* kPunchState = "Punch";
    static constexpr const char* kFallState = "Fall";
    static constexpr const char* kIdleState = "Idle";
    static constexpr const char* kCakeController = "CakeAnimator";
    static constexpr int kHatCount = 3;
    static constexpr int kCakeStates = 8;
    static constexpr int kDoorKinds = 5;
};

// Draws and registers every asset of the endings. The same pixels and vertices on every run.
// Idempotent.
void RegisterEndgameContent();

// The finale built in front of the close-up stop: the tube stack (its tube template, the
// trampoline, the jelly spawn points and jelly template), the boss container with the boss in
// it, and the level's own overlay with the screen crack and the swipe hint.
struct EndgameStage {
    GameObject* root = nullptr;
    TubeContainerScript* tubes = nullptr;
    EnemyBoss* boss = nullptr;
    GameObject* overlay = nullptr;
    // The rig's stops: the close-up stop 3 units before `at` at the flying height (the saw
    // nose's slashes then sweep through the tubes' axis and the fallen boss), the final stop
    // 2 units further back. No turn of their own.
    Transform* closeUpStop = nullptr;
    Transform* finalStop = nullptr;
};

// `at` is the ground point, in `parent`'s space, where the tube stack stands (the boss a
// little nearer); they face -Z, toward the drone. `player` is who the punches hurt;
// `flyingHeight` the rig's height above that ground. Hidden things (the templates, the
// containers before they rise) are below the ground.
EndgameStage BuildEndgameStage(World& w, Transform* parent, const Vec3& at, LevelGenerator* generator,
                               PlayerScript* player, int tubeCount = 4, float flyingHeight = 1);

// The energy cake: eight states from whole to one slice, each with icing, sponge and paper
// case, dressed at start-up from three source renderers; munched (a wobble) once the game
// starts.
VariousStates* BuildEnergyCake(World& w, Transform* parent, const Vec3& localPosition, float scale = 1);

// The saw nose on the rig: 3 units ahead, looping through a figure of waypoints during the
// run, slashing on swipes after the finish line (with its swipe relay).
SawNoseRotationScript* BuildSawNose(World& w, Transform* rig, LevelGenerator* generator, EnemyBoss* boss,
                                    CutterMethod* cutter, float loopSeconds = 2);

// The last level's roulette deck: `doors` door blocks in a row across the track, centred on
// `at`, each with its own door mesh, a slicer marker and a trigger box; it spins from the game
// start (an entry a place to the left every 0.35 s) until a door is taken. The door pickups
// (FinalBlock) are added by the caller, who knows the rewards.
struct RouletteDeck {
    LastLevelController* controller = nullptr;
    std::vector<GameObject*> doors;
};
RouletteDeck BuildRouletteDeck(World& w, Transform* parent, const Vec3& at, int doors = 5,
                               float spacing = 1.6f);

// An accelerator gate across the track: the rope passing through reshuffles `deck`.
RouletteAccelarators* BuildAcceleratorGate(World& w, Transform* parent, const Vec3& at,
                                           LastLevelController* deck, float width = 8);

} // namespace sawfly
