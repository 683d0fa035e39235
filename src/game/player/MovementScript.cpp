/*
 * Turns the first finger's position into sideways movement. Update converts the touch into
 * newDestination and reports the direction of change; FixedUpdate eases the object towards that
 * destination. Only Update waits for the playing state, so easing goes on outside it as long as
 * CanMove is set.
 */
#include "game/player/MovementScript.h"

#include "game/core/CharacterInterfaces.h"
#include "game/core/GameController.h"
#include "platform/input/Input.h"
#include "platform/io/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

#include <algorithm>

namespace sawfly {

void MovementScript::Start() {
    GC = GameController::Instance();
    moveAnimation = GetComponent<IMovmentAnimaton>();
    newDestination = previousDestination = transform().localPosition();
}

MovementDirection MovementScript::DirectionOf(float previousX, float newX) {
    if (previousX < newX)
        return MovementDirection::LEFT;
    if (previousX > newX)
        return MovementDirection::RIGHT;
    return MovementDirection::STOP;
}

void MovementScript::Update() {
    const GameController* gc = GC.Get();
    if (!gc || gc->currentGameState != GameState::PLAYING || !CanMove)
        return;
    // With no finger down mousePosition keeps its last value, so the destination holds and the
    // direction becomes STOP.
    if (Input::touchCount() > 0) {
        FirstTouch = true;
        const Vec2 p = Input::GetTouch(0).position;
        const Vec3 screen(p.x, p.y, 0);
        if (const Camera* cam = Camera::main(world()))
            mousePosition = cam->ScreenToViewportPoint(screen);
        else
            mousePosition = Vec3(p.x / Screen::size().x, p.y / Screen::size().y, 0);
    }
    // Until the first touch the destination is the local origin, whatever Start recorded, and no
    // direction is reported.
    if (!FirstTouch) {
        moveDirection = MovementDirection::STOP;
        newDestination = previousDestination = Vec3(0);
        return;
    }
    // With a drag range of 4, a finger going from 0.5 to 0.75 moves the destination from 0 to 2,
    // which counts as LEFT.
    newDestination.x = DestinationFor(mousePosition.x);
    moveDirection = DirectionOf(previousDestination.x, newDestination.x);
    previousDestination = newDestination;
    if (IMovmentAnimaton* receiver = moveAnimation.Get())
        receiver->MovementAnimation(moveDirection);
}

void MovementScript::FixedUpdate() {
    if (!CanMove)
        return;
    // The share of the remaining way covered per step: at 0.25, going from 0 to 8 reaches 2, then
    // 3.5. The clamp rules out overshooting.
    const float t = std::clamp(moveSpeed, 0.f, 1.f);
    const Vec3 p = transform().localPosition();
    transform().SetLocalPosition(
        Vec3(p.x + (newDestination.x - p.x) * t, p.y + (newDestination.y - p.y) * t, 0));
}

void MovementScript::VisitFields(FieldVisitor& v) {
    Field(v, "moveSpeed", moveSpeed);
    Field(v, "HorizontalDragRange", HorizontalDragRange);
    Field(v, "FirstTouch", FirstTouch);
    Field(v, "moveDirection", moveDirection);
    Field(v, "CanMove", CanMove);
}

} // namespace sawfly
