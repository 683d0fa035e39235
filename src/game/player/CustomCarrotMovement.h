#pragma once
#include "game/core/SceneRoles.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

class GameController;

// The lead target: runs along the waypoint chain at the level's cruising speed, dashes
// ahead after each kill and reports the level's progress.
class CustomCarrotMovement : public Component {
    SAWFLY_COMPONENT(CustomCarrotMovement)
  public:
    static constexpr float kArriveDistance = 0.001f;

    Ref<GameController> GC; // not stored
    Ref<ILevelDescription> LG;
    float Speed = 2;
    float OriginalSpeed = 0;
    float MaximumSpeed = 0;
    float DeltaIncreaseSpeed = 120; // fixed, not stored
    float DeltaDecreaseSpeed = 8;   // fixed, not stored
    float Duration = 0;
    float LevelLength = 0;
    float TravelledDistance = 0;
    Ref<GameObject> WaypointRoot;
    std::vector<Ref<Transform>> mTransforms; // not stored
    Ref<Transform> Target;                   // not stored
    int Wp_Index = 0;

    void Start() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

    // One kill's dash, up to MaximumSpeed.
    void IncreaseSpeed();
    // Collects the waypoints and adds the chain's length to LevelLength.
    void GetTransforms();
    void FollowSpline();
};

} // namespace sawfly
