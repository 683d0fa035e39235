#include "content/PhysicsLayers.h"

#include "platform/physics/LayerCollisionMatrix.h"

namespace sawfly {

void ApplyPhysicsLayers() {
    using L = PhysicsLayers;
    for (int other = 0; other < LayerCollisionMatrix::kLayers; ++other) {
        // Walls only stop the camera's rays.
        LayerCollisionMatrix::Ignore(L::kWalls, other);
        // The saw cuts figures (and anything left on the default layer).
        LayerCollisionMatrix::Ignore(L::kSaw, other,
                                     other != L::kFigures && other != L::kPickups && other != L::kDefault);
        // The rig's volume only crosses the lines.
        LayerCollisionMatrix::Ignore(L::kRig, other, other != L::kLines && other != L::kDefault);
        // The rope passes through everything but the gates that reshuffle the deck.
        LayerCollisionMatrix::Ignore(L::kRope, other, other != L::kAccelerators);
        LayerCollisionMatrix::Ignore(L::kAccelerators, other, other != L::kRope);
    }
    LayerCollisionMatrix::Ignore(L::kLines, L::kTrack);
    LayerCollisionMatrix::Ignore(L::kPickups, L::kFigures);
    // Figures pass through each other, and so do the halves of cut ones.
    LayerCollisionMatrix::Ignore(L::kFigures, L::kFigures);
    LayerCollisionMatrix::Ignore(L::kPickups, L::kLines);
}

} // namespace sawfly
