#pragma once
#include "platform/math/Math.h"
#include "platform/mesh/Mesh.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <random>
#include <vector>

namespace sawfly {

class FieldVisitor;
class RenderSystem;

// A value drawn uniformly between two ends (equal ends: a constant).
struct MinMaxFloat {
    float min = 0, max = 0;
    MinMaxFloat() = default;
    MinMaxFloat(float v) : min(v), max(v) {}
    MinMaxFloat(float a, float b) : min(a), max(b) {}
    void VisitFields(FieldVisitor& v);
};

// A colour drawn between two ends, channel by channel with one blend factor.
struct MinMaxColor {
    Color min{1, 1, 1, 1}, max{1, 1, 1, 1};
    MinMaxColor() = default;
    MinMaxColor(const Color& c) : min(c), max(c) {}
    MinMaxColor(const Color& a, const Color& b) : min(a), max(b) {}
    void VisitFields(FieldVisitor& v);
};

struct ParticleBurst {
    float time = 0; // seconds into each cycle
    int count = 30;
    void VisitFields(FieldVisitor& v);
};

enum class ParticleShapeType { None = 0, Sphere = 1, Cone = 2 };

// Where particles start and which way they go, in the emitter's space: a cone opens
// along +Z from a disc of `radius` in the XY plane; a sphere sends them outward.
struct ParticleShape {
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float angle = 25; // degrees, cone
    float radius = 1;
    void VisitFields(FieldVisitor& v);
};

// A factor over each particle's life, from `start` at birth to `end` at death.
struct ColorOverLifetime {
    bool enabled = false;
    Color start{1, 1, 1, 1}, end{1, 1, 1, 1};
    void VisitFields(FieldVisitor& v);
};
struct SizeOverLifetime {
    bool enabled = false;
    float start = 1, end = 1;
    void VisitFields(FieldVisitor& v);
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
// Which scale of the transform applies to new particles (their start position, speed and size).
enum class ParticleSystemScalingMode { Hierarchy = 0, Local = 1, Shape = 2 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

struct Particle {
    Vec3 position{0}; // in the simulation space
    Vec3 velocity{0};
    Color startColor{1, 1, 1, 1};
    Color color{1, 1, 1, 1};
    float startSize = 1;
    float size = 1;
    float startLifetime = 1;
    float remainingLifetime = 1;
};

// Particles simulated on the CPU in game time. A playing system emits for `duration`
// seconds (over and over when looping): its bursts at their times in each cycle and
// `rateOverTime` per second; every particle moves with its velocity under gravity x
// `gravityModifier` and dies when its lifetime is over. A system stays playing until it is
// stopped, or, when not looping, until its duration is over and its last particle died.
// Play, Stop and Clear reach the particle systems on child objects too. Each system has
// its own random sequence (from `randomSeed`), so effects never disturb the game's draws.
// Advanced after the late updates (see RenderSystem).
class ParticleSystem : public Component {
    SAWFLY_COMPONENT(ParticleSystem)
  public:
    static constexpr float kGravity = -9.81f;

    ~ParticleSystem() override;

    float duration = 5;
    bool looping = true;
    // Starts playing on the first frame step after the object is enabled.
    bool playOnAwake = true;
    MinMaxFloat startLifetime{5};
    MinMaxFloat startSpeed{5};
    MinMaxFloat startSize{1};
    MinMaxColor startColor{Color(1, 1, 1, 1)};
    float gravityModifier = 0;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Hierarchy;
    int maxParticles = 1000;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;
    ColorOverLifetime colorOverLifetime;
    SizeOverLifetime sizeOverLifetime;
    std::uint32_t randomSeed = 0; // 0: derived from the instance

    // Playing an already playing system changes nothing.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits at once, playing or not.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && !cycleDone_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // From the simulation space to the world (identity in world space; the emitter's
    // position and rotation, without scale, in local space).
    Mat4 simulationToWorld() const;
    // Box around every live particle in the world; false when there are none.
    bool GetWorldBounds(Bounds& out) const;

    // One step of `dt` seconds.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

  private:
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void EmitOne(const Mat4& toSim, const Quat& simRotation, float scale, const Vec3& shapeScale);
    std::vector<ParticleSystem*> WithChildren(bool withChildren);
    float Random01();

    std::vector<Particle> particles_;
    std::vector<bool> burstFired_;
    float time_ = 0;
    float rateCarry_ = 0;
    bool playing_ = false;
    bool cycleDone_ = false;
    bool autoPlayPending_ = false;
    bool seeded_ = false;
    std::mt19937 rng_;
    RenderSystem* system_ = nullptr;
};

} // namespace sawfly
