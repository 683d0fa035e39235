/*
 * Takes the saw from its hanger to a fixed pose at the finish. CrossedTheFinishLine sets the flag
 * that lets Update turn the saw toward its look target each frame; before that Update does
 * nothing.
 */
#include "game/player/SpecialSawControls.h"

#include "platform/io/Fields.h"

namespace sawfly {

void SpecialSawControls::Update() {
    if (!CrossTheFinishLine)
        return;
    if (const Transform* look = whatToLookAt.Get())
        transform().LookAt(look->position());
}

void SpecialSawControls::CrossedTheFinishLine() {
    CrossTheFinishLine = true;
    if (GameObject* hanger = IAmHangingFrom.Get())
        hanger->SetActive(false);
    transform().SetLocalPosition(Vec3(0));
    transform().SetLocalEulerAngles(Vec3(0));
    if (Transform* look = whatToLookAt.Get()) {
        // The target is placed 3 units along z in its own parent's space, so Update has a point to
        // face.
        look->SetLocalPosition(Vec3(0, 0, 3));
        look->SetLocalEulerAngles(Vec3(0));
    }
}

void SpecialSawControls::VisitFields(FieldVisitor& v) {
    Field(v, "whatToLookAt", whatToLookAt);
    Field(v, "IAmHangingFrom", IAmHangingFrom);
    Field(v, "CrossTheFinishLine", CrossTheFinishLine);
}

} // namespace sawfly
