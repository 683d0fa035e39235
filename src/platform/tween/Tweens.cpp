/*
 * Turns tween requests into entries of a TweenManager: a TweenKind, a target handle or key, an end
 * value packed into a Vec4, a duration and a mask of the components it covers. Transform and
 * widget tweens ask their target for the world; material and getter/setter tweens have no world to
 * ask and use the current one. The starters end in Make, apart from the jumps, which add their
 * state themselves to fill in more fields. Controls that return a count run through OverAll and so
 * reach the managers of all worlds, not just the current one.
 */
#include "platform/tween/Tweens.h"

#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace sawfly {

namespace {

// Bit n stands for component n of the end value: kXYZ is 1 + 2 + 4 and leaves w out, kAlpha is the
// fourth bit alone.
constexpr std::uint8_t kXYZ = 0x7, kAlpha = 0x8, kRGBA = 0xF;

// A null world and a world without a manager end the same way, with a log line and null. Callers
// must check for null and give back an empty Tween.
TweenManager* ManagerFor(const World* w) {
    TweenManager* m = w ? TweenManager::Of(w) : nullptr;
    if (!m)
        Log::Write("Tweens: no tween manager is installed on the world; the tween does not run");
    return m;
}

// Ownership of `extra` passes to the manager; without a manager it is destroyed here, together
// with any callbacks it holds. Targets with a handle leave `key` null, a material passes its
// address as `key` with an empty handle, and getter/setter tweens pass neither.
Tween Make(const World* w, TweenKind kind, Handle target, const void* key, const Vec4& end, float duration,
           std::uint8_t mask, std::unique_ptr<TweenExtra> extra = nullptr) {
    TweenManager* m = ManagerFor(w);
    if (!m)
        return {};
    return m->HandleOf(m->Add(kind, target, key, end, duration, mask, std::move(extra)));
}

// The w of the end value is filler, which the default mask leaves out.
Tween OnTransform(Transform& t, TweenKind kind, const Vec3& to, float duration, std::uint8_t mask = kXYZ) {
    return Make(&t.gameObject().world(), kind, t.GetHandle(), nullptr, Vec4(to, 0), duration, mask);
}

// The mask, not the vector, says which axis is meant. MoveY to 5 gives v = (0, 5, 0) and mask 1 <<
// 1 = 2, so the zeros in x and z are not taken as goals.
Tween OneAxis(Transform& t, TweenKind kind, int axis, float to, float duration) {
    Vec3 v(0);
    v[axis] = to;
    return OnTransform(t, kind, v, duration, static_cast<std::uint8_t>(1u << axis));
}

// Does not use Make, which returns just the handle: the jump's height and count have to be written
// to the state that Add returns.
Tween MakeJump(Transform& t, TweenKind kind, const Vec3& to, float power, int jumps, float duration) {
    TweenManager* m = ManagerFor(&t.gameObject().world());
    if (!m)
        return {};
    TweenState& s = m->Add(kind, t.GetHandle(), nullptr, Vec4(to, 0), duration, kXYZ);
    s.jumpPower = power;
    // A count of zero or less becomes a single hop.
    s.jumps = static_cast<float>(std::max(1, jumps));
    return m->HandleOf(s);
}

// The end value stays zero because the route lies in the waypoints. The points are stored as
// given; no TweenPath is built here.
Tween MakePath(Transform& t, TweenKind kind, std::vector<Vec3> points, float duration, PathType type,
               int resolution) {
    auto x = std::make_unique<TweenExtra>();
    x->waypoints = std::move(points);
    x->pathType = type;
    x->resolution = resolution;
    return Make(&t.gameObject().world(), kind, t.GetHandle(), nullptr, Vec4(0), duration, kXYZ, std::move(x));
}

// A null material gives an empty Tween without a log line. The material and the property name
// travel in the extra, while the bare pointer serves as the key.
Tween MakeMaterial(const MaterialPtr& m, const Vec4& end, std::uint8_t mask, float duration,
                   const std::string& property) {
    if (!m)
        return {};
    auto x = std::make_unique<TweenExtra>();
    x->material = m;
    x->property = property;
    return Make(World::CurrentOrNull(), TweenKind::MaterialColor, {}, m.get(), end, duration, mask,
                std::move(x));
}

// Calls `f` once per manager and adds up what it returns, so `f` must return a count. With no
// managers the result is 0.
template <class F> int OverAll(F f) {
    int count = 0;
    // A callback may install or remove managers; walk a copy.
    std::vector<TweenManager*> managers = TweenManager::All();
    for (TweenManager* m : managers)
        count += f(*m);
    return count;
}

} // namespace

// The caller owns the manager, which is gone as soon as the returned pointer is dropped.
std::unique_ptr<TweenManager> Tweens::Install(World& world) {
    return std::make_unique<TweenManager>(world);
}

Tween Tweens::Move(Transform& t, const Vec3& to, float d) {
    return OnTransform(t, TweenKind::Position, to, d);
}
Tween Tweens::MoveX(Transform& t, float to, float d) {
    return OneAxis(t, TweenKind::Position, 0, to, d);
}
Tween Tweens::MoveY(Transform& t, float to, float d) {
    return OneAxis(t, TweenKind::Position, 1, to, d);
}
Tween Tweens::MoveZ(Transform& t, float to, float d) {
    return OneAxis(t, TweenKind::Position, 2, to, d);
}
Tween Tweens::LocalMove(Transform& t, const Vec3& to, float d) {
    return OnTransform(t, TweenKind::LocalPosition, to, d);
}
Tween Tweens::LocalMoveX(Transform& t, float to, float d) {
    return OneAxis(t, TweenKind::LocalPosition, 0, to, d);
}
Tween Tweens::LocalMoveY(Transform& t, float to, float d) {
    return OneAxis(t, TweenKind::LocalPosition, 1, to, d);
}
Tween Tweens::LocalMoveZ(Transform& t, float to, float d) {
    return OneAxis(t, TweenKind::LocalPosition, 2, to, d);
}

Tween Tweens::Jump(Transform& t, const Vec3& to, float power, int jumps, float d) {
    return MakeJump(t, TweenKind::Jump, to, power, jumps, d);
}
Tween Tweens::LocalJump(Transform& t, const Vec3& to, float power, int jumps, float d) {
    return MakeJump(t, TweenKind::LocalJump, to, power, jumps, d);
}

Tween Tweens::Rotate(Transform& t, const Vec3& euler, float d) {
    return OnTransform(t, TweenKind::Rotation, euler, d);
}
Tween Tweens::LocalRotate(Transform& t, const Vec3& euler, float d) {
    return OnTransform(t, TweenKind::LocalRotation, euler, d);
}

Tween Tweens::Scale(Transform& t, const Vec3& to, float d) {
    return OnTransform(t, TweenKind::LocalScale, to, d);
}
// One number scales all three axes: 2 becomes (2, 2, 2).
Tween Tweens::Scale(Transform& t, float to, float d) {
    return OnTransform(t, TweenKind::LocalScale, Vec3(to), d);
}

Tween Tweens::Path(Transform& t, std::vector<Vec3> points, float d, PathType type, int resolution) {
    return MakePath(t, TweenKind::Path, std::move(points), d, type, resolution);
}
Tween Tweens::LocalPath(Transform& t, std::vector<Vec3> points, float d, PathType type, int resolution) {
    return MakePath(t, TweenKind::LocalPath, std::move(points), d, type, resolution);
}

// The zeros for red, green and blue are filler: kAlpha marks the fourth component alone, so a fade
// does not ask for black.
Tween Tweens::Fade(Graphic& g, float alpha, float d) {
    return Make(&g.world(), TweenKind::GraphicColor, g.GetHandle(), nullptr, Vec4(0, 0, 0, alpha), d, kAlpha);
}
Tween Tweens::Color(Graphic& g, const sawfly::Color& to, float d) {
    return Make(&g.world(), TweenKind::GraphicColor, g.GetHandle(), nullptr, Vec4(to.r, to.g, to.b, to.a), d,
                kRGBA);
}
// A single number travels in the x of the end value, here and in the float version of To.
Tween Tweens::FillAmount(Image& image, float to, float d) {
    return Make(&image.world(), TweenKind::ImageFill, image.GetHandle(), nullptr, Vec4(to, 0, 0, 0), d,
                kRGBA);
}

Tween Tweens::Fade(const MaterialPtr& m, float alpha, float d, const std::string& property) {
    return MakeMaterial(m, Vec4(0, 0, 0, alpha), kAlpha, d, property);
}
Tween Tweens::Color(const MaterialPtr& m, const sawfly::Color& to, float d, const std::string& property) {
    return MakeMaterial(m, Vec4(to.r, to.g, to.b, to.a), kRGBA, d, property);
}

// The callables are kept in the extra, so whatever they capture by reference must outlive the
// tween. The handle and key are empty; SetTarget can name a target for the control calls.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float d) {
    auto x = std::make_unique<TweenExtra>();
    x->getFloat = std::move(getter);
    x->setFloat = std::move(setter);
    return Make(World::CurrentOrNull(), TweenKind::Float, {}, nullptr, Vec4(to, 0, 0, 0), d, kRGBA,
                std::move(x));
}

Tween Tweens::To(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& to,
                 float d) {
    auto x = std::make_unique<TweenExtra>();
    x->getVector = std::move(getter);
    x->setVector = std::move(setter);
    return Make(World::CurrentOrNull(), TweenKind::Vector, {}, nullptr, Vec4(to, 0), d, kXYZ, std::move(x));
}

int Tweens::Kill(const TweenTarget& target, bool complete) {
    return OverAll([&](TweenManager& m) { return m.KillTarget(target, complete); });
}
// Pause and Play are the same manager call; the flag says whether the tweens are to be paused.
int Tweens::Pause(const TweenTarget& target) {
    return OverAll([&](TweenManager& m) { return m.PauseTarget(target, true); });
}
int Tweens::Play(const TweenTarget& target) {
    return OverAll([&](TweenManager& m) { return m.PauseTarget(target, false); });
}
// Stops at the first manager that reports a match, where OverAll would go on to the rest.
bool Tweens::IsTweening(const TweenTarget& target, bool alsoPlaying) {
    for (TweenManager* m : TweenManager::All())
        if (m->IsTweening(target, alsoPlaying))
            return true;
    return false;
}
int Tweens::KillAll(bool complete) {
    return OverAll([&](TweenManager& m) { return m.KillAll(complete); });
}
int Tweens::PauseAll() {
    return OverAll([](TweenManager& m) { return m.PauseAll(true); });
}
int Tweens::PlayAll() {
    return OverAll([](TweenManager& m) { return m.PauseAll(false); });
}
int Tweens::TotalActive() {
    return OverAll([](TweenManager& m) { return m.ActiveCount(); });
}

} // namespace sawfly
