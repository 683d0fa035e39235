/*
 * Restarts a scale tween from the reduced size each time the object is enabled.
 */
#include "game/presentation/PopIn.h"

#include "platform/io/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace sawfly {

void PopIn::OnEnable() {
    Transform& t = transform();
    // A tween left from an earlier showing would otherwise compete with the new one over the
    // scale.
    Tweens::Kill(t);
    t.SetLocalScale(Vec3(from, from, 1));
    // OutBack overshoots full size slightly before settling.
    Tweens::Scale(t, Vec3(1), duration).SetEase(Ease::OutBack);
}

void PopIn::VisitFields(FieldVisitor& v) {
    Field(v, "from", from);
    Field(v, "duration", duration);
}

} // namespace sawfly
