/*
 * Forwards the detector's signals to the ISwipeEvents component, which is looked up on the same
 * object at each gesture, so it may be added after Awake. Both handlers are registered under this
 * as their key, and Unsubscribe needs that same key to remove them. With no consumer present, a
 * gesture is dropped.
 */
#include "game/presentation/SwipeLogger.h"

#include "game/presentation/ISwipeEvents.h"
#include "platform/input/SwipeDetector.h"
#include "platform/scene/GameObject.h"

namespace sawfly {

void SwipeLogger::Awake() {
    // The weak reference keeps a handler left behind by a torn-down world harmless.
    Ref<SwipeLogger> self(this);
    SwipeDetector::OnSwipe().Add(this, [self](SwipeData d) {
        if (auto* c = self ? self->GetComponent<ISwipeEvents>() : nullptr)
            c->ExecuteSwipe(d);
    });
    SwipeDetector::OnClick().Add(this, [self] {
        if (auto* c = self ? self->GetComponent<ISwipeEvents>() : nullptr)
            c->ExecuteClick();
    });
}

void SwipeLogger::Unsubscribe() {
    SwipeDetector::OnSwipe().Remove(this);
    SwipeDetector::OnClick().Remove(this);
}

void SwipeLogger::OnDisable() {
    Unsubscribe();
}
void SwipeLogger::OnDestroy() {
    Unsubscribe();
}

} // namespace sawfly
