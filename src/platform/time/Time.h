#pragma once
#include <cstdint>

namespace sawfly {

// The frame clock. Game time is frame time summed.
struct Time {
    float deltaTime = 0;
    double time = 0;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    bool inFixedStep = false;
    std::uint64_t frameCount = 0;
    float timef() const { return static_cast<float>(time); }
};

} // namespace sawfly
