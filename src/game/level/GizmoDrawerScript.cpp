/*
 * Turns each marker's world position, size and colour into a plain sphere record, and gathers
 * these records for a whole world.
 */
#include "game/level/GizmoDrawerScript.h"

#include "platform/io/Fields.h"
#include "platform/scene/World.h"

namespace sawfly {

void GizmoDrawerScript::VisitFields(FieldVisitor& v) {
    Field(v, "GizmoColor", GizmoColor);
    Field(v, "size", size);
}

// Reads the transform at each call, so a moved marker reports its new position.
GizmoDrawerScript::Sphere GizmoDrawerScript::Gizmo() const {
    return {transform().position(), size, GizmoColor};
}

std::vector<GizmoDrawerScript::Sphere> GizmoDrawerScript::CollectGizmos(const World& world) {
    std::vector<Sphere> out;
    for (GizmoDrawerScript* g : world.FindObjectsOfType<GizmoDrawerScript>(true))
        out.push_back(g->Gizmo());
    return out;
}

} // namespace sawfly
