/*
 * Turns the object each frame by its angles scaled with speed and frame time: 90 degrees at speed
 * 2 over 0.02 seconds gives 3.6.
 */
#include "game/presentation/Rotate.h"

#include "platform/io/Fields.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace sawfly {

void Rotate::Update() {
    transform().Rotate(eulerAngles * (speed * world().time().deltaTime));
}

void Rotate::VisitFields(FieldVisitor& v) {
    Field(v, "speed", speed);
    Field(v, "eulerAngles", eulerAngles);
}

} // namespace sawfly
