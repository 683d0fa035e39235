#pragma once

namespace sawfly {

// Picks the share of the screen's resolution the scene is drawn at, from the time frames
// take: when they run long the scale steps down, and when they hold the frame rate for a
// while it steps up again, waiting longer before each retry of a scale that did not hold.
//
//     RenderScaleGovernor g;          // adaptive, 1 at start
//     each frame: renderer.scale = g.Update(secondsSinceLastFrame);
//
// A fixed governor (`SetFixed`) always answers its scale. Scales are kept in [kMinimum, 1].
class RenderScaleGovernor {
  public:
    static constexpr float kMinimum = 0.5f;
    static constexpr float kStep = 0.125f;

    RenderScaleGovernor() = default;
    // Adaptive toward `targetFrameRate` frames a second.
    explicit RenderScaleGovernor(int targetFrameRate);

    // Always `scale` (clamped), never adapting.
    void SetFixed(float scale);
    bool adaptive() const { return adaptive_; }
    float scale() const { return scale_; }

    // One frame took `seconds` (from the start of the one before); returns the scale for
    // the next. Frames over 0.25 s (a stall, a hidden window) are ignored.
    float Update(float seconds);

  private:
    void Change(float delta);

    float target_ = 1.f / 60.f;
    float scale_ = 1;
    bool adaptive_ = true;
    float average_ = 0;   // smoothed frame time
    int frames_ = 0;      // since the last change of scale
    int holding_ = 0;     // frames in a row at the frame rate
    int raiseAfter_ = 90; // frames held before a step up
    bool justRaised_ = false;
};

} // namespace sawfly
