#pragma once
// The swipe record and direction are the ones the swipe detector raises.
#include "platform/input/SwipeData.h"

namespace sawfly {

// A consumer of touch gestures.
class ISwipeEvents {
  public:
    virtual ~ISwipeEvents() = default;
    virtual void ExecuteSwipe(SwipeData _swipeData) = 0;
    virtual void ExecuteClick() = 0;
};

} // namespace sawfly
