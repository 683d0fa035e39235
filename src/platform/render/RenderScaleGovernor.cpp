#include "platform/render/RenderScaleGovernor.h"

#include <algorithm>

namespace sawfly {

namespace {
constexpr float kSmoothing = 0.1f;    // weight of the newest frame in the average
constexpr float kSlow = 1.2f;         // an average over this much of the frame's time steps down
constexpr float kHolding = 1.08f;     // a frame within this much of it holds the rate
constexpr int kSettle = 20;           // frames after a change before the next judgement
constexpr int kLongestWait = 60 * 30; // the longest wait before trying a higher scale
} // namespace

RenderScaleGovernor::RenderScaleGovernor(int targetFrameRate)
    : target_(1.f / static_cast<float>(std::max(targetFrameRate, 1))) {}

void RenderScaleGovernor::SetFixed(float scale) {
    adaptive_ = false;
    scale_ = std::clamp(scale, kMinimum, 1.f);
}

void RenderScaleGovernor::Change(float delta) {
    scale_ = std::clamp(scale_ + delta, kMinimum, 1.f);
    frames_ = 0;
    holding_ = 0;
    average_ = target_;
}

float RenderScaleGovernor::Update(float seconds) {
    if (!adaptive_ || seconds <= 0 || seconds > 0.25f)
        return scale_;
    average_ = average_ <= 0 ? seconds : average_ + (seconds - average_) * kSmoothing;
    ++frames_;
    holding_ = seconds <= target_ * kHolding ? holding_ + 1 : 0;
    if (frames_ < kSettle)
        return scale_;
    if (average_ > target_ * kSlow && scale_ > kMinimum) {
        // A step up that did not hold: wait twice as long before the next try.
        if (justRaised_)
            raiseAfter_ = std::min(raiseAfter_ * 2, kLongestWait);
        justRaised_ = false;
        Change(-kStep);
    } else if (holding_ >= raiseAfter_ && scale_ < 1) {
        Change(kStep);
        justRaised_ = true;
    } else if (justRaised_ && frames_ > raiseAfter_) {
        justRaised_ = false; // the raised scale held
    }
    return scale_;
}

} // namespace sawfly
