#pragma once
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/scene/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPath.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sawfly {

// What a tween writes. Transform kinds take the transform as target, the graphic kinds the
// widget, the material kind a material; the getter/setter kinds take any target or none.
enum class TweenKind : std::uint8_t {
    Position,
    LocalPosition,
    LocalScale,
    Rotation,
    LocalRotation,
    Jump,
    LocalJump,
    Path,
    LocalPath,
    GraphicColor,
    ImageFill,
    MaterialColor,
    Float,
    Vector,
};

// Rarely used parts of a tween, allocated only for tweens that need them.
struct TweenExtra {
    std::function<void()> onComplete, onStepComplete, onUpdate;
    // Paths: the points after the start, and the path built from the start at the first update.
    std::vector<Vec3> waypoints;
    PathType pathType = PathType::Linear;
    int resolution = 10;
    bool closed = false;
    float lookAhead = 0;
    AxisLock lockPosition = AxisLock::None, lockRotation = AxisLock::None;
    std::unique_ptr<TweenPath> path;
    Vec3 pathOffset{0}; // grows by the path's span with incremental loops
    // Materials.
    std::weak_ptr<Material> material;
    std::string property;
    // Getter and setter tweens.
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vec3()> getVector;
    std::function<void(const Vec3&)> setVector;
};

// One tween. Values are four floats: a position, scale or vector in x, y, z; a rotation as
// a quaternion (x, y, z, w); a colour (r, g, b, a); a single value in x.
struct TweenState {
    Vec4 start{0}, end{0};
    Handle target;
    Handle checked; // the target once its type was found to be what the kind writes
    const void* key = nullptr;
    float duration = 0;
    float elapsed = 0; // in the current loop
    float delay = 0;   // still to wait
    float jumpPower = 0;
    float jumps = 0;
    float overshoot = 0, period = 0;
    int loops = 1;
    int completedLoops = 0;
    std::uint32_t slot = 0;
    TweenKind kind = TweenKind::Float;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    std::uint8_t mask = 0xF; // axes or colour channels written
    bool active = true;
    bool playing = true;
    bool started = false;
    bool relative = false;
    std::unique_ptr<TweenExtra> extra;

    TweenExtra& Extra() {
        if (!extra)
            extra = std::make_unique<TweenExtra>();
        return *extra;
    }
};

// Runs a world's tweens in its tween phase, in the order they were made, by the frame's
// delta time. One of the world's systems:
//   World world;
//   world.systems().Create<TweenManager>(world);
class TweenManager : public FrameSystem {
  public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager installed on a world, or null.
    static TweenManager* Of(const World* world);
    // The managers of every live world.
    static std::vector<TweenManager*> All();

    void OnPhase(World& world, FramePhase phase) override;
    // Advances every playing tween by `deltaTime` seconds.
    void Update(float deltaTime);

    // A new tween, playing, with the default ease. `mask` picks the axes or colour channels
    // written. The reference holds until the next tween is added.
    TweenState& Add(TweenKind kind, Handle target, const void* key, const Vec4& end, float duration,
                    std::uint8_t mask = 0xF, std::unique_ptr<TweenExtra> extra = nullptr);
    // The tween behind a handle, dead or alive, until the slot is reused.
    TweenState* Find(std::uint32_t slot, std::uint32_t generation);
    Tween HandleOf(const TweenState& s) const;

    void Kill(const Tween& t, bool complete);
    // Start values now, for From().
    void ApplyFrom(const Tween& t, bool relative);

    int KillTarget(const TweenTarget& target, bool complete);
    int PauseTarget(const TweenTarget& target, bool pause);
    bool IsTweening(const TweenTarget& target, bool playingOnly) const;
    int KillAll(bool complete);
    int PauseAll(bool pause);
    int ActiveCount() const;

    World& world() const { return world_; }
    std::uint64_t serial() const { return serial_; }

  private:
    struct Slot {
        std::uint32_t index = 0;
        std::uint32_t generation = 1;
    };

    void KillAt(size_t i, bool complete);
    Object* ResolveTarget(const TweenState& s) const;
    bool Current(TweenState& s, Object* target, Vec4& out);
    bool Startup(TweenState& s, Object* target);
    bool Apply(TweenState& s, Object* target, float eased);
    static float Eased(const TweenState& s, bool finished);
    static void Increment(TweenState& s);
    void FireCallbacks(size_t i, int loopsDone, bool finished);
    void End(TweenState& s);
    void Compact();
    static bool Matches(const TweenState& s, const TweenTarget& t) {
        return (t.handle && s.target == t.handle) || (t.key && s.key == t.key);
    }

    World& world_;
    std::uint64_t serial_;
    std::vector<TweenState> tweens_; // in creation order
    std::vector<Slot> slots_{Slot{}};
    std::vector<std::uint32_t> freeSlots_;
    size_t dead_ = 0;
    int depth_ = 0; // loops over the tweens in progress
    bool updating_ = false;
};

} // namespace sawfly
