#pragma once
#include "platform/render/Renderer.h"

#include <vector>

namespace sawfly {

// A strip through points, `startWidth` wide at the first point and `endWidth` at the last,
// coloured from `startColor` to `endColor`. Points are world positions, or positions in the
// object's space when useWorldSpace is off.
class LineRenderer : public Renderer {
    SAWFLY_COMPONENT(LineRenderer)
  public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(int n);
    // Out-of-range indices are ignored (GetPosition returns the origin).
    void SetPosition(int index, const Vec3& p);
    Vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vec3>& points) { positions_ = points; }
    const std::vector<Vec3>& positions() const { return positions_; }
    // The points in world space.
    std::vector<Vec3> WorldPositions() const;
    // Width at `t` from 0 (first point) to 1 (last point), with the multiplier.
    float WidthAt(float t) const { return (startWidth + (endWidth - startWidth) * t) * widthMultiplier; }

    bool GetWorldBounds(Bounds& out) const override;
    void VisitFields(FieldVisitor& v) override;

  private:
    std::vector<Vec3> positions_;
};

} // namespace sawfly
