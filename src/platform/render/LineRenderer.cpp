/*
 * Holds a line's points and derives their world positions and bounds from them. Bounds are built
 * on WorldPositions, so both follow useWorldSpace in the same way.
 */
#include "platform/render/LineRenderer.h"

#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

void LineRenderer::SetPositionCount(int n) {
    // A negative count is taken as 0, because the cast to size_t would otherwise ask for a huge
    // size.
    positions_.resize(static_cast<size_t>(std::max(n, 0)), Vec3(0));
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
    if (index >= 0 && index < positionCount())
        positions_[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vec3(0);
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace)
        return positions_;
    std::vector<Vec3> out;
    out.reserve(positions_.size());
    const Mat4& m = transform().localToWorldMatrix();
    for (const Vec3& p : positions_)
        out.push_back(Vec3(m * Vec4(p, 1)));
    return out;
}

bool LineRenderer::GetWorldBounds(Bounds& out) const {
    // With no points, out is left untouched and there is no first point to start from.
    if (positions_.empty())
        return false;
    std::vector<Vec3> pts = WorldPositions();
    Vec3 mn = pts[0], mx = pts[0];
    for (const Vec3& p : pts) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    // Width changes linearly, so the widest place is at one end. Ends of 0.1 and 0.3 with
    // multiplier 2 pad the box by 0.3 on every side.
    float half = std::max(std::fabs(WidthAt(0)), std::fabs(WidthAt(1))) * 0.5f;
    out = Bounds::FromMinMax(mn - Vec3(half), mx + Vec3(half));
    return true;
}

void LineRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    Field(v, "positions", positions_);
    Field(v, "useWorldSpace", useWorldSpace);
    Field(v, "loop", loop);
    Field(v, "startWidth", startWidth);
    Field(v, "endWidth", endWidth);
    Field(v, "widthMultiplier", widthMultiplier);
    Field(v, "startColor", startColor);
    Field(v, "endColor", endColor);
}

} // namespace sawfly
