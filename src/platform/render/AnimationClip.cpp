/*
 * Maps a running time into the clip's range before sampling: with length 2, time 5 samples at 1
 * when looping and at 2 otherwise.
 */
#include "platform/render/AnimationClip.h"

#include "platform/math/Math.h"

#include <algorithm>

namespace sawfly {

void AnimationClip::SampleAt(GameObject& target, float time) const {
    if (!sample)
        return;
    float t = time;
    if (length <= 0)
        t = 0;
    else if (loop)
        t = math::Repeat(time, length);
    else
        t = std::clamp(time, 0.f, length);
    sample(target, t);
}

} // namespace sawfly
