#pragma once
#include "platform/math/Math.h"

namespace sawfly {

// Size of the run's drawing surface in pixels (see RunState). The backend sets it; headless
// it stays portrait 1080x1920.
class Screen {
  public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width();
    static int height();
    static Vec2 size() { return {float(width()), float(height())}; }
    static void SetSize(int width, int height);
};

} // namespace sawfly
