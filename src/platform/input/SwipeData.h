#pragma once
#include "platform/math/Math.h"

namespace sawfly {

enum class SwipeDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

// One swipe: where the touch began, where the swipe was recognised, and its direction
// (the dominant axis of the travel). Screen pixels from the bottom-left, y up.
struct SwipeData {
    Vec2 StartPosition{0};
    Vec2 EndPosition{0};
    SwipeDirection Direction = SwipeDirection::Up;
};

} // namespace sawfly
