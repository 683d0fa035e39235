#pragma once
#include "game/core/SceneRoles.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

class EnemyMovement;
class LevelGenerator;
class LineRenderer;

// The path an enemy walks. Generated while authoring from the level's waypoint chain, from
// the tiles after the enemy's own: either exactly, or with each point scattered across the
// direction of travel. Each point is stored as a child of MyLocalWayPointsContainer (with a
// marker for the authoring view) and read back into WayPoints when the enemy is created.
class PathGeneration : public Component, public IWaypointPath {
    SAWFLY_COMPONENT(PathGeneration)
  public:
    Ref<EnemyMovement> ES;
    Ref<LevelGenerator> LG; // from ES at start-up; not stored
    Ref<Transform> GlobalWaypointsContainer;
    Ref<Transform> MyLocalWayPointsContainer;
    std::vector<Ref<Transform>> MyWayPointsTransforms;
    std::vector<Vec3> WayPoints;
    Color32 WaypointGizmoColor{255, 255, 255, 255};
    bool STRICTLY_DEFINED_PATH = false;
    bool RandomStopPoint = false;
    bool WaypointDispersionFromCenterHardcoded = false;
    bool RandomColorForGizmos = true;
    int SkipFirstSeveralWaypoints = 0;
    float Movement_X_AxisBiasMinMax = 0;

    void Awake() override;
    void Start() override;
    void VisitFields(FieldVisitor& v) override;

    // Authoring: appends the path from the world waypoints to whatever WayPoints holds.
    void GeneratePathBasedOnWorldWaypoints();
    // Reads the path back from the point objects, in child order.
    void Recalculate();
    // Authoring: forgets the path and destroys the point objects at once.
    void ClearWaypoints();
    std::vector<Vec3>& ReturnWaypoints() override { return WayPoints; }

    // Authoring view: a line through the path in its marker colour, on a child object named
    // "PathLine" (made on first use). Returns it; null when the enemy has no path.
    LineRenderer* ShowPathLine(float width = 0.15f);
    // Removes that line again.
    void HidePathLine();

  private:
    Transform* PointContainer();
};

} // namespace sawfly
