/*
 * Start launches a coroutine that picks a destination, logs it and moves the object there in
 * evenly spaced positions computed by StepPosition. It runs once and then ends.
 */
#include "game/presentation/RandomSmoothMovement.h"

#include "game/core/GameTypes.h"
#include "platform/io/Fields.h"
#include "platform/scene/Transform.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

#include <algorithm>

namespace sawfly {

void RandomSmoothMovement::Start() {
    StartCoroutine(SawNoseRotation());
}

Vec3 RandomSmoothMovement::StepPosition(const Vec3& from, const Vec3& to, int k) {
    // k + 1 makes the first step move already: k = 0 gives 0.04 and k = 24 gives 1. The cast
    // avoids integer division.
    const float t = std::clamp(static_cast<float>(k + 1) / kSteps, 0.f, 1.f);
    return from + (to - from) * t;
}

Routine RandomSmoothMovement::SawNoseRotation() {
    newDestinationForTarget = Vec3(10 * Random::value(), 1, 3);
    Log::Debug("(" + FormatReal(newDestinationForTarget.x) + ", " + FormatReal(newDestinationForTarget.y) +
               ", " + FormatReal(newDestinationForTarget.z) + ")");
    // Kept fixed for the whole glide, since each step is a share of the full way and not an
    // addition to the last position.
    const Vec3 from = transform().localPosition();
    for (int k = 0; k < kSteps; ++k) {
        transform().SetLocalPosition(StepPosition(from, newDestinationForTarget, k));
        // No wait after the last step: 24 waits of 0.02 make about 0.48 seconds.
        if (k + 1 < kSteps)
            co_await WaitForSeconds{kStepInterval};
    }
}

void RandomSmoothMovement::VisitFields(FieldVisitor& v) {
    Field(v, "newDestinationForTarget", newDestinationForTarget);
}

} // namespace sawfly
