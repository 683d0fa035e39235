/*
 * Simulates one particle system on the CPU, from random emission to ageing and world bounds. Awake
 * registers the system with the world's RenderSystem, whose visibility phase calls Advance while
 * the component is active and enabled. Advance settles a pending automatic start, ages the live
 * particles, then emits new ones through Emit and EmitOne. Play and Stop only switch state:
 * playing_ covers the whole run, while cycleDone_ marks the end of emission, so a finished effect
 * plays on until its last particle dies.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/io/Fields.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace sawfly {

void MinMaxFloat::VisitFields(FieldVisitor& v) {
    Field(v, "min", min);
    Field(v, "max", max);
}
void MinMaxColor::VisitFields(FieldVisitor& v) {
    Field(v, "min", min);
    Field(v, "max", max);
}
void ParticleBurst::VisitFields(FieldVisitor& v) {
    Field(v, "time", time);
    Field(v, "count", count);
}
void ParticleShape::VisitFields(FieldVisitor& v) {
    Field(v, "enabled", enabled);
    Field(v, "shapeType", shapeType);
    Field(v, "angle", angle);
    Field(v, "radius", radius);
}
void ColorOverLifetime::VisitFields(FieldVisitor& v) {
    Field(v, "enabled", enabled);
    Field(v, "start", start);
    Field(v, "end", end);
}
void SizeOverLifetime::VisitFields(FieldVisitor& v) {
    Field(v, "enabled", enabled);
    Field(v, "start", start);
    Field(v, "end", end);
}

// system_ is still null when Awake never ran, and then there is nothing to unregister.
ParticleSystem::~ParticleSystem() {
    if (system_)
        system_->Remove(this);
}

void ParticleSystem::Awake() {
    system_ = &RenderSystem::For(world());
    system_->Add(this);
}

// Only asks for a start; the next Advance decides by playOnAwake. A Play or Stop made before that
// step drops the request, so the explicit call wins.
void ParticleSystem::OnEnable() {
    autoPlayPending_ = true;
}

// Uses StopSelf rather than Stop, so systems on child objects are left to their own state.
void ParticleSystem::OnDisable() {
    StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::VisitFields(FieldVisitor& v) {
    Field(v, "duration", duration);
    Field(v, "looping", looping);
    Field(v, "playOnAwake", playOnAwake);
    Field(v, "startLifetime", startLifetime);
    Field(v, "startSpeed", startSpeed);
    Field(v, "startSize", startSize);
    Field(v, "startColor", startColor);
    Field(v, "gravityModifier", gravityModifier);
    Field(v, "simulationSpace", simulationSpace);
    Field(v, "scalingMode", scalingMode);
    Field(v, "maxParticles", maxParticles);
    Field(v, "rateOverTime", rateOverTime);
    Field(v, "bursts", bursts);
    Field(v, "shape", shape);
    Field(v, "colorOverLifetime", colorOverLifetime);
    Field(v, "sizeOverLifetime", sizeOverLifetime);
    Field(v, "randomSeed", randomSeed);
}

// This system comes first. The search starts at the child transforms, so another particle system
// on the same object is not included.
std::vector<ParticleSystem*> ParticleSystem::WithChildren(bool withChildren) {
    std::vector<ParticleSystem*> out{this};
    if (withChildren)
        for (Transform* c : transform().children())
            c->gameObject().GetComponentsInChildren(out);
    return out;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : WithChildren(withChildren))
        p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* p : WithChildren(withChildren))
        p->StopSelf(behavior);
}

// Only the particles go: playing_, time_ and the burst flags stay, so a playing system carries on
// emitting from where it was.
void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : WithChildren(withChildren))
        p->particles_.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto* self = const_cast<ParticleSystem*>(this);
    for (ParticleSystem* p : self->WithChildren(withChildren))
        if (p->playing_ || !p->particles_.empty())
            return true;
    return false;
}

void ParticleSystem::PlaySelf() {
    autoPlayPending_ = false;
    // A one-shot system that has finished emitting is still playing while particles live, so Play
    // does nothing then. After a Stop it starts a new cycle at once, beside any particles left
    // over.
    if (playing_)
        return;
    playing_ = true;
    cycleDone_ = false;
    time_ = 0;
    rateCarry_ = 0;
    burstFired_.assign(bursts.size(), false);
}

// With StopEmitting the live particles stay and keep ageing, because Advance moves them whether or
// not playing_ is set.
void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    autoPlayPending_ = false;
    playing_ = false;
    cycleDone_ = true;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear)
        particles_.clear();
}

// Seeds on the first draw, so changing randomSeed after that has no effect.
float ParticleSystem::Random01() {
    if (!seeded_) {
        seeded_ = true;
        rng_.seed(randomSeed ? randomSeed : 0x9E3779B9u ^ GetInstanceID());
    }
    // Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215 /
    // 16777216, so 1 is never returned.
    return static_cast<float>(rng_() >> 8) * (1.f / 16777216.f);
}

Mat4 ParticleSystem::simulationToWorld() const {
    if (simulationSpace == ParticleSystemSimulationSpace::World)
        return Mat4(1);
    // Scale is left out because EmitOne has already worked it into position, speed and size;
    // adding it here would apply it twice.
    const Transform& t = transform();
    return glm::translate(Mat4(1), t.position()) * glm::mat4_cast(glm::normalize(t.rotation()));
}

namespace {
// Linear between the ends: min 2, max 6 and u 0.25 give 3.
float Draw(const MinMaxFloat& r, float u) {
    return r.min + (r.max - r.min) * u;
}
float MaxAbs(const Vec3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}
} // namespace

// `toSim` takes a point of the emitter's unscaled frame into the simulation space.
void ParticleSystem::EmitOne(const Mat4& toSim, const Quat& simRotation, float scale,
                             const Vec3& shapeScale) {
    // Checked before any draw, so a full system does not move its random sequence on.
    if (static_cast<int>(particles_.size()) >= maxParticles)
        return;
    // Without a shape, particles start at the emitter's origin and head along +Z.
    Vec3 pos(0), dir(0, 0, 1);
    if (shape.enabled) {
        if (shape.shapeType == ParticleShapeType::Sphere) {
            // An even z and an even angle spread directions evenly over the sphere. For z = 0.6
            // the circle at that height has radius 0.8.
            float z = Random01() * 2 - 1, phi = Random01() * 2 * math::kPi;
            float r = std::sqrt(std::max(0.f, 1 - z * z));
            dir = Vec3(r * std::cos(phi), r * std::sin(phi), z);
            // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius,
            // which encloses an eighth of the volume.
            pos = dir * (shape.radius * std::cbrt(Random01()));
        } else if (shape.shapeType == ParticleShapeType::Cone) {
            // The square root fills the disc evenly: a draw of 0.25 gives f = 0.5, and half the
            // radius encloses a quarter of the area.
            float f = std::sqrt(Random01()), phi = Random01() * 2 * math::kPi;
            pos = Vec3(std::cos(phi), std::sin(phi), 0) * (shape.radius * f);
            // The lean grows with distance from the axis: straight ahead at the centre, the full
            // angle at the rim. With angle 25 and f = 0.5 it is 12.5 degrees.
            float tilt = shape.angle * math::kDeg2Rad * f;
            dir = Vec3(std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt));
        }
    }
    Particle p;
    // Position takes the scale axis by axis, while speed and size take the single factor `scale`.
    // The direction is only rotated, so its length stays 1.
    p.position = Vec3(toSim * Vec4(pos * shapeScale, 1));
    p.velocity = simRotation * dir * (Draw(startSpeed, Random01()) * scale);
    p.startSize = p.size = Draw(startSize, Random01()) * scale;
    p.startColor = p.color = Color::Lerp(startColor.min, startColor.max, Random01());
    p.startLifetime = p.remainingLifetime = std::max(Draw(startLifetime, Random01()), 0.f);
    // The factors at birth are applied here because Advance emits after its ageing loop, so a new
    // particle is not touched by that loop until the next step.
    if (colorOverLifetime.enabled) {
        const Color& k = colorOverLifetime.start;
        p.color = {p.startColor.r * k.r, p.startColor.g * k.g, p.startColor.b * k.b, p.startColor.a * k.a};
    }
    if (sizeOverLifetime.enabled)
        p.size = p.startSize * sizeOverLifetime.start;
    // A lifetime of zero or less is dropped only here, after all its draws were taken.
    if (p.remainingLifetime > 0)
        particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0)
        return;
    const Transform& t = transform();
    bool worldSpace = simulationSpace == ParticleSystemSimulationSpace::World;
    Quat rot = glm::normalize(t.rotation());
    Mat4 toSim = worldSpace ? glm::translate(Mat4(1), t.position()) * glm::mat4_cast(rot) : Mat4(1);
    Quat simRot = worldSpace ? rot : Quat(1, 0, 0, 0);
    // Shape mode still stretches start positions by the full scale but leaves speed and size
    // alone. In the other modes a scale of (1, -3, 2) multiplies both by 3.
    Vec3 shapeScale = scalingMode == ParticleSystemScalingMode::Local ? t.localScale() : t.lossyScale();
    float scale = scalingMode == ParticleSystemScalingMode::Shape ? 1.f : MaxAbs(shapeScale);
    for (int i = 0; i < count; ++i)
        EmitOne(toSim, simRot, scale, shapeScale);
}

void ParticleSystem::Advance(float dt) {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playOnAwake)
            PlaySelf();
    }

    // Live particles age, fall and move.
    if (!particles_.empty()) {
        Vec3 g(0, kGravity * gravityModifier, 0);
        // Gravity points down in the world, so for local simulation it is turned into the
        // emitter's frame; otherwise a tilted emitter would tilt the fall.
        if (simulationSpace == ParticleSystemSimulationSpace::Local)
            g = glm::inverse(glm::normalize(transform().rotation())) * g;
        for (Particle& p : particles_) {
            p.remainingLifetime -= dt;
            // Velocity changes before position, so a particle moves with this step's speed.
            p.velocity += g * dt;
            p.position += p.velocity * dt;
            // Share of life used up: lifetime 5 with 4 remaining gives 0.2.
            float f =
                p.startLifetime > 0 ? std::clamp(1 - p.remainingLifetime / p.startLifetime, 0.f, 1.f) : 1.f;
            if (colorOverLifetime.enabled) {
                Color k = Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, f);
                // Computed from startColor each step, since multiplying the current colour would
                // compound the factor.
                p.color = {p.startColor.r * k.r, p.startColor.g * k.g, p.startColor.b * k.b,
                           p.startColor.a * k.a};
            }
            if (sizeOverLifetime.enabled)
                p.size = p.startSize *
                         (sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * f);
        }
        // The small margin also removes particles that rounding left just above zero.
        particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                        [](const Particle& p) { return p.remainingLifetime <= 1e-6f; }),
                         particles_.end());
    }

    // Emission over this step, cycle by cycle.
    if (playing_ && !cycleDone_) {
        // The burst list may change during play: existing flags are kept by index and added
        // entries start unfired.
        if (burstFired_.size() != bursts.size())
            burstFired_.resize(bursts.size(), false);
        float t0 = time_, t1 = time_ + dt;
        // Each pass covers the part of the step inside one cycle. With duration 5, time 4.9 and dt
        // 0.3, the first pass emits for 4.9 to 5 and the second for 0 to 0.2. The cap bounds the
        // work when a step spans very many short cycles.
        for (int cycles = 0; cycles < 1000; ++cycles) {
            float end = std::min(t1, duration);
            for (size_t i = 0; i < bursts.size(); ++i) {
                if (burstFired_[i] || bursts[i].time > duration)
                    continue;
                // A burst exactly at the end of a step waits for the next one, except at the end
                // of the cycle, where there is no later step to catch it.
                if (bursts[i].time < end || (end >= duration && bursts[i].time <= duration)) {
                    burstFired_[i] = true;
                    Emit(bursts[i].count);
                }
            }
            // The fraction is carried over: rate 10 and steps of 0.25 s add 2.5 each, so 2 are
            // emitted, then 3. The inner max covers a duration shortened below the current time.
            rateCarry_ += std::max(rateOverTime, 0.f) * std::max(end - t0, 0.f);
            int n = static_cast<int>(rateCarry_);
            rateCarry_ -= static_cast<float>(n);
            Emit(n);
            if (t1 < duration) {
                time_ = t1;
                break;
            }
            // A zero duration ends the cycle even when looping, since subtracting it would never
            // bring t1 down.
            if (looping && duration > 0) {
                t1 -= duration;
                t0 = 0;
                time_ = t1;
                std::fill(burstFired_.begin(), burstFired_.end(), false);
                continue;
            }
            time_ = duration;
            cycleDone_ = true;
            break;
        }
    }
    // Reached only by a system that is not looping or has no positive duration; a loop never sets
    // cycleDone_ here.
    if (playing_ && cycleDone_ && particles_.empty())
        playing_ = false;
}

// Leaves `out` untouched when there are no particles. Each one widens the box by half its size on
// every axis, taking the absolute value so a negative size cannot turn it inside out.
bool ParticleSystem::GetWorldBounds(Bounds& out) const {
    if (particles_.empty())
        return false;
    Mat4 m = simulationToWorld();
    Vec3 mn(INFINITY), mx(-INFINITY);
    for (const Particle& p : particles_) {
        Vec3 w = Vec3(m * Vec4(p.position, 1));
        float h = std::fabs(p.size) * 0.5f;
        mn = glm::min(mn, w - Vec3(h));
        mx = glm::max(mx, w + Vec3(h));
    }
    out = Bounds::FromMinMax(mn, mx);
    return true;
}

} // namespace sawfly
