#include "game/presentation/SwipeLogger.h"

#include "game/presentation/ISwipeEvents.h"
#include "platform/input/SwipeDetector.h"
#include "platform/scene/GameObject.h"

namespace sawfly {

void SwipeLogger::Awake() {
    SwipeDetector::OnSwipe().Add(this, [this](SwipeData d) {
        if (auto* c = GetComponent<ISwipeEvents>())
            c->ExecuteSwipe(d);
    });
    SwipeDetector::OnClick().Add(this, [this] {
        if (auto* c = GetComponent<ISwipeEvents>())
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
