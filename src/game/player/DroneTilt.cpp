/*
 * Rolls the drone's visual about its z axis with tweens, one request at a time. Tilt starts the
 * routine for the requested direction and keeps its handle in DroneAnimation; while the handle is
 * set, requests that aren't forced are dropped. The routines or their tween callbacks clear the
 * handle to open the slot again.
 */
#include "game/player/DroneTilt.h"

#include "platform/io/Fields.h"
#include "platform/tween/Tweens.h"

namespace sawfly {

// The z given is the angle to end at, not an amount to turn by, which is why levelling out passes
// 0.
void DroneTilt::RotateTo(float z, float duration, std::function<void()> done) {
    Transform* visual = DroneVisualRepresentation.Get();
    if (!visual)
        return;
    Tween t = Tweens::LocalRotate(*visual, Vec3(0, 0, z), duration).SetEase(Ease::Linear);
    if (done)
        t.OnComplete(std::move(done));
}

void DroneTilt::Tilt(TiltType direction, bool ForceStopTheAnimation) {
    if (ForceStopTheAnimation) {
        // A stopped routine can no longer free the slot itself, so the handle is cleared by hand.
        StopAllCoroutines();
        DroneAnimation = {};
    }
    // Without a visual the slot must not be taken: RotateTo would return early and drop the
    // callback that frees it.
    if (SlotTaken() || !gameObject().activeSelf() || !DroneVisualRepresentation)
        return;
    Routine routine;
    switch (direction) {
    case TiltType::TILT_LEFT:
        routine = TiltLeft();
        break;
    case TiltType::TILE_RIGHT:
        routine = TiltRight();
        break;
    case TiltType::SHAKE:
        routine = Shake();
        break;
    case TiltType::DEFAULT:
        routine = ReturnToDefaultPosition();
        break;
    default:
        return;
    }
    DroneAnimation = StartCoroutine(std::move(routine));
}

// The slot-freeing callbacks go through a reference, so a destroyed body is left alone.
Routine DroneTilt::TiltLeft() {
    Ref<DroneTilt> self(this);
    RotateTo(kTiltAngle, kTiltTime, [self] {
        if (DroneTilt* t = self.Get())
            t->DroneAnimation = {};
    });
    co_await WaitForSeconds{kTiltTime};
}

Routine DroneTilt::TiltRight() {
    RotateTo(-kTiltAngle, kTiltTime, nullptr);
    co_await WaitForSeconds{kTiltTime};
    DroneAnimation = {};
}

Routine DroneTilt::ReturnToDefaultPosition() {
    Ref<DroneTilt> self(this);
    RotateTo(0, kTiltTime, [self] {
        if (DroneTilt* t = self.Get())
            t->DroneAnimation = {};
    });
    co_await WaitForSeconds{kTiltTime};
}

Routine DroneTilt::Shake() {
    Ref<DroneTilt> self(this);
    RotateTo(kTiltAngle, kShakeStepTime, [self] {
        DroneTilt* t = self.Get();
        if (!t)
            return;
        t->RotateTo(-kTiltAngle, kShakeStepTime, nullptr);
        t->DroneAnimation = {};
    });
    // Waits for both swings, 0.1 seconds to 15 degrees and 0.1 to -15, before levelling out over
    // another 0.2.
    co_await WaitForSeconds{2 * kShakeStepTime};
    StartCoroutine(ReturnToDefaultPosition());
}

void DroneTilt::VisitFields(FieldVisitor& v) {
    Field(v, "DroneVisualRepresentation", DroneVisualRepresentation);
}

} // namespace sawfly
