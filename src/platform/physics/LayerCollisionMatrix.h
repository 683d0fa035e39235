#pragma once
#include <cstdint>

namespace sawfly {

// Which layers collide with which: one table for each run (see RunState), like a project
// setting. Every pair collides until told otherwise. Ignored pairs neither collide nor touch triggers.
class LayerCollisionMatrix {
  public:
    static constexpr int kLayers = 32;

    static void Ignore(int a, int b, bool ignore = true);
    static bool Ignored(int a, int b);
    // Layers that collide with at least one layer of `layers` (a bit set).
    static std::uint32_t CollidesWith(std::uint32_t layers);
    // Bumped by every change, so simulations can filter their pairs again.
    static std::uint64_t version();
};

} // namespace sawfly
