#pragma once
#include "game/core/GameTypes.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace sawfly {

class GameController;
class IMovmentAnimaton;

// Sideways steering: the finger's horizontal place on the screen sets the drone's local
// sideways destination; each frame's direction of change goes to the tilt.
class MovementScript : public Component {
    SAWFLY_COMPONENT(MovementScript)
  public:
    Ref<GameController> GC;              // not stored
    Ref<IMovmentAnimaton> moveAnimation; // not stored
    Vec3 mousePosition{0};               // viewport coordinates; not stored
    Vec3 newDestination{0};              // not stored
    Vec3 previousDestination{0};         // not stored
    float moveSpeed = 0;
    float HorizontalDragRange = 0;
    bool FirstTouch = false;
    MovementDirection moveDirection = MovementDirection::STOP;
    bool CanMove = true;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void VisitFields(FieldVisitor& v) override;

    // The local sideways destination for a finger at viewport x (0 left edge, 1 right edge).
    float DestinationFor(float viewportX) const { return HorizontalDragRange * (2 * viewportX - 1); }
    // LEFT when the destination grows, RIGHT when it shrinks, STOP when it stays.
    static MovementDirection DirectionOf(float previousX, float newX);
};

} // namespace sawfly
