/*
 * Adds the target's change in local z since the last update to the camera's own local z, which
 * keeps the camera's starting offset.
 */
#include "game/presentation/CameraFollow.h"

#include "platform/io/Fields.h"
#include "platform/scene/Transform.h"

namespace sawfly {

void CameraFollow::Update() {
    Transform* target = TargetToFollow.Get();
    if (!target)
        return;
    BeforeChange = target->localPosition().z;
    // AfterChange still holds the previous update's z here: with 2 stored and the target now at 5,
    // the camera moves by 3.
    DeltaChange = BeforeChange - AfterChange;
    AfterChange = target->localPosition().z;
    transform().SetLocalPosition(transform().localPosition() + Vec3(0, 0, DeltaChange));
}

void CameraFollow::VisitFields(FieldVisitor& v) {
    Field(v, "TargetToFollow", TargetToFollow);
    Field(v, "BeforeChange", BeforeChange);
    Field(v, "AfterChange", AfterChange);
    Field(v, "DeltaChange", DeltaChange);
}

} // namespace sawfly
