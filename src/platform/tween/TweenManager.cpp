/*
 * Keeps tweens as records in one vector and advances them once per frame: wait out the delay,
 * resolve the target, read the start value on first use, add time, ease, write, then fire
 * callbacks. A table with a reader and a writer per kind holds what differs between animated
 * things. Handles reach a record through a slot with its index and generation, because records
 * move. Ending a tween only marks it; Compact removes it once no counted loop is running, so
 * indices hold while callbacks add or kill tweens.
 */
#include "platform/tween/TweenManager.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <type_traits>

namespace sawfly {

namespace {

// Starts at 1 because a default handle carries serial 0, so no manager's handle equals an empty
// one. Atomic, so managers built on different threads get distinct numbers.
std::atomic<std::uint64_t> g_nextSerial{1};

// Packs in x, y, z, w order, whereas the Quat constructor below takes w first. The two helpers
// must stay mirror images, or stored rotations come back scrambled.
Vec4 FromQuat(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat ToQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}

// Writes the masked components of `v` over `current`.
template <class V> V Masked(V current, const V& v, std::uint8_t mask) {
    // Bit i stands for component i: a mask of 5 over (1, 2, 3) with v = (7, 8, 9) gives (7, 2, 9).
    for (int i = 0; i < V::length(); ++i)
        if (mask & (1u << i))
            current[i] = v[i];
    return current;
}

Vec4 ToVec(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Color ToColor(const Vec4& v) {
    return {v.x, v.y, v.z, v.w};
}

void Call(std::function<void()>& fn) {
    if (!fn)
        return;
    // The callback may replace itself or add tweens; call a local copy.
    std::function<void()> local = std::move(fn);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly; the test
    // after the call relies on that to see whether a replacement was set.
    fn = nullptr;
    local();
    if (!fn)
        fn = std::move(local);
}

} // namespace

TweenManager::TweenManager(World& world) : world_(world), serial_(g_nextSerial++) {
    world_.AddSystem(FramePhase::Tweens, this);
}

TweenManager::~TweenManager() = default;

TweenManager* TweenManager::Of(const World* world) {
    return world ? world->systems().Find<TweenManager>() : nullptr;
}

std::vector<TweenManager*> TweenManager::All() {
    std::vector<TweenManager*> out;
    for (World* w : World::All())
        if (TweenManager* m = Of(w))
            out.push_back(m);
    return out;
}

void TweenManager::OnPhase(World& world, FramePhase phase) {
    if (phase == FramePhase::Tweens)
        Update(world.time().deltaTime);
}

// ---------------------------------------------------------------- handles

TweenState& TweenManager::Add(TweenKind kind, Handle target, const void* key, const Vec4& end, float duration,
                              std::uint8_t mask, std::unique_ptr<TweenExtra> extra) {
    // Slots outlive their tweens. A reused slot keeps the generation Compact raised, so handles to
    // the earlier tween do not match the new one.
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[slot].index = static_cast<std::uint32_t>(tweens_.size());
    TweenState& s = tweens_.emplace_back();
    s.kind = kind;
    s.target = target;
    s.key = key;
    s.end = end;
    s.duration = std::max(0.f, duration);
    s.ease = Tweens::defaultEase;
    s.slot = slot;
    s.mask = mask;
    s.extra = std::move(extra);
    return s;
}

Tween TweenManager::HandleOf(const TweenState& s) const {
    Tween t;
    t.managerHandle_ = GetHandle();
    t.serial_ = serial_;
    t.slot_ = s.slot;
    t.generation_ = slots_[s.slot].generation;
    return t;
}

TweenState* TweenManager::Find(std::uint32_t slot, std::uint32_t generation) {
    // Slot 0 is a placeholder, so an empty handle finds nothing. An ended tween is still found
    // until Compact raises the generation, so callers that need a live one must test `active`.
    if (slot == 0 || slot >= slots_.size() || slots_[slot].generation != generation)
        return nullptr;
    return &tweens_[slots_[slot].index];
}

// ---------------------------------------------------------------- values

Object* TweenManager::ResolveTarget(const TweenState& s) const {
    // Null means either that no target was set or that it is gone; callers tell the two apart by
    // testing `s.target`.
    return s.target ? HandleTable::Get().Resolve(s.target) : nullptr;
}

// ---------------------------------------------------------------- kinds

namespace {

// Kinds that write no scene object: materials, getters and setters.
struct NoTarget {};

// The target as the kind's type. A handle names one object for its whole life, so the
// type is looked at once per target.
template <class T> T* TargetAs(TweenState& s, Object* o) {
    if constexpr (std::is_same_v<T, NoTarget>) {
        static NoTarget none;
        return &none;
    } else {
        // The cached handle saves a dynamic_cast on later reads and writes. If `target` changes,
        // the handles differ and the cast runs again.
        if (o && s.checked == s.target)
            return static_cast<T*>(o);
        T* t = dynamic_cast<T*>(o);
        if (t)
            s.checked = s.target;
        return t;
    }
}

// How a kind reads its target's current value and writes an eased one. The target is cast
// to the kind's type, checked: a target of another type ends the tween quietly.
struct KindOps {
    TweenKind kind;
    // When either function returns false during an update or a completing kill, the tween ends
    // without its completion callback.
    bool (*read)(TweenState& s, Object* target, Vec4& out);
    bool (*write)(TweenState& s, Object* target, float e);
};

template <class T, bool (*Read)(TweenState&, T&, Vec4&), bool (*Write)(TweenState&, T&, float)>
constexpr KindOps Ops(TweenKind kind) {
    return {kind,
            [](TweenState& s, Object* o, Vec4& out) {
                T* t = TargetAs<T>(s, o);
                return t && Read(s, *t, out);
            },
            [](TweenState& s, Object* o, float e) {
                T* t = TargetAs<T>(s, o);
                return t && Write(s, *t, e);
            }};
}

Vec3 Mixed(const TweenState& s, float e) {
    return glm::mix(Vec3(s.start), Vec3(s.end), e);
}
// The eased value on the masked axes, the current value (read only when needed) on the rest.
template <class Current> Vec3 Axes(const TweenState& s, float e, Current current) {
    // With mask 1, a move from 0 to 10 on every axis at e = 0.5 and a current (3, 4, 5) gives (5,
    // 4, 5), so other code can drive the unmasked axes meanwhile.
    return (s.mask & 0x7) == 0x7 ? Mixed(s, e) : Masked(current(), Mixed(s, e), s.mask);
}

bool ReadPosition(TweenState&, Transform& t, Vec4& out) {
    out = Vec4(t.position(), 0);
    return true;
}
bool ReadLocalPosition(TweenState&, Transform& t, Vec4& out) {
    out = Vec4(t.localPosition(), 0);
    return true;
}
bool ReadLocalScale(TweenState&, Transform& t, Vec4& out) {
    out = Vec4(t.localScale(), 0);
    return true;
}
bool ReadRotation(TweenState&, Transform& t, Vec4& out) {
    out = FromQuat(t.rotation());
    return true;
}
bool ReadLocalRotation(TweenState&, Transform& t, Vec4& out) {
    out = FromQuat(t.localRotation());
    return true;
}
bool ReadColor(TweenState&, Graphic& g, Vec4& out) {
    out = ToVec(g.color);
    return true;
}
bool ReadFill(TweenState&, Image& i, Vec4& out) {
    out = Vec4(i.fillAmount(), 0, 0, 0);
    return true;
}
bool ReadMaterial(TweenState& s, NoTarget&, Vec4& out) {
    auto m = s.extra ? s.extra->material.lock() : nullptr;
    if (!m)
        return false;
    out = ToVec(m->GetColor(s.extra->property));
    return true;
}
bool ReadFloat(TweenState& s, NoTarget&, Vec4& out) {
    out = Vec4(s.extra && s.extra->getFloat ? s.extra->getFloat() : 0.f, 0, 0, 0);
    return true;
}
bool ReadVector(TweenState& s, NoTarget&, Vec4& out) {
    out = Vec4(s.extra && s.extra->getVector ? s.extra->getVector() : Vec3(0), 0);
    return true;
}

bool WritePosition(TweenState& s, Transform& t, float e) {
    t.SetPosition(Axes(s, e, [&] { return t.position(); }));
    return true;
}
bool WriteLocalPosition(TweenState& s, Transform& t, float e) {
    t.SetLocalPosition(Axes(s, e, [&] { return t.localPosition(); }));
    return true;
}
bool WriteLocalScale(TweenState& s, Transform& t, float e) {
    t.SetLocalScale(Axes(s, e, [&] { return t.localScale(); }));
    return true;
}
Quat Slerped(const TweenState& s, float e) {
    Quat qa = ToQuat(s.start), qb = ToQuat(s.end);
    // Slerp takes the shorter way round, so a three-quarter turn runs as a quarter turn the other
    // way and a full turn shows no motion. The two ends are returned as stored, without
    // interpolation rounding. The mask plays no part in rotations.
    return e == 1 ? qb : e == 0 ? qa : glm::normalize(glm::slerp(qa, qb, e));
}
bool WriteRotation(TweenState& s, Transform& t, float e) {
    t.SetRotation(Slerped(s, e));
    return true;
}
bool WriteLocalRotation(TweenState& s, Transform& t, float e) {
    t.SetLocalRotation(Slerped(s, e));
    return true;
}
Vec3 Hop(const TweenState& s, float e) {
    Vec3 v = Mixed(s, e);
    // Adds a parabola per hop to the straight move: 4f(1 - f) is 0 at both ends and 1 in the
    // middle. With 2 jumps, e = 0.25 gives f = 0.5 and the full jumpPower; e = 1 gives f = 0, so a
    // whole number of jumps lands on the end value.
    float hop = e * s.jumps;
    float f = hop - std::floor(hop);
    v.y += s.jumpPower * 4 * f * (1 - f);
    return v;
}
bool WriteJump(TweenState& s, Transform& t, float e) {
    t.SetPosition(Hop(s, e));
    return true;
}
bool WriteLocalJump(TweenState& s, Transform& t, float e) {
    t.SetLocalPosition(Hop(s, e));
    return true;
}
bool FollowPath(TweenState& s, Transform& t, float e, bool local) {
    if (!s.extra || !s.extra->path)
        return false;
    TweenExtra& x = *s.extra;
    const TweenPath& path = *x.path;
    Vec3 p = path.PointAt(e) + x.pathOffset;
    // `p` stays on the path while `v` takes the locks, so a locked position axis does not bend the
    // look direction.
    Vec3 v = p;
    if (x.lockPosition != AxisLock::None) {
        Vec3 c = local ? t.localPosition() : t.position();
        for (int i = 0; i < 3; ++i)
            if (HasAxis(x.lockPosition, i))
                v[i] = c[i];
    }
    // The angles the look-ahead keeps, read before the move: a transform that is still
    // clean answers from what it knows.
    const bool keepsAngles = x.lookAhead > 0 && x.lockRotation != AxisLock::None;
    const Vec3 have = keepsAngles ? (local ? t.localEulerAngles() : t.eulerAngles()) : Vec3(0);
    if (local)
        t.SetLocalPosition(v);
    else
        t.SetPosition(v);
    if (x.lookAhead > 0) {
        // On a closed path the look-ahead wraps past the seam: e = 0.98 with 0.05 ahead looks at
        // 0.03. An open path stops at its last point.
        float ahead = e + x.lookAhead;
        if (path.closed() && ahead > 1)
            ahead -= 1;
        Vec3 dir = path.PointAt(std::min(ahead, 1.f)) + x.pathOffset - p;
        // At the end of an open path the point ahead is the current one, so the direction comes
        // from the point behind. If that is too close as well, the rotation stays untouched.
        if (glm::length(dir) < 1e-6f)
            dir = p - (path.PointAt(e - x.lookAhead) + x.pathOffset);
        if (glm::length(dir) >= 1e-6f) {
            Quat q = math::LookRotation(dir);
            if (x.lockRotation != AxisLock::None) {
                Vec3 want = math::ToEuler(q);
                for (int i = 0; i < 3; ++i)
                    if (HasAxis(x.lockRotation, i))
                        want[i] = have[i];
                q = math::FromEuler(want);
            }
            if (local)
                t.SetLocalRotation(q);
            else
                t.SetRotation(q);
        }
    }
    return true;
}
bool WritePath(TweenState& s, Transform& t, float e) {
    return FollowPath(s, t, e, false);
}
bool WriteLocalPath(TweenState& s, Transform& t, float e) {
    return FollowPath(s, t, e, true);
}
bool WriteColor(TweenState& s, Graphic& g, float e) {
    // A mask of 8 writes alpha alone, as a fade does. The other channels are read back each time,
    // so a colour change made elsewhere survives.
    g.color = ToColor(Masked(ToVec(g.color), glm::mix(s.start, s.end, e), s.mask));
    return true;
}
bool WriteFill(TweenState& s, Image& i, float e) {
    i.SetFillAmount(glm::mix(s.start.x, s.end.x, e));
    return true;
}
bool WriteMaterial(TweenState& s, NoTarget&, float e) {
    auto m = s.extra ? s.extra->material.lock() : nullptr;
    if (!m)
        return false;
    const std::string& prop = s.extra->property;
    m->SetColor(prop, ToColor(Masked(ToVec(m->GetColor(prop)), glm::mix(s.start, s.end, e), s.mask)));
    return true;
}
bool WriteFloat(TweenState& s, NoTarget&, float e) {
    if (s.extra && s.extra->setFloat)
        s.extra->setFloat(glm::mix(s.start.x, s.end.x, e));
    return true;
}
bool WriteVector(TweenState& s, NoTarget&, float e) {
    if (s.extra && s.extra->setVector)
        s.extra->setVector(Mixed(s, e));
    return true;
}

using K = TweenKind;
// Indexed by the enumeration value, so the order matters. Jumps and paths share the position
// readers and differ only in how they write.
constexpr KindOps kKinds[] = {
    Ops<Transform, ReadPosition, WritePosition>(K::Position),
    Ops<Transform, ReadLocalPosition, WriteLocalPosition>(K::LocalPosition),
    Ops<Transform, ReadLocalScale, WriteLocalScale>(K::LocalScale),
    Ops<Transform, ReadRotation, WriteRotation>(K::Rotation),
    Ops<Transform, ReadLocalRotation, WriteLocalRotation>(K::LocalRotation),
    Ops<Transform, ReadPosition, WriteJump>(K::Jump),
    Ops<Transform, ReadLocalPosition, WriteLocalJump>(K::LocalJump),
    Ops<Transform, ReadPosition, WritePath>(K::Path),
    Ops<Transform, ReadLocalPosition, WriteLocalPath>(K::LocalPath),
    Ops<Graphic, ReadColor, WriteColor>(K::GraphicColor),
    Ops<Image, ReadFill, WriteFill>(K::ImageFill),
    Ops<NoTarget, ReadMaterial, WriteMaterial>(K::MaterialColor),
    Ops<NoTarget, ReadFloat, WriteFloat>(K::Float),
    Ops<NoTarget, ReadVector, WriteVector>(K::Vector),
};

constexpr bool InKindOrder() {
    for (size_t i = 0; i < std::size(kKinds); ++i)
        if (static_cast<size_t>(kKinds[i].kind) != i)
            return false;
    return true;
}
static_assert(InKindOrder(), "one entry per tween kind, in the order of the enumeration");
// Vector stands here for the last kind. A kind added after it must be named here instead, or the
// table could be an entry short unnoticed.
static_assert(std::size(kKinds) == static_cast<size_t>(TweenKind::Vector) + 1,
              "every tween kind has an entry");

const KindOps& OpsOf(TweenKind k) {
    return kKinds[static_cast<size_t>(k)];
}

} // namespace

bool TweenManager::Current(TweenState& s, Object* target, Vec4& out) {
    return OpsOf(s.kind).read(s, target, out);
}

static bool IsRotation(TweenKind k) {
    return k == TweenKind::Rotation || k == TweenKind::LocalRotation;
}
static bool IsPath(TweenKind k) {
    return k == TweenKind::Path || k == TweenKind::LocalPath;
}

// Runs once per tween, when its delay is over or a completing kill needs the values, so the start
// is what the target holds then. It also turns the end into its final form, which must not happen
// twice.
bool TweenManager::Startup(TweenState& s, Object* target) {
    Vec4 current;
    if (!Current(s, target, current))
        return false;
    s.started = true;
    s.start = current;
    if (IsRotation(s.kind)) {
        // The end is given as Euler angles; turn it into the rotation to reach.
        Vec3 euler(s.end);
        // Relative rotation adds angles, not quaternions: a current (0, 30, 0) and an end of (0,
        // 90, 0) aim for (0, 120, 0).
        if (s.relative)
            euler += math::ToEuler(ToQuat(current));
        s.end = FromQuat(math::FromEuler(euler));
    } else if (IsPath(s.kind)) {
        TweenExtra& x = *s.extra;
        std::vector<Vec3> points;
        points.reserve(x.waypoints.size() + 1);
        // The current position becomes the first point, so the path sets out from where the target
        // already is.
        points.push_back(Vec3(current));
        for (const Vec3& p : x.waypoints)
            points.push_back(s.relative ? p + Vec3(current) : p);
        x.path = std::make_unique<TweenPath>(std::move(points), x.pathType, x.resolution, x.closed);
    } else if (s.relative) {
        s.end += current;
    }
    return true;
}

void TweenManager::ApplyFrom(const Tween& t, bool relative) {
    TweenState* s = Find(t.slot_, t.generation_);
    // Paths are left out because their course lies in waypoints, not in `start` and `end`.
    if (!s || !s->active || IsPath(s->kind))
        return;
    Object* target = ResolveTarget(*s);
    if (s->target && !target)
        return;
    Vec4 current;
    if (!Current(*s, target, current))
        return;
    // Swaps the ends: with x at 5 and a given 2, the tween plays from 2 to 5; relative, from 7 to
    // 5.
    Vec4 given = s->end;
    if (IsRotation(s->kind)) {
        Vec3 euler(given);
        if (relative)
            euler += math::ToEuler(ToQuat(current));
        s->start = FromQuat(math::FromEuler(euler));
    } else {
        s->start = relative ? current + given : given;
    }
    s->end = current;
    // Both ends are final now. Clearing `relative` and setting `started` keeps Startup from
    // reading the start again and undoing the swap.
    s->relative = false;
    s->started = true;
    ++depth_;
    Apply(*s, target, 0);
    --depth_;
}

[[gnu::always_inline]] inline float TweenManager::Eased(const TweenState& s, bool finished) {
    // A finished tween takes its direction from its last loop: yoyo with 2 loops gives loop 1, so
    // u turns from 1 to 0 and it ends at the start value. An endless one completed by a kill
    // clamps to loop 0 and ends at the end value.
    int loop = finished ? std::max(0, s.loops - 1) : s.completedLoops;
    float u = finished || s.duration <= 0 ? 1.f : s.elapsed / s.duration;
    if (s.loopType == LoopType::Yoyo && (loop & 1))
        u = 1 - u;
    return ease::Evaluate(s.ease, u, s.overshoot, s.period);
}

// Needs a started tween: rotations must already be quaternions and the path built. A move from 0
// to 10 becomes 10 to 20, while a path keeps its points and only shifts its offset.
void TweenManager::Increment(TweenState& s) {
    if (IsRotation(s.kind)) {
        Quat a = ToQuat(s.start), b = ToQuat(s.end);
        // `step` is the rotation that carries start to end; applying it to the end repeats the
        // turn. Normalizing keeps rounding from building up over many loops.
        Quat step = b * glm::inverse(a);
        s.start = s.end;
        s.end = FromQuat(glm::normalize(step * b));
    } else if (IsPath(s.kind)) {
        const auto& pts = s.extra->path->points();
        s.extra->pathOffset += pts.back() - pts.front();
    } else {
        Vec4 change = s.end - s.start;
        s.start = s.end;
        s.end += change;
    }
}

[[gnu::always_inline]] inline bool TweenManager::Apply(TweenState& s, Object* target, float e) {
    // The most common tweens, moves on every axis of a target already checked, without the
    // indirection; the same arithmetic as the general path.
    if ((s.kind == TweenKind::Position || s.kind == TweenKind::LocalPosition) && (s.mask & 0x7) == 0x7 &&
        target && s.checked == s.target) {
        // `checked` shows that an earlier read or write found a Transform, which makes the
        // static_cast valid. The read in Startup sets it, so even the first write can come this
        // way.
        auto* t = static_cast<Transform*>(target);
        const Vec3 v = Vec3(s.start) * (1 - e) + Vec3(s.end) * e;
        if (s.kind == TweenKind::Position)
            t->SetPosition(v);
        else
            t->SetLocalPosition(v);
        return true;
    }
    return OpsOf(s.kind).write(s, target, e);
}

// ---------------------------------------------------------------- frame

void TweenManager::Update(float dt) {
    // A callback that calls Update gets no nested pass, which would advance tweens twice in one
    // frame.
    if (updating_)
        return;
    updating_ = true;
    ++depth_;
    HandleTable& handles = HandleTable::Get();
    // Tweens made during this update (by callbacks) wait for the next one.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenState& s = tweens_[i];
        if (!s.active || !s.playing)
            continue;
        float step = dt;
        // Time left over carries into the tween: a delay of 0.01 with a step of 0.016 plays 0.006
        // this frame. The target is not looked at while waiting, so a destroyed one ends the tween
        // only after the delay.
        if (s.delay > 0) {
            s.delay -= step;
            if (s.delay > 0)
                continue;
            step = -s.delay; // the rest of the frame plays
            s.delay = 0;
        }
        Object* target = nullptr;
        if (s.target) {
            target = handles.Resolve(s.target);
            if (!target) { // the target is gone: end quietly
                End(s);
                continue;
            }
        }
        if (!s.started && !Startup(s, target)) {
            End(s);
            continue;
        }

        s.elapsed += step;
        int loopsDone = 0;
        bool finished = false;
        // With no duration, an endless tween counts one loop per update instead of spinning here
        // for ever; another finishes now and reports its remaining loops.
        if (s.duration <= 0) {
            if (s.loops < 0) {
                loopsDone = 1;
                ++s.completedLoops;
            } else {
                loopsDone = std::max(1, s.loops - s.completedLoops);
                finished = true;
            }
        } else {
            // Within a millionth of the duration counts as the end, so summed frame times
            // that fall a rounding short do not cost an extra frame.
            const float endAt = s.duration * (1 - 1e-6f);
            while (s.elapsed >= endAt) {
                // A long frame can cover several loops: duration 1, 3 loops and 2.5 elapsed pass
                // here twice, leaving completedLoops = 2 and elapsed = 0.5 in the third.
                ++loopsDone;
                if (s.loops >= 0 && s.completedLoops + 1 >= s.loops) {
                    finished = true;
                    break;
                }
                ++s.completedLoops;
                // The early end can leave `elapsed` just under the duration, so the difference is
                // held at zero or above.
                s.elapsed = std::max(0.f, s.elapsed - s.duration);
                if (s.loopType == LoopType::Incremental)
                    Increment(s);
            }
        }
        if (finished) {
            s.completedLoops = std::max(s.loops, 1);
            s.elapsed = s.duration;
        }
        const float e = Eased(s, finished);
        if (!Apply(s, target, e)) {
            End(s);
            continue;
        }
        // Callbacks live in the extra, so a tween without one has none to fire. Do not use `s`
        // after this call: a callback that adds a tween can move the array.
        if (s.extra)
            FireCallbacks(i, loopsDone, finished);
        else if (finished)
            End(s);
    }
    updating_ = false;
    --depth_;
    Compact();
}

void TweenManager::FireCallbacks(size_t i, int loopsDone, bool finished) {
    // Callbacks may add tweens (moving the array) or kill this one; the extra stays put.
    TweenExtra* x = tweens_[i].extra.get();
    // Any callback may kill this tween, so `active` is tested after each one. A completing kill
    // has already dealt with onComplete, and returning then keeps it from running twice.
    Call(x->onUpdate);
    if (!tweens_[i].active)
        return;
    for (int k = 0; k < loopsDone; ++k) {
        Call(x->onStepComplete);
        if (!tweens_[i].active)
            return;
    }
    if (!finished)
        return;
    // The callback is taken out and the tween ended first, so killing the tween again from inside
    // it has no effect.
    std::function<void()> done = std::move(x->onComplete);
    x->onComplete = nullptr;
    End(tweens_[i]);
    if (done)
        done();
}

void TweenManager::End(TweenState& s) {
    if (!s.active)
        return;
    s.active = false;
    ++dead_;
}

void TweenManager::Compact() {
    // Indices must hold while any loop over the tweens (or a callback inside one) runs.
    if (dead_ == 0 || depth_ > 0)
        return;
    // Moves the living forward in order, so tweens keep running in the order they were made. From
    // A, B, C with B dead, C moves to index 1 and its slot is updated to match.
    size_t w = 0;
    for (size_t r = 0; r < tweens_.size(); ++r) {
        TweenState& s = tweens_[r];
        if (!s.active) {
            ++slots_[s.slot].generation;
            freeSlots_.push_back(s.slot);
            continue;
        }
        if (w != r)
            tweens_[w] = std::move(s);
        slots_[tweens_[w].slot].index = static_cast<std::uint32_t>(w);
        ++w;
    }
    tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(w), tweens_.end());
    dead_ = 0;
}

// ---------------------------------------------------------------- control

void TweenManager::KillAt(size_t i, bool complete) {
    TweenState& s = tweens_[i];
    if (!s.active)
        return;
    if (!complete) {
        End(s);
        return;
    }
    Object* target = ResolveTarget(s);
    // Completing a tween that has not started still needs its start and final end values, so
    // Startup runs even during a delay.
    if ((s.target && !target) || (!s.started && !Startup(s, target))) {
        End(s);
        return;
    }
    // Skips to the last loop: with 4 loops and 1 done, k takes 2 and 3, which makes two
    // increments. Endless tweens have no last loop and get none.
    if (s.loops > 0) {
        if (s.loopType == LoopType::Incremental)
            for (int k = s.completedLoops + 1; k < s.loops; ++k)
                Increment(s);
        s.completedLoops = s.loops;
    }
    s.elapsed = s.duration;
    s.delay = 0;
    bool applied = Apply(s, target, Eased(s, true));
    // Only the completion is called here, not the update or step callbacks. It is moved out and
    // the tween ended first, because the callback may add tweens and leave `s` dangling.
    std::function<void()> done;
    if (s.extra) {
        done = std::move(s.extra->onComplete);
        s.extra->onComplete = nullptr;
    }
    End(s);
    if (applied && done)
        done();
}

void TweenManager::Kill(const Tween& t, bool complete) {
    ++depth_;
    if (TweenState* s = Find(t.slot_, t.generation_))
        KillAt(static_cast<size_t>(s - tweens_.data()), complete);
    --depth_;
    Compact();
}

int TweenManager::KillTarget(const TweenTarget& target, bool complete) {
    int count = 0;
    ++depth_;
    // Fixed before the loop, so tweens that completion callbacks add for the same target survive.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i)
        if (tweens_[i].active && Matches(tweens_[i], target)) {
            KillAt(i, complete);
            ++count;
        }
    --depth_;
    Compact();
    return count;
}

int TweenManager::PauseTarget(const TweenTarget& target, bool pause) {
    int count = 0;
    for (TweenState& s : tweens_)
        if (s.active && Matches(s, target) && s.playing == pause) {
            s.playing = !pause;
            ++count;
        }
    return count;
}

bool TweenManager::IsTweening(const TweenTarget& target, bool playingOnly) const {
    for (const TweenState& s : tweens_)
        if (s.active && (!playingOnly || s.playing) && Matches(s, target))
            return true;
    return false;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    ++depth_;
    // As in KillTarget, tweens added by callbacks are spared, so a completion that starts a new
    // tween cannot keep this loop going for ever.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i)
        if (tweens_[i].active) {
            KillAt(i, complete);
            ++count;
        }
    --depth_;
    Compact();
    return count;
}

int TweenManager::PauseAll(bool pause) {
    int count = 0;
    for (TweenState& s : tweens_)
        if (s.active && s.playing == pause) {
            s.playing = !pause;
            ++count;
        }
    return count;
}

int TweenManager::ActiveCount() const {
    // The array can still hold ended tweens while a loop over it runs, so its size may be too
    // high.
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& s) { return s.active; }));
}

} // namespace sawfly
