#pragma once
#include <cstdint>

namespace sawfly {

// Easing curves: map the played fraction of a tween (0..1) to the fraction of its change.
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

namespace ease {

// Curves that need more than a few multiplications.
float EvaluateSlow(Ease e, float t, float overshoot, float period);

// The eased fraction; exactly 0 at t <= 0 and exactly 1 at t >= 1. `overshoot` is the
// back curves' overshoot or the elastic curves' amplitude and `period` the elastic period;
// 0 picks each curve's usual value.
[[gnu::always_inline]] inline float Evaluate(Ease e, float t, float overshoot = 0, float period = 0) {
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    float u = 1 - t;
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - u * u;
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - u * u * u;
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1 - u * u * u * u;
    case Ease::InOutQuart:
        return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return 1 - u * u * u * u * u;
    case Ease::InOutQuint:
        return t < 0.5f ? 16 * t * t * t * t * t : 1 - 16 * u * u * u * u * u;
    default:
        return EvaluateSlow(e, t, overshoot, period);
    }
}

} // namespace ease
} // namespace sawfly
