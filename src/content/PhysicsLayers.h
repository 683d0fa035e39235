#pragma once

namespace sawfly {

// The physics layers of the level scenes and which of them meet.
struct PhysicsLayers {
    static constexpr int kDefault = 0;
    // Solid ground and rails: the halves of a cut figure land on it.
    static constexpr int kTrack = 8;
    // The saw's trigger volume.
    static constexpr int kSaw = 9;
    // Figures and pickups: what the saw cuts (a fallen boss joins this layer).
    static constexpr int kFigures = 10;
    // The rig's own volume, which crosses the finish lines.
    static constexpr int kRig = 11;
    // Finish lines.
    static constexpr int kLines = 12;
    // Walls the camera cuts a hole in; they only stop rays.
    static constexpr int kWalls = 13;
    // Pickups and gates: the saw meets them, the walking figures do not.
    static constexpr int kPickups = 14;
    // The rope under the drone, which meets only the accelerator gates.
    static constexpr int kRope = 15;
    // The roulette deck's accelerator gates.
    static constexpr int kAccelerators = 16;

    static constexpr int Mask(int layer) { return 1 << layer; }
};

// Sets the collision matrix for the layers above: the saw meets only figures and pickups;
// the rig meets only the lines; figures pass through pickups and each other; the rope and
// the accelerator gates meet only each other; walls meet nothing. Idempotent.
void ApplyPhysicsLayers();

} // namespace sawfly
