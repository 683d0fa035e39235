#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

class LineRenderer;

// The saw's rope: a chain of points integrated by position with distance constraints, drawn
// as a line; the saw hangs at the lowest point, turned toward a look target.
class RopeControl : public Component {
    SAWFLY_COMPONENT(RopeControl)
  public:
    static constexpr float kGravity = 9.81f;
    static constexpr int kConstraintPasses = 20;
    static constexpr float kLineWidth = 0.2f;

    // One point of the rope: where it is and where it was a step ago.
    struct RopeSection {
        Vec3 pos{0};
        Vec3 oldPos{0};
        RopeSection() = default;
        explicit RopeSection(const Vec3& p) : pos(p), oldPos(p) {}
    };

    Ref<Transform> whatTheRopeIsConnectedTo;
    Ref<Transform> whatIsHangingFromTheRope;
    Ref<Transform> whatToLookAt;
    Ref<LineRenderer> lineRenderer;           // not stored
    std::vector<RopeSection> allRopeSections; // not stored
    float ropeSectionLength = 0.5f;
    int ropeSegmentsCount = 10;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void VisitFields(FieldVisitor& v) override;

    void UpdateRopeSimulation(float dt);
    void ImplementMaximumStretch();
    void DisplayRope();
};

} // namespace sawfly
