#pragma once
#include "platform/math/Math.h"

#include <cstdint>

namespace sawfly {

// The game's one random source: a Mersenne Twister (std::mt19937, whose output the
// standard fixes) with our own mappings to ranges, so a seed gives the same sequence on
// every platform and compiler. Each run (see RunState) has its own, seeded with 0 until
// InitState is called.
class Random {
  public:
    static void InitState(std::uint32_t seed);

    // Uniform in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Uniform in [min, max], both ends included (also when max < min).
    static float Range(float min, float max);
    // Uniform in [0, 1], both ends included: a multiple of 2^-24.
    static float value();

    // A point in the ball of radius 1, uniform over its volume.
    static Vec3 insideUnitSphere();
    // A point on the sphere of radius 1, uniform over its surface.
    static Vec3 onUnitSphere();
    // A point in the disc of radius 1, uniform over its area.
    static Vec2 insideUnitCircle();
};

} // namespace sawfly
