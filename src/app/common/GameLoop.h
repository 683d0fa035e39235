#pragma once
#include "app/common/FrameClock.h"

#include <functional>

namespace sawfly {

// What one turn of the program loop does, in this order.
struct LoopSteps {
    std::function<bool()> poll;           // the frame's input; false: the window closes
    std::function<void(float)> frame;     // runs one frame of the game
    std::function<bool()> done;           // after the frame: stop now
    std::function<void()> present;        // shows the frame
    std::function<int()> targetFrameRate; // at most this many frames a second; <= 0: no cap
};

// The program loop. On real time (the window) every frame after the first takes the time
// since the previous one, clamped so a stall is no leap in game time, and frames are
// paced to the target frame rate. Otherwise (headless) every frame is kFixedStep and
// nothing waits.
class GameLoop {
  public:
    static constexpr float kFixedStep = 1.f / 60.f;
    static constexpr float kMaxStep = 0.1f;

    GameLoop(FrameClock& clock, bool realTime);

    // The time step of the frame about to run; marks its start.
    float NextStep();
    // Waits out the rest of the frame's share of a second at `targetFrameRate`.
    void Pace(int targetFrameRate);
    // Runs frames until `done`, a closed window or `maxFrames` (< 0: no limit). Returns
    // the number of frames run.
    int Run(const LoopSteps& steps, int maxFrames = -1);

  private:
    FrameClock& clock_;
    bool realTime_;
    bool started_ = false;
    double frameStart_ = 0;
};

} // namespace sawfly
