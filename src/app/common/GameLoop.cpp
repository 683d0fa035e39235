/*
 * Runs the frame steps in order and measures time around them. NextStep stores when the frame
 * began and Pace sleeps until that moment plus one frame's share, so Pace has to follow it.
 */
#include "app/common/GameLoop.h"

#include <algorithm>

namespace sawfly {

GameLoop::GameLoop(FrameClock& clock, bool realTime) : clock_(clock), realTime_(realTime) {}

float GameLoop::NextStep() {
    if (!realTime_)
        return kFixedStep;
    double now = clock_.Seconds();
    double last = frameStart_;
    bool first = !started_;
    started_ = true;
    frameStart_ = now;
    if (first)
        return kFixedStep;
    // A stall of 0.25 s gives a step of 0.1 s; the rest is dropped, since the stored start is
    // already `now`.
    return std::clamp(static_cast<float>(now - last), 0.f, kMaxStep);
}

void GameLoop::Pace(int targetFrameRate) {
    if (!realTime_ || targetFrameRate <= 0 || !started_)
        return;
    double slotEnd = frameStart_ + 1.0 / targetFrameRate;
    double now = clock_.Seconds();
    if (now < slotEnd)
        clock_.SleepFor(slotEnd - now);
}

int GameLoop::Run(const LoopSteps& steps, int maxFrames) {
    int frames = 0;
    while (maxFrames < 0 || frames < maxFrames) {
        if (steps.poll && !steps.poll())
            break;
        steps.frame(NextStep());
        ++frames;
        if (steps.done && steps.done())
            break;
        // The last frame allowed is neither presented nor paced.
        if (maxFrames >= 0 && frames >= maxFrames)
            break;
        if (steps.present)
            steps.present();
        Pace(steps.targetFrameRate ? steps.targetFrameRate() : -1);
    }
    return frames;
}

} // namespace sawfly
