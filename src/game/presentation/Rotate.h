#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace sawfly {

// Spins its object about its own axes at a constant rate, paused game or not.
class Rotate : public Component {
    SAWFLY_COMPONENT(Rotate)
  public:
    float speed = 0;
    // Degrees per second about local X, Y and Z at speed 1.
    Vec3 eulerAngles{0, 0, 0};

    void Update() override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
