/*
 * Computes the sine, exponential, circular, back, elastic and bounce curves. ease::Evaluate
 * answers t <= 0 and t >= 1 itself before coming here, so the formulas need only serve values in
 * between. Several curves are built from one shape: the out form is 1 - In(1 - t), and an in-out
 * form squeezes both into half the time and half the height.
 */
#include "platform/tween/Ease.h"

#include "platform/math/Math.h"

#include <cmath>

namespace sawfly::ease {

namespace {

constexpr float kPi = math::kPi;
constexpr float kDefaultOvershoot = 1.70158f;

// Four parabolas of equal steepness that meet at height 1. The first reaches it at t = 1 / 2.75,
// as 2.75 squared is 7.5625; the second is centred on 1.5 / 2.75 and dips to 0.75 there.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic ease-in over 0..1 with amplitude a (>= 1) and period p.
float InElastic(float t, float a, float p) {
    // The shift s makes the curve end at exactly 1: at t = 1 the sine term becomes 1 / a, which a
    // cancels. An amplitude below 1 has no arcsine here, so it is treated as 1.
    float s = a <= 1 ? p / 4 : p / (2 * kPi) * std::asin(1 / a);
    if (a < 1)
        a = 1;
    float q = t - 1;
    return -(a * std::exp2(10 * q) * std::sin((q - s) * 2 * kPi / p));
}

} // namespace

float EvaluateSlow(Ease e, float t, float overshoot, float period) {
    // One argument serves two families with different defaults: 0 means 1.70158 for the back
    // curves and an amplitude of 1 for the elastic ones.
    const float s = overshoot != 0 ? overshoot : kDefaultOvershoot;
    const float amp = overshoot != 0 ? overshoot : 1.f;
    switch (e) {
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InExpo:
        // Tends to 2^-10, about 0.001, near t = 0 and not to 0; the end checks in Evaluate supply
        // the exact 0.
        return std::exp2(10 * t - 10);
    case Ease::OutExpo:
        return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                        : (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1) / 2;
    case Ease::InBack:
        // Negative until t = s / (s + 1), about 0.63 by default; at t = 0.5 it is about -0.088.
        return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + u * u * ((s + 1) * u + s);
    }
    case Ease::InOutBack: {
        // Each half is drawn at half height, so the overshoot is raised to make up for it: by
        // default the dip stays near 0.1, as in InBack.
        float c = s * 1.525f;
        float x = 2 * t;
        if (x < 1)
            return x * x * ((c + 1) * x - c) / 2;
        x -= 2;
        return (x * x * ((c + 1) * x + c) + 2) / 2;
    }
    case Ease::InElastic:
        return InElastic(t, amp, period > 0 ? period : 0.3f);
    case Ease::OutElastic:
        return 1 - InElastic(1 - t, amp, period > 0 ? period : 0.3f);
    case Ease::InOutElastic: {
        float p = period > 0 ? period : 0.45f;
        return t < 0.5f ? InElastic(2 * t, amp, p) / 2 : 1 - InElastic(2 - 2 * t, amp, p) / 2;
    }
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    // The power curves are worked out in Evaluate; passed straight to this function they would
    // come back linear.
    default:
        return t;
    }
}

} // namespace sawfly::ease
