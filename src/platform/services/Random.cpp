/*
 * Turns the 32-bit output of the run's engine into integers, floats and points. Integers and
 * value() go through Below, float ranges scale value(), and the shapes draw points from a square
 * or cube until one fits. They share one engine, so an added or dropped draw shifts the later
 * results for the same seed.
 */
#include "platform/services/Random.h"

#include "platform/run/RunState.h"

#include <algorithm>
#include <random>

namespace sawfly {

namespace {

struct Source {
    std::mt19937 engine{0};
};

// The run's own random source.
std::mt19937& Engine() {
    return RunLocal<Source>().engine;
}

// Uniform in [0, span) without bias (Lemire's multiply-and-reject); span > 0.
std::uint32_t Below(std::uint32_t span) {
    std::uint64_t m = std::uint64_t(Engine()()) * span;
    auto low = static_cast<std::uint32_t>(m);
    // Only a low half under span can be biased, so the slow modulo is mostly skipped.
    if (low < span) {
        // This is 2^32 mod span in 32-bit arithmetic: span 6 gives 4294967290 % 6 = 4, so low
        // halves 0 to 3 are drawn again.
        const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
        while (low < threshold) {
            m = std::uint64_t(Engine()()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

constexpr std::uint32_t kSteps = 1u << 24; // float holds every multiple of 2^-24 in [0, 1] exactly

} // namespace

void Random::InitState(std::uint32_t seed) {
    Engine().seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    // Widened first because max - min can overflow an int; the full int range gives 4294967295,
    // which still fits.
    const auto span = static_cast<std::uint32_t>(std::int64_t(max) - min);
    return static_cast<int>(std::int64_t(min) + Below(span));
}

float Random::value() {
    return static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
    const float t = value();
    if (t >= 1)
        return max;
    const float v = min + (max - min) * t;
    // Rounding can step past an end. The bounds are sorted because max may be the smaller one.
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1)
            return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        const float len2 = glm::dot(p, p);
        // Tiny vectors are redrawn too, as dividing by a length near zero gives a poor direction
        // or none.
        if (len2 > 1e-6f && len2 <= 1)
            return p / std::sqrt(len2);
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1)
            return p;
    }
}

} // namespace sawfly
