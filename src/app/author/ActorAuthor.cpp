/*
 * Assembles the game's figures and track pieces in code, as objects with components under a parent
 * the caller passes. Small helpers make a placed child object and give it a mesh, material, clip
 * or particle system looked up by name in Assets, so each public Build function registers the
 * figure content before it uses them. BuildPlayerRig fills one PlayerRig in steps, and later steps
 * read the pointers earlier ones stored, so their order matters. The other Build functions return
 * the root object or its main component. DressJelly and ShortenPath then vary a jelly that is
 * already built, and rely on the child names and links BuildJellyTemplate gave it.
 */
#include "app/author/ActorAuthor.h"

#include "content/FigureContent.h"
#include "content/PhysicsLayers.h"
#include "content/ThemeContent.h"
#include "content/TrackContent.h"
#include "game/actors/BadCollectables.h"
#include "game/actors/Collectables.h"
#include "game/actors/EnemyMovement.h"
#include "game/actors/EnemyScript.h"
#include "game/actors/FinishLineForNPC.h"
#include "game/actors/GoodCollectables.h"
#include "game/actors/ScoreMultiplier.h"
#include "game/cutting/CutterMethod.h"
#include "game/cutting/MeshInformation.h"
#include "game/cutting/SawEffects.h"
#include "game/endgame/FollowTheObject.h"
#include "game/endgame/TubeContainerScript.h"
#include "game/level/LevelGenerator.h"
#include "game/level/PathGeneration.h"
#include "game/player/CustomCarrotMovement.h"
#include "game/player/Drone.h"
#include "game/player/DroneTilt.h"
#include "game/player/Health.h"
#include "game/player/MovementScript.h"
#include "game/player/PlayerScript.h"
#include "game/player/Propeller.h"
#include "game/player/RopeControl.h"
#include "game/player/SpecialSawControls.h"
#include "game/presentation/DroneColorManager.h"
#include "game/presentation/SwipeLogger.h"
#include "platform/mesh/Sliceable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animation.h"
#include "platform/render/Animator.h"
#include "platform/render/Assets.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sawfly {

namespace {

using N = FigureNames;
using Z = FigureSizes;
using L = PhysicsLayers;

// Position and angles are local to the parent, so the places passed to the builders below are in
// the parent's space too. Left out, they put the child at the parent's origin, unturned.
GameObject* Child(World& w, const std::string& name, Transform* parent, const Vec3& pos = Vec3(0),
                  const Vec3& euler = Vec3(0)) {
    GameObject* g = w.CreateGameObject(name, parent);
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalEulerAngles(euler);
    return g;
}

// Returns the renderer so that callers can go on to disable it, turn off its shadows or store it
// in another component.
MeshRenderer* Visual(GameObject* g, const std::string& mesh, const std::string& material) {
    g->AddComponent<MeshFilter>()->SetSharedMesh(Assets::FindMesh(mesh));
    auto* r = g->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(Assets::FindMaterial(material));
    return r;
}

// Unlike Visual, this adds no MeshFilter: the skinned renderer holds the mesh itself.
SkinnedMeshRenderer* Skinned(GameObject* g, const std::string& mesh, const std::string& material) {
    auto* r = g->AddComponent<SkinnedMeshRenderer>();
    r->SetSharedMesh(Assets::FindMesh(mesh));
    r->SetSharedMaterial(Assets::FindMaterial(material));
    return r;
}

// Serves the pickups' bob as well as the rotors, saw and crystal. The clip plays on the object
// given, so callers pass a child made for it and keep colliders and game components on an object
// the clip doesn't drive.
void Spin(GameObject* g, const char* clip) {
    auto* a = g->AddComponent<Animation>();
    a->SetClip(Assets::FindClip(clip));
    a->playAutomatically = true;
}

// Starts nothing by itself: playOnAwake is off, so the system waits until something holding the
// returned pointer plays it. Rates, sizes and shape are left to the caller.
ParticleSystem* Particles(GameObject* g, const char* material) {
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    g->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(Assets::FindMaterial(material));
    return ps;
}

// Grey smoke rising from a lost propeller's place, for as long as it is gone.
ParticleSystem* Smoke(World& w, Transform* parent) {
    // The tilt of -90 degrees about X turns the emitter's forward axis upward, so the smoke rises.
    ParticleSystem* ps = Particles(Child(w, "Smoke", parent, {0, 0.05f, 0}, {-90, 0, 0}), N::kSmoke);
    ps->looping = true;
    ps->duration = 1;
    // At 14 a second and at most 0.9 s of life, about 13 puffs are alive at once, well under the
    // limit of 40 set below.
    ps->rateOverTime = 14;
    ps->startLifetime = {0.5f, 0.9f};
    ps->startSpeed = {0.6f, 1.2f};
    ps->startSize = {0.12f, 0.22f};
    ps->startColor = MinMaxColor(Color(0.35f, 0.35f, 0.38f, 0.8f), Color(0.15f, 0.15f, 0.17f, 0.8f));
    ps->shape.angle = 20;
    ps->shape.radius = 0.1f;
    // Puffs grow while the next line fades them out: one born at 0.2 starts at 0.12 and ends at
    // 0.32.
    ps->sizeOverLifetime = {true, 0.6f, 1.6f};
    ps->colorOverLifetime = {true, Color(1, 1, 1, 1), Color(1, 1, 1, 0)};
    // In world space the puffs stay where they were emitted while the drone flies on; in local
    // space the whole plume would be dragged along with it.
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    ps->maxParticles = 40;
    return ps;
}

// One burst where the saw cuts, tinted by the effect; the companion throws a few big chunks.
void CutEmitter(World& w, Transform* parent, int i, SawEffects& fx) {
    GameObject* g = Child(w, "Burst" + std::to_string(i), parent);
    ParticleSystem* ps = Particles(g, N::kCutBurst);
    ps->looping = false;
    ps->duration = 0.6f;
    // No steady stream: all 26 particles come from the single burst at time 0, once each time the
    // system is played.
    ps->rateOverTime = 0;
    ps->bursts = {ParticleBurst{0, 26}};
    ps->startLifetime = {0.35f, 0.7f};
    ps->startSpeed = {2.5f, 5.5f};
    ps->startSize = {0.06f, 0.16f};
    ps->gravityModifier = 1;
    ps->shape.shapeType = ParticleShapeType::Sphere;
    ps->shape.radius = 0.2f;
    ps->sizeOverLifetime = {true, 1, 0.2f};
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    // Room for two overlapping bursts (2 x 26 = 52), so a second cut soon after the first still
    // gets its particles. The chunks below have the same margin, 2 x 8 = 16.
    ps->maxParticles = 60;
    // The chunks hang under the burst's object, so moving that object to a cut moves both systems.
    ParticleSystem* chunks = Particles(Child(w, "Chunks", &g->transform()), N::kCutBurst);
    chunks->looping = false;
    chunks->duration = 0.8f;
    chunks->rateOverTime = 0;
    chunks->bursts = {ParticleBurst{0, 8}};
    chunks->startLifetime = {0.5f, 0.9f};
    chunks->startSpeed = {1.5f, 3.5f};
    chunks->startSize = {0.2f, 0.32f};
    chunks->gravityModifier = 1.4f;
    chunks->shape.shapeType = ParticleShapeType::Sphere;
    chunks->shape.radius = 0.15f;
    chunks->sizeOverLifetime = {true, 1, 0.1f};
    chunks->simulationSpace = ParticleSystemSimulationSpace::World;
    chunks->maxParticles = 16;
    // Both lists grow together, so entry i of one and entry i of the other belong to the same
    // emitter. Adding to just one would shift the pairs.
    fx.parentParticle.emplace_back(ps);
    fx.childParticle.emplace_back(chunks);
}

} // namespace

namespace {

// The drone's own components besides the player, for the steps that dress and link them.
struct DroneParts {
    // These point at components that live on the drone object; the struct only carries them from
    // AddDrone to the later steps and owns nothing.
    Drone* body = nullptr;
    DroneTilt* tilt = nullptr;
    DroneColorManager* dress = nullptr;
};

// The rig's root: its trigger volume, the follower and its swipe relay.
void AddRigRoot(World& w, PlayerRig& rig, Transform* parent, const Vec3& start) {
    rig.root = Child(w, "PlayerRig", parent, start);
    rig.root->layer = L::kRig;
    auto* volume = rig.root->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 0.5f;
    rig.follower = rig.root->AddComponent<FollowTheObject>();
    rig.root->AddComponent<SwipeLogger>();
}

// The carrot the rig follows, on the level's waypoints.
GameObject* AddLeadTarget(World& w, PlayerRig& rig, Transform* parent, const Vec3& start,
                          const RigLinks& links) {
    // The target is a sibling of the rig, not its child: under the rig it would be carried along
    // by the very object that chases it. It starts 1.5 ahead on Z, so a start of (0, 1, 0) puts it
    // at (0, 1, 1.5).
    GameObject* lead = Child(w, "LeadTarget", parent, start + Vec3(0, 0, 1.5f));
    rig.lead = lead->AddComponent<CustomCarrotMovement>();
    rig.lead->LG = links.level;
    rig.lead->WaypointRoot = links.wayPoints;
    return lead;
}

// The drone: its object carries the player, and the saw's volume reports to it.
DroneParts AddDrone(World& w, PlayerRig& rig) {
    // As a child of the root, the drone is carried along by whatever moves the root, and its own
    // local position is an offset from there.
    rig.drone = Child(w, "Drone", &rig.root->transform());
    GameObject* drone = rig.drone;
    drone->AddComponent<Health>();
    rig.player = drone->AddComponent<PlayerScript>();
    auto* steer = drone->AddComponent<MovementScript>();
    steer->moveSpeed = 0.2f;
    steer->HorizontalDragRange = RigSizes::kDragRange;
    rig.cutter = drone->AddComponent<CutterMethod>();
    // The braces fill DroneParts in the order of its fields and also add the components in that
    // order, so reordering the fields means reordering this list.
    DroneParts parts{drone->AddComponent<Drone>(), drone->AddComponent<DroneTilt>(),
                     drone->AddComponent<DroneColorManager>()};
    // The only rigidbody added in the rig. The rope's and the saw's colliders sit on child objects
    // without one. Being kinematic, it is moved through its transform and not by forces or
    // gravity.
    auto* kinematic = drone->AddComponent<Rigidbody>();
    kinematic->isKinematic = true;
    kinematic->useGravity = false;
    return parts;
}

// What the drone looks like: body, trim, eyes and the propellers.
void AddDroneVisual(World& w, PlayerRig& rig, const DroneParts& parts, const DroneSkin& skin) {
    Drone* body = parts.body;
    DroneColorManager* dress = parts.dress;
    DroneTilt* tilt = parts.tilt;
    GameObject* drone = rig.drone;
    // The looks have their own object because the rope and saw hang under the drone itself.
    // Tilting this transform leans the body and propellers and leaves the rope and saw alone.
    GameObject* visual = Child(w, "Visual", &drone->transform());
    tilt->DroneVisualRepresentation = &visual->transform();
    dress->DroneBody = Visual(Child(w, "Body", &visual->transform()), N::kDroneBody, skin.DroneBody.name());
    Visual(Child(w, "Trim", &visual->transform()), N::kDroneTrim, N::kSawHubMaterial);
    for (float x : {-0.14f, 0.14f})
        Visual(Child(w, "Eye", &visual->transform(), {x, 0.06f, 0.6f}), N::kDroneEye, N::kDroneEye);
    body->PS = rig.player;
    for (int i = 0; i < Z::kPropellers; ++i) {
        // Propeller i goes when the lives drop to i: the first to go is at the back right.
        const float a = math::kDeg2Rad * (30.f + 60.f * static_cast<float>(i));
        // The angle runs from +X toward +Z in steps of 60 degrees. Propeller 0 is at 30 degrees,
        // with x 0.87 and z 0.5 of the radius, so right and ahead; index 5 gives 330 degrees,
        // right and behind.
        const Vec3 at(Z::kPropellerArm * 1.25f * std::cos(a), 0.12f, Z::kPropellerArm * 1.25f * std::sin(a));
        // Turns the arm's Z axis outward to its propeller: at 30 degrees on the circle the yaw is
        // atan2(0.87, 0.5) = 60 degrees. The arm is centred halfway out, at half the propeller's
        // offset.
        const float yaw = math::kRad2Deg * std::atan2(at.x, at.z);
        Visual(Child(w, "Arm" + std::to_string(i), &visual->transform(), at * 0.5f, {0, yaw, 0}),
               N::kDroneArm, N::kSawHubMaterial);
        GameObject* p = Child(w, "Propeller" + std::to_string(i), &visual->transform(), at);
        auto* prop = p->AddComponent<Propeller>();
        // Only the rotor carries the spin clip. The guard and the smoke are its siblings, so they
        // don't turn with the blades.
        GameObject* rotor = Child(w, "Rotor", &p->transform(), {0, 0.06f, 0});
        MeshRenderer* blades = Visual(rotor, N::kRotor, skin.rotors.name());
        Spin(rotor, N::kPropellerSpin);
        Visual(Child(w, "Guard", &p->transform(), {0, 0.06f, 0}), N::kRotorGuard, N::kSawHubMaterial);
        prop->MyRenderer = blades;
        prop->MyParticleSystem = Smoke(w, &p->transform());
        dress->rotors.emplace_back(blades);
        // Appended in loop order, so an index in this list is the propeller's number, which the
        // rule about lives above depends on.
        body->PropellerObjects.emplace_back(p);
    }
}

// The rope hangs from the anchor under the drone; its object is the saw's hanger.
GameObject* AddRope(World& w, PlayerRig& rig) {
    GameObject* drone = rig.drone;
    // The anchor marks the rope's upper end, 0.35 below the drone's centre. The rope object itself
    // stays at the drone's origin, so its collider has to add that offset again.
    GameObject* anchor = Child(w, "RopeAnchor", &drone->transform(), {0, -0.35f, 0});
    GameObject* ropeObject = Child(w, "Rope", &drone->transform());
    rig.rope = ropeObject->AddComponent<RopeControl>();
    rig.rope->ropeSegmentsCount = RigSizes::kRopePoints;
    auto* line = ropeObject->AddComponent<LineRenderer>();
    line->SetSharedMaterial(Assets::FindMaterial(N::kRope));
    line->startWidth = line->endWidth = RopeControl::kLineWidth;
    line->startColor = line->endColor = Color(0.24f, 0.19f, 0.16f, 1);
    line->SetCastShadows(false);
    rig.rope->whatTheRopeIsConnectedTo = &anchor->transform();
    // Its volume, from the anchor down to the saw: what the deck's accelerator gates feel.
    ropeObject->layer = L::kRope;
    auto* ropeVolume = ropeObject->AddComponent<BoxCollider>();
    ropeVolume->isTrigger = true;
    // A rope of n points has n - 1 sections between them: 11 points would hang 10 section lengths.
    const float hanging = rig.rope->ropeSectionLength * static_cast<float>(RigSizes::kRopePoints - 1);
    ropeVolume->size = {0.3f, hanging, 0.3f};
    // The box is centred half a rope below the anchor. With a hanging length of 2 the centre is at
    // -1.35 and the box spans -0.35 to -2.35.
    ropeVolume->center = {0, -0.35f - hanging / 2, 0};
    return ropeObject;
}

// The saw: a toothed disc across its forward axis, the blade markers at its base (the centre)
// and its tip (the lowest tooth), its trigger volume and its cut effects.
void AddSaw(World& w, PlayerRig& rig, GameObject* ropeObject, const DroneParts& parts,
            const DroneSkin& skin) {
    DroneColorManager* dress = parts.dress;
    GameObject* drone = rig.drone;
    // The same length as in AddRope, which must have set rig.rope by now. It puts the saw's centre
    // at the rope's lower end, so a change to the anchor offset or the length has to be made in
    // both functions.
    const float ropeLength = rig.rope->ropeSectionLength * static_cast<float>(RigSizes::kRopePoints - 1);
    // The saw is parented to the drone, not to the rope; the rope and the saw know each other only
    // through the references set in this function.
    GameObject* saw = Child(w, "Saw", &drone->transform(), {0, -0.35f - ropeLength, 0});
    saw->layer = L::kSaw;
    rig.saw = saw->AddComponent<SpecialSawControls>();
    rig.saw->IAmHangingFrom = ropeObject;
    auto* blade = saw->AddComponent<BoxCollider>();
    blade->isTrigger = true;
    // Thin along X and a full diameter along Y and Z, so the volume stands upright in the
    // direction of travel like the disc.
    blade->size = {0.4f, Z::kSawRadius * 2, Z::kSawRadius * 2};
    // The quarter turn is on the disc alone and lays its axis along X to match the volume. The saw
    // object stays unturned, so its forward axis still points along the track.
    GameObject* disc = Child(w, "Blade", &saw->transform(), Vec3(0), {0, 90, 0});
    dress->Saw = Visual(disc, N::kSawDisc, skin.Saw.name());
    Spin(disc, N::kSawSpin);
    Visual(Child(w, "Hub", &saw->transform(), Vec3(0), {0, 90, 0}), N::kSawHub, N::kSawHubMaterial);
    GameObject* base = Child(w, "Base", &saw->transform());
    // Base and tip hang from the saw and not from the spinning disc. Under the disc the tip would
    // circle with the clip instead of marking the lowest tooth.
    GameObject* tip = Child(w, "Tip", &saw->transform(), {0, -Z::kSawRadius, 0});
    rig.cutter->_tip = tip;
    rig.cutter->_base = base;
    // The effects go on the saw so that they travel with it; each emitter adds itself to the lists
    // of this component.
    auto* effects = Child(w, "CutEffects", &saw->transform())->AddComponent<SawEffects>();
    effects->smallSize = 0.6f;
    for (int i = 0; i < 3; ++i)
        CutEmitter(w, &effects->transform(), i, *effects);
    rig.cutter->ParticleController = effects;
    rig.rope->whatIsHangingFromTheRope = &saw->transform();

    // Ahead and below: the saw faces along the track while it hangs.
    rig.rope->whatToLookAt =
        &Child(w, "RopeLook", &drone->transform(), {0, -0.35f - ropeLength, 6})->transform();
    // After the finish line the saw faces a point ahead of wherever it then stands.
    rig.sawLook = &Child(w, "SawLook", &saw->transform(), {0, 0, 3})->transform();
    // This look point is a child of the saw and moves with it, while RopeLook is a child of the
    // drone and stays fixed relative to that.
    rig.saw->whatToLookAt = rig.sawLook;
}

// The player's links to the rest of the rig and the level.
void LinkPlayer(PlayerRig& rig, const DroneParts& parts, const RigLinks& links) {
    // Reads rig.lead and rig.rope, so it has to run after AddLeadTarget and AddRope; earlier it
    // would store null links.
    PlayerScript* ps = rig.player;
    ps->LC = links.level;
    ps->CarrotMove = rig.lead;
    ps->DroneRopeControl = rig.rope;
    ps->DroneTile = parts.tilt;
    ps->DroneScript = parts.body;
    // The energy bar reddens as propellers go.
    const Color32 range[] = {{235, 64, 52},  {240, 120, 50}, {245, 180, 50},
                             {200, 210, 60}, {130, 210, 90}, {86, 214, 120}};
    // Ordered from empty to full: the first entry is the red, the last the green.
    ps->EnergyConsumptionColorRange.assign(std::begin(range), std::end(range));
}

// The follower's links: what it chases, whom it carries, and where the run ends.
void LinkFollower(PlayerRig& rig, GameObject* lead, const RigLinks& links) {
    FollowTheObject* f = rig.follower;
    f->LevelMaster = links.level;
    f->PS = rig.player;
    f->SawItself = rig.saw;
    f->TargetToFollow = &lead->transform();
    f->FinalTile = links.finalTile;
    f->FinalStopPosition = links.finalStop;
    // The rig and the camera share one stop; only the close-up has a place of its own.
    f->CameraFinalStopPosition = links.finalStop;
    f->FinalCloseUpStopPosition = links.closeUpStop;
}

} // namespace

// The steps can't be reordered freely: the drone needs the root, its looks need the player, the
// saw needs the rope and the cutter, and both Link steps need everything before them. The returned
// struct holds plain pointers to objects that live in the world.
PlayerRig BuildPlayerRig(World& w, Transform* parent, const Vec3& start, const RigLinks& links) {
    RegisterFigureContent();
    // Takes a copy of the first skin, so the list it came from need not outlive this line. The
    // list must have at least one entry.
    const DroneSkin skin = MakeDroneSkins().front();
    PlayerRig rig;
    AddRigRoot(w, rig, parent, start);
    GameObject* lead = AddLeadTarget(w, rig, parent, start, links);
    const DroneParts parts = AddDrone(w, rig);
    AddDroneVisual(w, rig, parts, skin);
    GameObject* ropeObject = AddRope(w, rig);
    AddSaw(w, rig, ropeObject, parts, skin);
    LinkPlayer(rig, parts, links);
    LinkFollower(rig, lead, links);
    return rig;
}

// The root holds the game components, the trigger and a hidden static mesh; the Animated child
// holds the model that is seen walking. MeshInformation gets both, so that one can be swapped for
// the other at the cut. The theme content is registered as well because the skin materials take
// their names from ThemeNames.
EnemyScript* BuildJellyTemplate(World& w, Transform* parent) {
    RegisterFigureContent();
    RegisterThemeContent();
    GameObject* root = Child(w, "Jelly", parent);
    root->layer = L::kFigures;
    // The model the saw cuts, shown only from the cut on.
    MeshRenderer* still = Visual(root, N::kJellyStatic, ThemeNames::kEnemy[0]);
    still->SetEnabled(false);
    root->AddComponent<Sliceable>()->pieceMass = 0.5f;
    auto* volume = root->AddComponent<CapsuleCollider>();
    volume->isTrigger = true;
    volume->radius = 0.2f;
    // Clear of the ground, so standing figures make no contacts with it.
    volume->height = Z::kJellyHeight - 0.12f;
    // Raised by 0.05 and shortened by 0.12, the capsule starts 0.11 above the root's origin (0.05
    // + 0.06) and ends 0.01 below the jelly's full height.
    volume->center = {0, Z::kJellyHeight / 2 + 0.05f, 0};
    auto* jelly = root->AddComponent<EnemyScript>();
    root->AddComponent<Health>();
    auto* walk = root->AddComponent<EnemyMovement>();
    walk->RandomMovementTime = true;
    auto* path = root->AddComponent<PathGeneration>();
    // Both components sit on the same root, and the path needs the link to its walker. Copies
    // dressed or shortened later keep this arrangement.
    path->ES = walk;
    path->WaypointDispersionFromCenterHardcoded = true;
    path->Movement_X_AxisBiasMinMax = 2.5f;
    path->RandomStopPoint = false;
    // The container is empty when built here. Waypoints are its children, which is what
    // ShortenPath counts and trims.
    path->MyLocalWayPointsContainer = &Child(w, "Path", &root->transform())->transform();
    auto* info = root->AddComponent<MeshInformation>();
    info->Main = still;

    // The walking model: body (with its eyes), then the legs and arms the clips swing.
    GameObject* model = Child(w, "Animated", &root->transform());
    auto* animator = model->AddComponent<Animator>();
    animator->SetController(Assets::FindController(N::kJellyController));
    walk->self = animator;
    info->AnimatiedSkinned = model;
    const char* skin = ThemeNames::kEnemy[0];
    // The eyes and pupils below hang from the body part, so they follow it when a clip moves it.
    // This also puts them one level deeper than DressJelly looks.
    GameObject* bodyPart = Child(w, "Body", &model->transform());
    Skinned(bodyPart, N::kJellyBody, skin);
    for (float x : {-0.065f, 0.065f}) {
        Skinned(Child(w, "Eye", &bodyPart->transform(), {x, 0.5f, 0.14f}), N::kJellyEye, N::kEyeWhite);
        Skinned(Child(w, "Pupil", &bodyPart->transform(), {x, 0.5f, 0.183f}), N::kJellyPupil, N::kEyeBlack);
    }
    Skinned(Child(w, "LegL", &model->transform(), {-0.075f, 0.2f, 0}), N::kJellyLeg, skin);
    Skinned(Child(w, "LegR", &model->transform(), {0.075f, 0.2f, 0}), N::kJellyLeg, skin);
    Skinned(Child(w, "ArmL", &model->transform(), {-0.18f, 0.47f, 0}, {0, 0, -18}), N::kJellyArm, skin);
    Skinned(Child(w, "ArmR", &model->transform(), {0.18f, 0.47f, 0}, {0, 0, 18}), N::kJellyArm, skin);

    // The crystal is under the root and not under Animated, so hiding the walking model doesn't
    // hide it, and DressJelly can remove it alone.
    GameObject* crystal = Child(w, "Crystal", &root->transform(), {0, 0.8f, 0});
    Visual(crystal, N::kCrystal, N::kCrystalMaterial)->SetCastShadows(false);
    Spin(crystal, N::kCrystalSpin);
    jelly->CrystalContainer = crystal;
    return jelly;
}

void DressJelly(EnemyScript& jelly, int material, bool crystal) {
    const int count = static_cast<int>(std::size(ThemeNames::kEnemy));
    // The number wraps around in both directions. With 5 materials, 7 gives 2, and -1 gives ((-1 %
    // 5) + 5) % 5 = 4; the plain remainder of a negative number would be a negative index.
    MaterialPtr m = Assets::FindMaterial(ThemeNames::kEnemy[((material % count) + count) % count]);
    GameObject& root = jelly.gameObject();
    // The hidden cut model takes the material too, so the figure keeps its colour when the halves
    // replace the walking model.
    if (auto* still = root.GetComponent<MeshRenderer>())
        still->SetSharedMaterial(m);
    if (Transform* model = root.transform().Find("Animated")) {
        // Visits only the direct children of Animated: the body, legs and arms. The name test
        // would also spare eyes placed at this level.
        for (Transform* part : model->children())
            if (part->gameObject().name != "Eye" && part->gameObject().name != "Pupil")
                if (auto* r = part->gameObject().GetComponent<SkinnedMeshRenderer>())
                    r->SetSharedMaterial(m);
    }
    if (!crystal)
        if (GameObject* c = jelly.CrystalContainer.Get()) {
            // The link is cleared before the object is destroyed, so the jelly isn't left holding
            // it. A second call finds no crystal and does nothing, and passing true later doesn't
            // bring one back.
            jelly.CrystalContainer = static_cast<GameObject*>(nullptr);
            jelly.world().DestroyImmediate(c);
        }
}

// Cuts the path down to its first points and never lengthens it. A jelly without a path component
// or container is left as it is.
void ShortenPath(EnemyScript& jelly, int points) {
    auto* path = jelly.GetComponent<PathGeneration>();
    Transform* container = path ? path->MyLocalWayPointsContainer.Get() : nullptr;
    if (!container)
        return;
    // A path keeps at least two points, a start and an end: asking for 0, 1 or a negative number
    // gives 2.
    const auto keep = static_cast<size_t>(std::max(points, 2));
    // Removes from the end, so the first waypoints keep their order. The loop counts the children
    // again each time, so it needs the immediate destroy; with a deferred one the count wouldn't
    // fall and the loop wouldn't end.
    while (static_cast<size_t>(container->childCount()) > keep)
        jelly.world().DestroyImmediate(&container->GetChild(container->childCount() - 1)->gameObject());
    // The component's two lists are cut to the same length as the container, or they would go on
    // naming waypoints that were just destroyed.
    if (path->WayPoints.size() > keep)
        path->WayPoints.resize(keep);
    if (path->MyWayPointsTransforms.size() > keep)
        path->MyWayPointsTransforms.resize(keep);
}

namespace {

// A pickup: a trigger with the mesh the saw cuts (drawn only in its halves) on its root, and
// a bobbing visual under it.
GameObject* PickupRoot(World& w, Transform* parent, const char* name, const char* cutMesh,
                       const char* material, float radius) {
    GameObject* root = Child(w, name, parent, {0, 0.9f, 0});
    root->layer = L::kPickups;
    // Only the renderer is disabled; the mesh and material stay on the root for Sliceable to use.
    Visual(root, cutMesh, material)->SetEnabled(false);
    root->AddComponent<Sliceable>()->pieceMass = 0.4f;
    auto* volume = root->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = radius;
    return root;
}

// Needs a root from PickupRoot, whose MeshRenderer it looks up as the cut model. The clip bobs
// only the returned child, so the trigger stays still; callers hang the visible meshes under that
// child.
GameObject* Bobbing(World& w, GameObject* root, MeshInformation* info) {
    GameObject* visual = Child(w, "Visual", &root->transform());
    Spin(visual, N::kPickupBob);
    info->Main = root->GetComponent<MeshRenderer>();
    info->AnimatiedSkinned = visual;
    return visual;
}

} // namespace

Collectables* BuildHealthTemplate(World& w, Transform* parent) {
    RegisterFigureContent();
    GameObject* root = PickupRoot(w, parent, "Health", N::kHealthCross, N::kHealthMaterial, 0.42f);
    auto* pickup = root->AddComponent<GoodCollectables>();
    GameObject* visual = Bobbing(w, root, root->AddComponent<MeshInformation>());
    Visual(Child(w, "Cross", &visual->transform()), N::kHealthCross, N::kHealthMaterial);
    // The ring is for show only: the mesh on the root that gets cut is the cross alone.
    Visual(Child(w, "Ring", &visual->transform()), N::kHealthRing, N::kHealthRingMaterial)
        ->SetCastShadows(false);
    return pickup;
}

Collectables* BuildHazardTemplate(World& w, Transform* parent) {
    RegisterFigureContent();
    GameObject* root =
        PickupRoot(w, parent, "Hazard", N::kHazardCore, N::kHazardMaterial, Z::kHazardRadius + 0.15f);
    auto* hazard = root->AddComponent<BadCollectables>();
    GameObject* visual = Bobbing(w, root, root->AddComponent<MeshInformation>());
    Visual(Child(w, "Core", &visual->transform()), N::kHazardCore, N::kHazardMaterial);
    // The spikes are visible only on the whole hazard; the root's cut mesh is the core. The
    // trigger reaches 0.15 beyond the core's radius.
    Visual(Child(w, "Spikes", &visual->transform()), N::kHazardSpikes, N::kHazardSpikeMaterial);
    hazard->VisualRepresentation = visual;
    hazard->DestroyObject = true;
    // Sparks where the hazard hits.
    ParticleSystem* fx = Particles(Child(w, "Sparks", &root->transform()), N::kSpark);
    // The sparks hang from the root beside the visual, so hiding the visual doesn't hide them.
    // They make one burst of 30 per play.
    fx->looping = false;
    fx->duration = 0.5f;
    fx->rateOverTime = 0;
    fx->bursts = {ParticleBurst{0, 30}};
    fx->startLifetime = {0.3f, 0.6f};
    fx->startSpeed = {3, 6};
    fx->startSize = {0.08f, 0.16f};
    fx->startColor = MinMaxColor(Color(1, 0.3f, 0.1f, 1), Color(1, 0.85f, 0.3f, 1));
    fx->shape.shapeType = ParticleShapeType::Sphere;
    fx->simulationSpace = ParticleSystemSimulationSpace::World;
    hazard->effect = fx;
    return hazard;
}

GameObject* BuildGate(World& w, Transform* parent, const Vec3& at) {
    RegisterFigureContent();
    GameObject* gate = Child(w, "Gate", parent, at);
    gate->layer = L::kPickups;
    auto* volume = gate->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {3.0f, 2.9f, 0.5f};
    // The origin is at the gate's foot: a box 2.9 high centred at 1.45 spans 0 to 2.9. Its half
    // width of 1.5 stays inside the posts at 1.6.
    volume->center = {0, 1.45f, 0};
    gate->AddComponent<ScoreMultiplier>();
    for (float x : {-1.6f, 1.6f})
        Visual(Child(w, "Post", &gate->transform(), {x, 1.6f, 0}), N::kGatePost, N::kGateMaterial);
    Visual(Child(w, "Beam", &gate->transform(), {0, 3.2f, 0}), N::kGateBeam, N::kGateMaterial);
    Visual(Child(w, "Panel", &gate->transform(), {0, 1.45f, 0}), N::kGatePanel, N::kGatePanelMaterial)
        ->SetCastShadows(false);
    // Two arrows, one above the other at heights 1.1 and 1.8, set 0.06 in front of the panel so
    // they don't lie in its plane.
    for (int i = 0; i < 2; ++i)
        Visual(Child(w, "Arrow", &gate->transform(), {0, 1.1f + 0.7f * static_cast<float>(i), -0.06f}),
               N::kGateArrow, N::kGateMaterial)
            ->SetCastShadows(false);
    return gate;
}

GameObject* BuildFinishLine(World& w, Transform* parent, const Vec3& at, TubeContainerScript* tube) {
    RegisterFigureContent();
    GameObject* line = Child(w, "FinishLine", parent, at);
    line->layer = L::kLines;
    auto* volume = line->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    // Reaches 1 past each edge of the tile and, centred at 6, from the ground up to 12, so a drone
    // flying high or wide still crosses it.
    volume->size = {TrackSizes::kTileWidth + 2, 12, 0.6f};
    volume->center = {0, 6, 0};
    auto* trigger = line->AddComponent<FinishLineForNPC>();
    trigger->ShouldDetectPlayer = true;
    trigger->EndGameTube = tube;
    // The posts stand 0.3 outside the track's edge: a tile 6 wide would put them at 3.3 on either
    // side, clear of the lane but within the volume's 4.
    const float half = TrackSizes::kTileWidth / 2 + 0.3f;
    // Tall enough that the chase camera, gliding down to the close-up, passes under the banner.
    for (float x : {-half, half})
        Visual(Child(w, "Post", &line->transform(), {x, 5.5f, 0}), N::kFinishPost, N::kFinishPostMaterial);
    Visual(Child(w, "Banner", &line->transform(), {0, 11.2f, 0}), N::kFinishBanner, N::kFinishBannerMaterial);
    // The stripe on the ground is the banner's mesh again, laid flat by a quarter turn about X.
    Visual(Child(w, "Stripe", &line->transform(), {0, 0.27f, 0}), N::kFinishBanner, N::kFinishBannerMaterial)
        ->transform()
        .SetLocalEulerAngles({90, 0, 0});
    return line;
}

GameObject* BuildEnemyLine(World& w, Transform* parent, const Vec3& at) {
    RegisterFigureContent();
    GameObject* line = Child(w, "EnemyLine", parent, at);
    line->layer = L::kLines;
    auto* volume = line->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {TrackSizes::kTileWidth + 2, 4, 0.6f};
    volume->center = {0, 2, 0};
    // The same component as the finish line, told apart by this flag. It gets no tube, because
    // this line doesn't react to the player.
    line->AddComponent<FinishLineForNPC>()->ShouldDetectPlayer = false;
    Visual(Child(w, "Strip", &line->transform(), {0, 0.27f, 0}), N::kEnemyLineStrip, N::kEnemyLineMaterial);
    return line;
}

GameObject* BuildWall(World& w, Transform* parent, const Vec3& at) {
    RegisterFigureContent();
    GameObject* wall = Child(w, "Bridge", parent, at);
    const float half = TrackSizes::kTileWidth / 2 + 0.6f;
    // The size goes on the part's own scale, so the mesh and the collider grow together, and the
    // wall's root stays unscaled. These colliders aren't triggers, so the pillars and span are
    // solid.
    auto part = [&](const char* name, const Vec3& pos, const Vec3& size) {
        GameObject* g = Child(w, name, &wall->transform(), pos);
        g->transform().SetLocalScale(size);
        g->layer = L::kWalls;
        Visual(g, N::kWallBeam, "Wall");
        g->AddComponent<BoxCollider>();
    };
    part("PillarL", {-half, 4, 0}, {0.6f, 8, 0.8f});
    part("PillarR", {half, 4, 0}, {0.6f, 8, 0.8f});
    // The pillars stand from 0 to 8. The span is centred at 8.2 and 0.45 thick, so it begins at
    // 7.975, just inside their tops, and its extra 0.6 of width reaches their outer faces.
    part("Span", {0, 8.2f, 0}, {half * 2 + 0.6f, 0.45f, 0.8f});
    return wall;
}

} // namespace sawfly
