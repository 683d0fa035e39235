/*
 * Builds an enemy's path from the level's waypoint chain and keeps it twice: as positions in
 * WayPoints and as point objects under the enemy's own container.
 * GeneratePathBasedOnWorldWaypoints adds to both, ClearWaypoints empties both, and Recalculate,
 * run by Awake, rebuilds the positions from the objects. The chain container and the number of
 * waypoints to skip must be set before generating. The path line is drawn from WayPoints alone.
 */
#include "game/level/PathGeneration.h"

#include "game/actors/EnemyMovement.h"
#include "game/core/GlobalVariables.h"
#include "game/level/GizmoDrawerScript.h"
#include "game/level/LevelGenerator.h"
#include "platform/io/Fields.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/World.h"
#include "platform/services/Random.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

namespace {

// An axis share below this counts as zero, so a heading within about 5.7 degrees of an axis is
// treated as running along it.
constexpr float kMinAxisShare = 0.1f;
// Both line methods look the child up by this name, so showing the line again reuses the object
// and hiding finds it.
constexpr const char* kPathLineName = "PathLine";

// Draws hue, saturation and value and converts them to RGB. For 0.25, 0.5 and 0.8, c is 0.4, hp is
// 1.5 and x is 0.2; adding m, 0.4, gives (0.6, 0.8, 0.4). The outer fmod wraps a hue of 1 round to
// 0.
Color32 RandomOpaqueColour() {
    const float h = Random::value(), s = Random::value(), v = Random::value();
    const float c = v * s;
    const float hp = std::fmod(h * 6.f, 6.f);
    const float x = c * (1 - std::fabs(std::fmod(hp, 2.f) - 1));
    float r = 0, g = 0, b = 0;
    if (hp < 1)
        r = c, g = x;
    else if (hp < 2)
        r = x, g = c;
    else if (hp < 3)
        g = c, b = x;
    else if (hp < 4)
        g = x, b = c;
    else if (hp < 5)
        r = x, b = c;
    else
        r = c, b = x;
    const float m = v - c;
    return Color32::FromColor(Color(r + m, g + m, b + m, 1));
}

} // namespace

void PathGeneration::Awake() {
    Recalculate();
}

void PathGeneration::Start() {
    EnemyMovement* es = ES.Get();
    // The cast gives null when the level master is missing or is no LevelGenerator; the stored
    // GlobalWaypointsContainer then stays in use.
    LG = es ? dynamic_cast<LevelGenerator*>(es->LevelMaster.Get()) : nullptr;
    if (LevelGenerator* lg = LG.Get())
        if (GameObject* container = lg->WAY_POINTS_CONTAINER.Get())
            GlobalWaypointsContainer = &container->transform();
}

void PathGeneration::Recalculate() {
    WayPoints.clear();
    MyWayPointsTransforms.clear();
    Transform* container = MyLocalWayPointsContainer.Get();
    if (!container)
        return;
    for (Transform* child : container->children()) {
        MyWayPointsTransforms.emplace_back(child);
        WayPoints.push_back(child->position());
    }
}

Transform* PathGeneration::PointContainer() {
    if (Transform* t = MyLocalWayPointsContainer.Get())
        return t;
    // A template without a container gets one, so the points are kept apart from the figure.
    GameObject* go = world().CreateGameObject("WayPoints", &transform());
    MyLocalWayPointsContainer = &go->transform();
    return &go->transform();
}

void PathGeneration::GeneratePathBasedOnWorldWaypoints() {
    // Overwrites the field with the half-width of the scatter. The absolute value keeps a negative
    // setting from swapping the ends of the ranges below.
    Movement_X_AxisBiasMinMax = WaypointDispersionFromCenterHardcoded
                                    ? std::fabs(Movement_X_AxisBiasMinMax)
                                    : GlobalVariables::Instance()->WorldWidthInUnits;
    Transform* global = GlobalWaypointsContainer.Get();
    const int n = global ? global->childCount() : 0;
    int stop = n;
    if (RandomStopPoint)
        stop = Random::Range(static_cast<int>(std::ceil(n * 0.5)), n);
    if (RandomColorForGizmos)
        WaypointGizmoColor = RandomOpaqueColour();

    // Scattered points stay between the track's borders; the tiles lie along Z.
    const GlobalVariables* tuning = GlobalVariables::Instance();
    const Transform* left = tuning->LeftBorder.Get();
    const Transform* right = tuning->RightBorder.Get();
    const bool bounded = left && right;
    const float trackMin = bounded ? std::min(left->position().x, right->position().x) : 0.f;
    const float trackMax = bounded ? std::max(left->position().x, right->position().x) : 0.f;

    Transform* container = PointContainer();
    for (int k = std::max(SkipFirstSeveralWaypoints, 0); k < n && k < stop; ++k) {
        Vec3 p = global->GetChild(k)->position();
        if (!STRICTLY_DEFINED_PATH) {
            // The heading comes from the neighbouring chain point, not from the scattered one
            // before, so scatter does not build up along the path. At k 0 both points are the
            // same, the angle is 0 and the point spreads only in x.
            const Vec3 q = global->GetChild(k > 0 ? k - 1 : 0)->position();
            // Measured from the Z axis, so the cosine scales the spread in x and the sine the
            // spread in z. A step of 3 in x and 4 in z gives shares of 0.8 and 0.6; with a w of 5
            // the point moves up to 4 in x and 3 in z.
            const float angle = std::atan2(p.x - q.x, p.z - q.z);
            float a = std::fabs(std::cos(angle));
            float b = std::fabs(std::sin(angle));
            if (a < kMinAxisShare)
                a = 0;
            if (b < kMinAxisShare)
                b = 0;
            const float w = Movement_X_AxisBiasMinMax;
            float lo = p.x - a * w, hi = p.x + a * w;
            if (bounded) {
                lo = std::max(lo, trackMin);
                hi = std::min(hi, trackMax);
            }
            float x = Random::Range(lo, hi);
            // Needed when the chain point lies outside the track: at x 10 with a spread of 2 and
            // borders at -5 and 5, lo is 8 and hi is 5, and the clamp brings the result back
            // within the borders.
            if (bounded)
                x = std::clamp(x, trackMin, trackMax);
            const float z = Random::Range(p.z - b * w, p.z + b * w);
            // Scattered points are put at height 0, while a strictly defined path keeps the height
            // of the chain point.
            p = Vec3(x, 0, z);
        }
        WayPoints.push_back(p);
        GameObject* point = world().CreateGameObject("WayPoint", container);
        point->transform().SetPosition(p);
        point->AddComponent<GizmoDrawerScript>()->GizmoColor = WaypointGizmoColor;
        MyWayPointsTransforms.emplace_back(&point->transform());
    }
}

void PathGeneration::ClearWaypoints() {
    WayPoints.clear();
    MyWayPointsTransforms.clear();
    Transform* container = MyLocalWayPointsContainer.Get();
    if (!container)
        return;
    // Goes from the last child down, as each destruction shortens the list; the container itself
    // stays for the next path.
    for (int i = container->childCount() - 1; i >= 0; --i)
        world().DestroyImmediate(&container->GetChild(i)->gameObject());
}

LineRenderer* PathGeneration::ShowPathLine(float width) {
    if (WayPoints.empty())
        return nullptr;
    Transform* holder = transform().Find(kPathLineName);
    GameObject* go = holder ? &holder->gameObject() : world().CreateGameObject(kPathLineName, &transform());
    auto* line = go->GetComponent<LineRenderer>();
    if (!line)
        line = go->AddComponent<LineRenderer>();
    // WayPoints holds world positions, so the line must not be shifted by the enemy it hangs
    // under.
    line->useWorldSpace = true;
    line->startWidth = line->endWidth = width;
    line->startColor = line->endColor = WaypointGizmoColor.ToColor();
    line->SetPositions(WayPoints);
    return line;
}

void PathGeneration::HidePathLine() {
    if (Transform* holder = transform().Find(kPathLineName))
        world().DestroyImmediate(&holder->gameObject());
}

void PathGeneration::VisitFields(FieldVisitor& v) {
    Field(v, "ES", ES);
    Field(v, "GlobalWaypointsContainer", GlobalWaypointsContainer);
    Field(v, "MyLocalWayPointsContainer", MyLocalWayPointsContainer);
    Field(v, "MyWayPointsTransforms", MyWayPointsTransforms);
    // The stored positions are replaced when Awake runs and a point container exists, so the point
    // objects decide the path.
    Field(v, "WayPoints", WayPoints);
    Field(v, "WaypointGizmoColor", WaypointGizmoColor);
    Field(v, "STRICTLY_DEFINED_PATH", STRICTLY_DEFINED_PATH);
    Field(v, "RandomStopPoint", RandomStopPoint);
    Field(v, "WaypointDispersionFromCenterHardcoded", WaypointDispersionFromCenterHardcoded);
    Field(v, "RandomColorForGizmos", RandomColorForGizmos);
    Field(v, "SkipFirstSeveralWaypoints", SkipFirstSeveralWaypoints);
    Field(v, "Movement_X_AxisBiasMinMax", Movement_X_AxisBiasMinMax);
}

} // namespace sawfly
