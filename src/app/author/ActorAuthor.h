#pragma once
#include "platform/math/Math.h"

namespace sawfly {

class Collectables;
class CustomCarrotMovement;
class CutterMethod;
class EnemyBoss;
class EnemyScript;
class FollowTheObject;
class GameObject;
class LevelGenerator;
class PlayerScript;
class RopeControl;
class SpecialSawControls;
class Transform;
class TubeContainerScript;
class World;

// Where the rig flies, and where it rests after the finish line.
struct RigSizes {
    static constexpr float kFlyHeight = 4.8f;  // the rig's height along the track (the waypoints')
    static constexpr float kRestHeight = 2.2f; // the close-up stop's height
    static constexpr float kDragRange = 3.f;   // sideways reach either side of the track's centre
    static constexpr int kRopePoints = 8;      // 3.5 units of rope: the saw swings at figure height
};

// What the rig needs from the rest of its level.
struct RigLinks {
    LevelGenerator* level = nullptr;
    GameObject* wayPoints = nullptr;
    Transform* finalTile = nullptr;
    Transform* finalStop = nullptr;
    Transform* closeUpStop = nullptr;
};

struct PlayerRig {
    GameObject* root = nullptr; // the follower
    FollowTheObject* follower = nullptr;
    GameObject* drone = nullptr;
    PlayerScript* player = nullptr;
    CutterMethod* cutter = nullptr;
    RopeControl* rope = nullptr;
    SpecialSawControls* saw = nullptr;
    Transform* sawLook = nullptr; // the saw's look target after the finish line
    CustomCarrotMovement* lead = nullptr;
};

// The player's rig at `start` under `parent`: the follower, the drone with its propellers,
// steering, lives and cutter, the rope and the saw with its blade markers and cut effects;
// and the lead target it chases. The saw nose is laid by the caller (it needs the boss) and
// the saw then moved under it.
PlayerRig BuildPlayerRig(World& w, Transform* parent, const Vec3& start, const RigLinks& links);

// Templates, each at its template origin under `parent`: a jelly figure (walking, with a crystal,
// cut as one static model), a health pickup, a hazard.
EnemyScript* BuildJellyTemplate(World& w, Transform* parent);
Collectables* BuildHealthTemplate(World& w, Transform* parent);
Collectables* BuildHazardTemplate(World& w, Transform* parent);

// A multiplier gate standing across part of the track.
GameObject* BuildGate(World& w, Transform* parent, const Vec3& at);
// The player's finish line (an arch with a checkered banner) or the enemies' (a strip on the
// ground), each a trigger across the track.
GameObject* BuildFinishLine(World& w, Transform* parent, const Vec3& at, TubeContainerScript* tube);
GameObject* BuildEnemyLine(World& w, Transform* parent, const Vec3& at);
// A bridge over the track that the camera sees through.
GameObject* BuildWall(World& w, Transform* parent, const Vec3& at);

// Dresses an authored jelly in one of the figure materials, and keeps or drops its crystal.
void DressJelly(EnemyScript& jelly, int material, bool crystal);
// Keeps the first `points` points of an authored figure's path: it walks a few tiles and stops.
void ShortenPath(EnemyScript& jelly, int points);

} // namespace sawfly
