#pragma once
#include "platform/mesh/Mesh.h"

namespace sawfly {

// Names of the meshes, materials, clips and controllers of the drone, the saw, the figures
// and the pickups. Figures are built at half size: their spawn points scale them by two.
struct FigureNames {
    // Drone
    static constexpr const char* kDroneBody = "DroneBody";
    static constexpr const char* kDroneArm = "DroneArm";
    static constexpr const char* kRotor = "Rotor";
    static constexpr const char* kRotorGuard = "RotorGuard";
    static constexpr const char* kDroneEye = "DroneEye";
    static constexpr const char* kDroneTrim = "DroneTrim";
    static constexpr const char* kSmoke = "Smoke";
    static constexpr const char* kSpark = "Spark";
    // Rope and saw
    static constexpr const char* kRope = "Rope";
    static constexpr const char* kSawDisc = "SawDisc";
    static constexpr const char* kSawHub = "SawHub";
    static constexpr const char* kSawHubMaterial = "SawHubMaterial";
    static constexpr const char* kMarker = "BladeMarker";
    static constexpr const char* kCutBurst = "CutBurst";
    // Jelly figures
    static constexpr const char* kJellyBody = "JellyBody";
    static constexpr const char* kJellyLeg = "JellyLeg";
    static constexpr const char* kJellyArm = "JellyArm";
    static constexpr const char* kJellyEye = "JellyEye";
    static constexpr const char* kJellyPupil = "JellyPupil";
    static constexpr const char* kJellyStatic = "JellyStatic";
    static constexpr const char* kEyeWhite = "EyeWhite";
    static constexpr const char* kEyeBlack = "EyeBlack";
    static constexpr const char* kJellyController = "JellyController";
    static constexpr const char* kJellyIdle = "JellyIdle";
    static constexpr const char* kJellyRun = "JellyRun";
    static constexpr const char* kRunningTrigger = "Running";
    // Crystals
    static constexpr const char* kCrystal = "Crystal";
    static constexpr const char* kCrystalMaterial = "CrystalMaterial";
    // Pickups
    static constexpr const char* kHazardCore = "HazardCore";
    static constexpr const char* kHazardSpikes = "HazardSpikes";
    static constexpr const char* kHazardMaterial = "HazardMaterial";
    static constexpr const char* kHazardSpikeMaterial = "HazardSpikeMaterial";
    static constexpr const char* kHealthCross = "HealthCross";
    static constexpr const char* kHealthMaterial = "HealthMaterial";
    static constexpr const char* kHealthRing = "HealthRing";
    static constexpr const char* kHealthRingMaterial = "HealthRingMaterial";
    static constexpr const char* kGatePost = "GatePost";
    static constexpr const char* kGateBeam = "GateBeam";
    static constexpr const char* kGatePanel = "GatePanel";
    static constexpr const char* kGateMaterial = "GateMaterial";
    static constexpr const char* kGatePanelMaterial = "GatePanelMaterial";
    static constexpr const char* kGateArrow = "GateArrow";
    // Finish lines and walls
    static constexpr const char* kFinishPost = "FinishPost";
    static constexpr const char* kFinishBanner = "FinishBanner";
    static constexpr const char* kFinishBannerMaterial = "FinishBannerMaterial";
    static constexpr const char* kFinishPostMaterial = "FinishPostMaterial";
    static constexpr const char* kEnemyLineStrip = "EnemyLineStrip";
    static constexpr const char* kEnemyLineMaterial = "EnemyLineMaterial";
    static constexpr const char* kWallBeam = "WallBeam";
    // Clips
    static constexpr const char* kPropellerSpin = "PropellerSpin";
    static constexpr const char* kSawSpin = "SawSpin";
    static constexpr const char* kPickupBob = "PickupBob";
    static constexpr const char* kCrystalSpin = "CrystalSpin";
};

// Sizes the scene builders rely on.
struct FigureSizes {
    static constexpr float kSawRadius = 0.55f;
    static constexpr float kSawThickness = 0.08f;
    static constexpr float kJellyHeight = 0.62f; // feet to head, before the spawn point's scale
    static constexpr float kHazardRadius = 0.32f;
    static constexpr float kPropellerArm = 0.62f;
    static constexpr int kPropellers = 6;
};

// Registers every asset named above. Idempotent.
void RegisterFigureContent();

// A gear outline: `teeth` teeth between radius `inner` and `outer`, in the XY plane.
std::vector<Vec2> ToothedOutline(int teeth, float inner, float outer);
// Appends `part`, moved by `m`, to `into` as more triangles of its first sub-mesh.
void AppendMesh(Mesh& into, const Mesh& part, const Mat4& m);

} // namespace sawfly
