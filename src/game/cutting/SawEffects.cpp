/*
 * Plays a tinted particle burst from a pool of emitters. Both public calls go through Play, which
 * brightens the colour and then scans parentParticle in order for an emitter that is not playing;
 * childParticle is matched to it by index and may be shorter.
 */
#include "game/cutting/SawEffects.h"

#include "platform/io/Fields.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>

namespace sawfly {

Color SawEffects::ColorVUp(Color color) {
    // Dividing by the largest channel brings it to 1 and keeps the ratios: (0.2, 0.4, 0.1) becomes
    // (0.5, 1, 0.25).
    const float value = std::max({color.r, color.g, color.b});
    if (value <= 0)
        return Color(1, 1, 1, 1); // no saturation: full value is white
    return Color(color.r / value, color.g / value, color.b / value, 1);
}

void SawEffects::PlayCuttingEffect(Color color) {
    Play(color, false);
}

void SawEffects::PlaySmallCuttingEffect(Color color) {
    Play(color, true);
}

void SawEffects::Play(Color color, bool small) {
    const Color c = ColorVUp(color);
    const size_t n = parentParticle.size();
    auto fire = [&](size_t i) {
        ParticleSystem* emitter = parentParticle[i].Get();
        if (!emitter)
            return;
        emitter->startColor = MinMaxColor(c);
        if (i < childParticle.size())
            if (ParticleSystem* child = childParticle[i].Get())
                child->startColor = MinMaxColor(c);
        if (small)
            emitter->transform().SetLocalScale(Vec3(smallSize));
        emitter->Play();
    };
    for (size_t i = 0; i < n; ++i) {
        const ParticleSystem* emitter = parentParticle[i].Get();
        if (emitter && !emitter->isPlaying()) {
            fire(i);
            return;
        }
        // Reached on the last slot only when no idle emitter was found. With an empty list the
        // loop body never runs, so n - 1 cannot wrap.
        if (i == n - 1)
            fire(0);
    }
}

void SawEffects::VisitFields(FieldVisitor& v) {
    Field(v, "parentParticle", parentParticle);
    Field(v, "childParticle", childParticle);
    Field(v, "smallSize", smallSize);
}

} // namespace sawfly
