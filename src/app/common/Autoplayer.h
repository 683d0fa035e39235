#pragma once
#include "platform/math/Math.h"

namespace sawfly {

class World;

// A built-in player that uses the game as a person would, through touches: it swipes the
// title screen to start each level. Steering and cutting join it with the drone.
class Autoplayer {
  public:
    // `levels` > 0: stop after that many levels have ended and been left through their panel.
    explicit Autoplayer(int levels = 0) : levels_(levels) {}
    // Called once per frame, before the frame runs.
    void BeforeFrame(World& world);
    int levelsStarted() const { return levelsStarted_; }
    bool done() const { return levels_ > 0 && levelsLeft_ >= levels_; }

  private:
    int swipeFrame_ = -1; // frame of the swipe in progress, -1 when none
    Vec2 start_{0};
    int waitFrames_ = 0;
    int levelsStarted_ = 0;
    int levels_ = 0;
    int levelsLeft_ = 0; // levels ended and left through their panel
};

} // namespace sawfly
