#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

// A marker of a path point, seen only in the authoring view: a solid sphere of radius
// `size` in GizmoColor at its object's world position. No effect during play.
class GizmoDrawerScript : public Component {
    SAWFLY_COMPONENT(GizmoDrawerScript)
  public:
    Color32 GizmoColor{255, 255, 255, 255};
    float size = 1;

    void VisitFields(FieldVisitor& v) override;

    void GetGizmoColor(Color32 _gizmoColor) { GizmoColor = _gizmoColor; }

    struct Sphere {
        Vec3 center{0};
        float radius = 1;
        Color32 color;
    };
    Sphere Gizmo() const;
    // The spheres of every marker in the world, active or not, in creation order.
    static std::vector<Sphere> CollectGizmos(const World& world);
};

} // namespace sawfly
