#pragma once
#include "platform/math/Math.h"

namespace sawfly {

// Began on the frame the finger lands, Moved on frames it moved, Stationary on frames it
// held still, Ended on the frame it lifts; Canceled when the system takes it away (focus lost).
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the left mouse button) on the screen. Positions are pixels from the
// bottom-left corner, y up.
struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 startPosition{0}; // where it began
    Vec2 deltaPosition{0}; // moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

} // namespace sawfly
