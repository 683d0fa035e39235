/*
 * Keeps a Bullet world in step with the colliders and rigid bodies of one World. A physics step
 * pushes changed transforms and settings into Bullet, advances it by dt, writes moved bodies back
 * to their transforms and updates the trigger contacts. Ray queries do the same push first, but
 * hold back changes that would call scripts. A solid collider under a body becomes a part of that
 * body's shape, while static colliders and triggers get a Bullet object of their own. Ended
 * contacts are reported last in a change, because scripts may alter the very lists being worked
 * on.
 */
#include "platform/physics/PhysicsWorld.h"
#include "platform/run/RunState.h"

#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sawfly {

namespace {

struct GravitySetting {
    Vec3 value{0, -9.81f, 0};
    std::uint64_t version = 1;
};
// The run's gravity.
GravitySetting& Gravity() {
    return RunLocal<GravitySetting>();
}

constexpr float kSleepAfter = 1.0f;

// The mask keeps the shift within 0..31, where it is defined: layer 33 gives the bit of layer 1,
// and -1 that of layer 31.
std::uint32_t Bit(int layer) {
    return 1u << (static_cast<unsigned>(layer) & 31u);
}

// Rounding makes relative poses of compound children wobble; this much is no move.
bool Differs(const Vec3& a, const Vec3& b) {
    return glm::any(glm::greaterThan(glm::abs(a - b), Vec3(1e-6f)));
}
// q and -q are the same rotation, hence the absolute value. The limit ignores turns up to about a
// thousandth of a radian.
bool Differs(const Quat& a, const Quat& b) {
    return std::abs(glm::dot(a, b)) < 1.f - 1e-7f;
}

// Hashes the addresses of the ancestors, nearest first; a root gives 0. A sync searches for the
// collider's body again only when this number changes.
std::uintptr_t Lineage(const Transform& t) {
    std::uintptr_t h = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        h = h * 1000003u ^ reinterpret_cast<std::uintptr_t>(p);
    return h;
}

// Bullet's exponential damping per second matching a drag that divides the velocity by
// (1 + drag * dt) in each step of dt.
float Damping(float drag, float dt) {
    if (drag <= 0 || dt <= 0)
        return 0;
    // For drag 1 and dt 0.02 a step should leave 1 / 1.02 of the velocity, which over the 50 steps
    // of a second is 0.37, so the result is about 0.63. Bullet multiplies the velocity by (1 -
    // damping)^dt in a step, which gives 1 / 1.02 again.
    return std::clamp(1.f - std::pow(1.f / (1.f + drag * dt), 1.f / dt), 0.f, 1.f);
}

// Pairs Bullet looks at: anything with a trigger or a dynamic body, never two parts of the
// same body, and only layers the matrix lets collide.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsProxy* a = ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsProxy* b = ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b)
            return false;
        if (!(a->trigger || b->trigger || a->dynamic || b->dynamic))
            return false;
        // A trigger's proxy names its body too, so a trigger on a body does not meet that body's
        // solid parts. Static colliders have a null body, which is why null is tested first.
        if (a->body && a->body == b->body)
            return false;
        // One direction is enough because the matrix is kept symmetric. For a body, `layers` is
        // the union over its parts, so a pair may pass here with some ignored parts in it;
        // ChildShapesCollide and CollectOverlaps sort those out.
        return (a->collidesWith & b->layers) != 0;
    }
};

} // namespace

// The world keeps pointers to the dispatcher, broadphase, solver and configuration, so they are
// declared before it: built first and destroyed after it.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    // Spheres against boxes in closed form rather than by GJK and EPA.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;

    Bullet() {
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        // New pairs of moved objects are found once per step, not at every move.
        broadphase.m_deferedcollide = true;
    }
};

// ---------------------------------------------------------------- lifetime

PhysicsWorld& PhysicsWorld::For(World& world) {
    return world.systems().Create<PhysicsWorld>(world);
}

PhysicsWorld* PhysicsWorld::Find(const World& world) {
    return world.systems().Find<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world), bt_(std::make_unique<Bullet>()) {
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
    // Bullet now refreshes only the boxes of active objects in a step, so whoever moves a sleeping
    // one has to call updateSingleAabb.
    bt_->world.setForceUpdateAllAabbs(false);
    // A second below the sleeping thresholds puts a body to sleep (Bullet's own wait is
    // two seconds): pieces that have come to rest stop costing contacts soon after.
    gDeactivationTime = kSleepAfter;
    bt_->world.setGravity(ToBt(Gravity().value));
    gravityVersion_ = Gravity().version;
    matrixVersion_ = LayerCollisionMatrix::version();
    // These two hooks are globals of Bullet, shared by all physics worlds, so the function is
    // static and learns what it needs from the shapes' user pointers.
    gCompoundChildShapePairCallback = &PhysicsWorld::ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &PhysicsWorld::ChildShapesCollide;
    world_.AddSystem(FramePhase::PhysicsStep, this);
}

// The colliders and bodies may live on without this world: with physics_ cleared, a collider's
// later OnDisable or destructor does nothing.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) {
        if (c->sim_ && c->sim_->object)
            bt_->world.removeCollisionObject(c->sim_->object.get());
        c->transform().Unwatch(*c);
        c->sim_.reset();
        c->physics_ = nullptr;
        c->body_ = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        if (b->sim_)
            bt_->world.removeRigidBody(b->sim_->body.get());
        b->sim_.reset();
        b->physics_ = nullptr;
    }
}

// Counts the calls in progress. Scripts run from inside a step may remove the last collider, and
// the world must not be released under it, so the check waits for the outermost guard.
PhysicsWorld::Busy::~Busy() {
    if (--w.busy_ == 0)
        w.ReleaseIfUnused();
}

void PhysicsWorld::ReleaseIfUnused() {
    if (busy_ > 0 || !colliders_.empty() || !bodies_.empty())
        return;
    // Freed by the world once no phase runs.
    if (World* w = servedWorld())
        w->systems().End(this);
}

Vec3 PhysicsWorld::gravity() {
    return Gravity().value;
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    Gravity().value = g;
    ++Gravity().version;
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::OnPhase(World& world, FramePhase phase) {
    if (phase == FramePhase::PhysicsStep)
        Step(world.time().fixedDeltaTime);
}

// The poses go back to the transforms before the contacts are updated, so that whatever runs from
// there sees the state after the step. The pairs are gathered in full first, as Bullet's contact
// list must not change while it is walked.
void PhysicsWorld::Step(float dt) {
    Busy busy(*this);
    Sync(true);
    bt_->world.stepSimulation(dt, 0); // one step of exactly dt
    WriteBack();
    std::vector<TriggerContacts::Pair> overlapping;
    CollectOverlaps(overlapping);
    contacts_.Update(overlapping);
}

// Brings Bullet up to date with the scene. A step passes allowCalls true; a ray query passes
// false, and then a collider that has contacts is not reattached, because that would end them.
void PhysicsWorld::Sync(bool allowCalls) {
    Busy busy(*this);
    if (matrixVersion_ != LayerCollisionMatrix::version())
        Refilter();
    if (gravityVersion_ != Gravity().version) {
        gravityVersion_ = Gravity().version;
        // Bullet hands the new value only to bodies that are awake; the loop reaches the sleeping
        // ones too and keeps zero for those that don't use gravity.
        bt_->world.setGravity(ToBt(Gravity().value));
        for (Rigidbody* b : bodies_)
            ApplyGravity(*b);
    }
    // Before a step Bullet works out the bounds of awake objects itself; a query needs them now.
    const bool stepping = allowCalls;
    for (Rigidbody* b : bodies_)
        SyncBody(*b, stepping);
    // Reattaching rebuilds compounds and can run scripts, so it waits until the walk over the
    // batch is done. Handles are kept because a script may destroy a collider that is still in
    // this list.
    std::vector<Handle> restructure;
    movedSolids_.clear();
    std::vector<Collider*> batch;
    batch.swap(batch_);
    CollectChanged(batch);
    for (Collider* c : batch)
        SyncCollider(*c, restructure, stepping);
    WakeAroundMovedSolids();
    // What is still to settle is looked at again next time.
    std::vector<Handle> looked;
    // A collider whose shape isn't watched comes back at each sync for as long as it is
    // registered, since a changed mesh gives no other sign.
    for (Collider* c : batch)
        if (!c->sim_->synced || !c->ShapeWatched())
            looked.push_back(c->GetHandle());
    batch.clear();
    batch.swap(batch_);
    pending_.insert(pending_.end(), looked.begin(), looked.end());
    // Colliders that change body or trigger flag end their contacts; that calls scripts,
    // which a query must not do, so those with contacts wait for the step.
    for (Handle h : restructure) {
        // Looked up again each time round: an earlier Reattach may have led to this one being
        // destroyed or removed.
        auto* c = static_cast<Collider*>(HandleTable::Get().Resolve(h));
        if (c && c->physics_ == this && (allowCalls || !contacts_.Has(*c)))
            Reattach(*c);
    }
}

void PhysicsWorld::Moved(Collider& c) {
    // Bounded, in case nothing syncs for a long time (a paused world whose scripts move things).
    if (lostTrack_)
        return;
    // With 10 colliders a list longer than 84 is given up: the handles go, further moves add
    // nothing, and the next sync looks at all colliders instead.
    if (pending_.size() > 2 * colliders_.size() + 64) {
        lostTrack_ = true;
        pending_.clear();
        return;
    }
    pending_.push_back(c.GetHandle());
}

// Fills `out` with the colliders this sync must look at, in slot order: all of them after a
// settings edit or a lost list, otherwise those that moved or were put back.
void PhysicsWorld::CollectChanged(std::vector<Collider*>& out) {
    out.clear();
    const std::uint64_t edits = WatchedSettings::edits();
    std::vector<Handle> pending;
    pending.swap(pending_);
    if (lostTrack_ || edits != settingsSeen_) {
        settingsSeen_ = edits;
        lostTrack_ = false;
        out = colliders_;
        return;
    }
    HandleTable& handles = HandleTable::Get();
    auto queue = [&](Collider* c) {
        // A collider that moved five times has five handles here; the mark lets it in once. One
        // that has left this world no longer has a sim_, so physics_ is tested first.
        if (c && c->physics_ == this && !c->sim_->queued) {
            c->sim_->queued = true;
            out.push_back(c);
        }
    };
    for (Handle h : pending)
        queue(static_cast<Collider*>(handles.Resolve(h)));
    // Many of them: picked out of the list in its order rather than sorted.
    if (out.size() * 8 > colliders_.size()) {
        // With 80 colliders, 11 queued ones take this walk and 10 are sorted. Both ways give the
        // order of the slots, and both clear the marks: one left set would keep its collider out
        // of later syncs.
        out.clear();
        for (Collider* c : colliders_)
            if (c->sim_->queued) {
                c->sim_->queued = false;
                out.push_back(c);
            }
        return;
    }
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->sim_->slot < b->sim_->slot; });
    for (Collider* c : out)
        c->sim_->queued = false;
}

void PhysicsWorld::SyncBody(Rigidbody& b, bool stepping) {
    ApplySettings(b, false);
    BodySim& s = *b.sim_;
    const Transform& t = b.transform();
    // A body moved by the last step also returns here, because WriteBack stored the new count; its
    // simulated motion is not mistaken for a teleport.
    if (s.synced && !s.moved && s.changes == t.changeCount())
        return; // not moved since the last sync
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (p != s.position || q != s.rotation) {
        s.position = p;
        s.rotation = q;
        btTransform x = ToBt(p, q);
        s.body->setWorldTransform(x);
        // A kinematic body moved by MovePosition sweeps (Bullet works out its velocity
        // from the two poses); any other change of the transform is a teleport.
        if (!(s.kinematic && s.moved))
            s.body->setInterpolationWorldTransform(x);
        if (!s.kinematic)
            s.body->activate(true);
        if (!stepping || !s.body->isActive())
            bt_->world.updateSingleAabb(s.body.get());
    }
    s.moved = false;
    s.changes = t.changeCount(); // the pose was read: the matrix is clean
    s.synced = true;
}

// Works from the cheapest answer to the dearest: nothing changed, another body or trigger flag
// (left to Sync), a new shape or layer (detach and attach), and last a new pose for the object or
// compound child.
void PhysicsWorld::SyncCollider(Collider& c, std::vector<Handle>& restructure, bool stepping) {
    ColliderSim& s = *c.sim_;
    const Transform& t = c.transform();
    const Transform* bodyTransform = c.body_ ? &c.body_->transform() : nullptr;
    // Nothing moved and no setting changed since the last sync: nothing to push.
    if (s.synced && s.changes == t.changeCount() && c.isTrigger == s.trigger && c.center.get() == s.center &&
        c.gameObject().layer == s.layer &&
        (!bodyTransform || s.bodyChanges == bodyTransform->changeCount()) && c.ShapeKey() == s.shapeKey)
        return;
    // Stays false on the early returns below, which makes Sync put the collider back on the list.
    s.synced = false;
    std::uintptr_t lineage = Lineage(t);
    if (lineage != s.lineage) {
        s.lineage = lineage;
        if (FindBody(c) != c.body_) {
            restructure.push_back(c.GetHandle());
            return;
        }
    }
    if (c.isTrigger != s.trigger) {
        restructure.push_back(c.GetHandle());
        return;
    }
    Vec3 scale = t.lossyScale();
    std::uint64_t key = c.ShapeKey();
    int layer = c.gameObject().layer;
    if (scale != s.scale || key != s.shapeKey || layer != s.layer) {
        // A new shape or layer keeps the contacts: they are found again in the next step.
        Rigidbody* body = c.body_;
        // Bullet must let go of the old shape before it is replaced and freed. Detach also clears
        // body_, hence the copy taken above.
        Detach(c);
        if (scale != s.scale || key != s.shapeKey) {
            s.scale = scale;
            s.shapeKey = key;
            s.shape = c.MakeShape(scale);
            if (s.shape)
                s.shape->setUserPointer(&c);
        }
        Attach(c, body);
        return;
    }
    if (!s.object && s.childIndex >= 0 && bodyTransform == &t && c.center.get() == s.center) {
        // A part on the body's own object: its pose relative to the body is its centre
        // through its scale, and neither changed.
        t.localToWorldMatrix();
        s.changes = s.bodyChanges = t.changeCount();
        s.synced = true;
        return;
    }
    Vec3 p = t.TransformPoint(c.center);
    Quat q = t.rotation();
    s.center = c.center;
    s.changes = t.changeCount(); // the point was read through the matrix: it is clean
    s.bodyChanges = bodyTransform ? (bodyTransform->localToWorldMatrix(), bodyTransform->changeCount()) : 0;
    s.synced = true;
    if (s.object) {
        if (p != s.position || q != s.rotation) {
            s.position = p;
            s.rotation = q;
            s.object->setWorldTransform(ToBt(p, q));
            // Bodies asleep on a solid collider that moves must not stay put in the air.
            if (!s.trigger)
                movedSolids_.push_back(s.object.get());
            // A solid collider's own object is kept asleep, and Bullet passes over sleeping
            // objects in a step, so its box is updated here. A trigger is awake and can wait for
            // the step.
            if (!stepping || !s.object->isActive())
                bt_->world.updateSingleAabb(s.object.get());
        }
    } else if (s.childIndex >= 0 && c.body_) {
        const Transform& bt = c.body_->transform();
        // For a unit quaternion the conjugate is the inverse. With the body at (10, 0, 0), turned
        // 90 degrees about Y, a part at (10, 0, -1) gets the relative position (1, 0, 0).
        Quat inv = glm::conjugate(bt.rotation());
        Vec3 rp = inv * (p - bt.position());
        Quat rq = inv * q;
        if (Differs(rp, s.position) || Differs(rq, s.rotation)) {
            s.position = rp;
            s.rotation = rq;
            BodySim& bs = *c.body_->sim_;
            if (bs.direct) {
                RebuildCompound(*c.body_); // off the origin now: needs the compound
            } else {
                bs.compound->updateChildTransform(s.childIndex, ToBt(rp, rq), true);
                bt_->world.updateSingleAabb(bs.body.get());
            }
        }
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* b : bodies_) {
        BodySim& s = *b->sim_;
        // Kinematic bodies follow their transforms, not the other way round, and a sleeping body
        // has not moved.
        if (s.kinematic || !s.body->isActive())
            continue;
        const btTransform& x = s.body->getWorldTransform();
        Transform& t = b->transform();
        t.SetPositionAndRotation(FromBt(x.getOrigin()), FromBt(x.getRotation()));
        // What the transform reads back, so the next sync sees no change.
        s.position = t.position();
        s.rotation = t.rotation();
        s.changes = t.changeCount();
        s.synced = true;
    }
}

void PhysicsWorld::CollectOverlaps(std::vector<TriggerContacts::Pair>& out) {
    btCollisionDispatcher& d = bt_->dispatcher;
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0)
            continue;
        const PhysicsProxy* pa = ProxyOf(m->getBody0());
        const PhysicsProxy* pb = ProxyOf(m->getBody1());
        if (!pa || !pb || !(pa->trigger || pb->trigger))
            continue;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet also keeps points across a small gap, with a positive distance; touching
            // without depth, at 0, does not count either.
            if (pt.getDistance() >= 0)
                continue;
            Collider* a = ColliderOf(m->getBody0(), pt.m_index0);
            // For a compound, the point's index is that of the child shape, which tells the parts
            // of one body apart.
            Collider* b = ColliderOf(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b)
                continue;
            // The pair filter saw the union of a body's layers; here it is decided for the two
            // parts that touch.
            if (LayerCollisionMatrix::Ignored(a->sim_->layer, b->sim_->layer))
                continue;
            // Points of one manifold mostly name the same two colliders: one entry does.
            if (!out.empty() && out.back().a == a && out.back().b == b)
                continue;
            out.push_back({a, b});
        }
    }
}

void PhysicsWorld::Refilter() {
    matrixVersion_ = LayerCollisionMatrix::version();
    for (Collider* c : colliders_)
        if (c->sim_->object) {
            PhysicsProxy& p = c->sim_->proxy;
            p.collidesWith = LayerCollisionMatrix::CollidesWith(p.layers);
            Refresh(c->sim_->object.get());
        }
    for (Rigidbody* b : bodies_) {
        PhysicsProxy& p = b->sim_->proxy;
        p.collidesWith = LayerCollisionMatrix::CollidesWith(p.layers);
        Refresh(b->sim_->body.get());
    }
}

void PhysicsWorld::Refresh(btCollisionObject* o) {
    if (!o->getBroadphaseHandle())
        return;
    // Must come before the refresh, which throws away the pairs that name the neighbours.
    WakeNeighbours(o);
    bt_->world.refreshBroadphaseProxy(o);
    if (o->getInternalType() == btCollisionObject::CO_RIGID_BODY && !o->isStaticOrKinematicObject())
        o->activate(true);
}

// Bodies resting on something that changes or goes must not stay asleep in the air.
void PhysicsWorld::WakeNeighbours(btCollisionObject* o) {
    btBroadphaseProxy* mine = o->getBroadphaseHandle();
    if (!mine)
        return;
    btBroadphasePairArray& pairs = bt_->world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphaseProxy* other = pairs[i].m_pProxy0 == mine   ? pairs[i].m_pProxy1
                                   : pairs[i].m_pProxy1 == mine ? pairs[i].m_pProxy0
                                                                : nullptr;
        if (!other)
            continue;
        auto* co = static_cast<btCollisionObject*>(other->m_clientObject);
        if (!co->isStaticOrKinematicObject())
            co->activate(true);
    }
}

// One walk over the overlapping pairs for every solid collider the sync moved.
void PhysicsWorld::WakeAroundMovedSolids() {
    if (movedSolids_.empty())
        return;
    if (movedSolids_.size() == 1) {
        WakeNeighbours(movedSolids_.front());
        return;
    }
    // Sorted, so that membership is a binary search: for 1000 moved solids about 10 comparisons a
    // proxy instead of up to 1000.
    std::sort(movedSolids_.begin(), movedSolids_.end());
    auto moved = [&](const btBroadphaseProxy* p) {
        return std::binary_search(movedSolids_.begin(), movedSolids_.end(),
                                  static_cast<btCollisionObject*>(p->m_clientObject));
    };
    btBroadphasePairArray& pairs = bt_->world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        const bool wakeB = !b->isStaticOrKinematicObject();
        const bool wakeA = !a->isStaticOrKinematicObject();
        if (!wakeA && !wakeB)
            continue;
        if (wakeB && moved(pairs[i].m_pProxy0))
            b->activate(true);
        if (wakeA && moved(pairs[i].m_pProxy1))
            a->activate(true);
    }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
    const PhysicsProxy* p = ProxyOf(o);
    if (!p)
        return nullptr;
    if (p->collider)
        return p->collider;
    if (!p->body || !p->body->sim_)
        return nullptr;
    const auto& parts = p->body->sim_->parts;
    // RebuildCompound adds the children in the order of parts, so one index serves both.
    if (childIndex >= 0 && childIndex < static_cast<int>(parts.size()))
        return parts[childIndex];
    // A body that uses its single shape directly reports no child index; with more parts, an
    // unknown index gives null rather than a guess.
    return parts.size() == 1 ? parts[0] : nullptr;
}

// Bullet asks this for pairs of compound children, below the level the pair filter sees. A shape
// that names no collider, such as the compound itself, is let through.
bool PhysicsWorld::ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    auto* ca = static_cast<const Collider*>(a->getUserPointer());
    auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!ca || !cb || !ca->sim_ || !cb->sim_)
        return true;
    return !LayerCollisionMatrix::Ignored(ca->sim_->layer, cb->sim_->layer);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::DropSlot(Collider& c) {
    // Fills the hole with the last collider: taking slot 1 out of 4 moves slot 3 to 1. sim_->slot
    // is the index in colliders_, so the leaving collider's sim_ must still exist.
    size_t i = c.sim_->slot;
    colliders_[i] = colliders_.back();
    colliders_[i]->sim_->slot = i;
    colliders_.pop_back();
}

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
    // Starts at the collider's own object, so the nearest body wins. physics_ is set while a body
    // is registered here, so switched-off bodies are passed over.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->physics_ == this)
                return b;
    return nullptr;
}

void PhysicsWorld::Add(Collider& c) {
    if (c.physics_)
        return;
    Busy busy(*this);
    c.physics_ = this;
    c.sim_ = std::make_unique<ColliderSim>();
    ColliderSim& s = *c.sim_;
    s.slot = colliders_.size();
    colliders_.push_back(&c);
    c.transform().Watch(c);
    s.scale = c.transform().lossyScale();
    s.shapeKey = c.ShapeKey();
    s.lineage = Lineage(c.transform());
    s.shape = c.MakeShape(s.scale);
    if (s.shape)
        s.shape->setUserPointer(&c);
    Attach(c, FindBody(c));
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.physics_ != this)
        return;
    Busy busy(*this);
    // Contacts are taken while the collider is still whole, and the exits are sent as the last
    // act: scripts run there may destroy the collider, so nothing afterwards touches it.
    auto ended = contacts_.Take(c);
    Detach(c);
    DropSlot(c);
    c.transform().Unwatch(c);
    c.sim_.reset();
    c.physics_ = nullptr;
    contacts_.Exit(ended);
}

// Called from the collider's destructor, so no exits are sent, and the body's compound is mended
// in place instead of being rebuilt from transforms.
void PhysicsWorld::Forget(Collider& c) {
    if (c.physics_ != this)
        return;
    Busy busy(*this);
    contacts_.Drop(c);
    ColliderSim& s = *c.sim_;
    if (s.object)
        bt_->world.removeCollisionObject(s.object.get());
    if (c.body_ && c.body_->sim_ && s.childIndex >= 0) {
        // No transforms here: ancestors may be gone already.
        BodySim& bs = *c.body_->sim_;
        if (bs.direct) {
            // The body points straight at the shape that is about to be freed; the compound, empty
            // in this case, takes over.
            bs.body->setCollisionShape(bs.compound.get());
            bs.direct = false;
        }
        bs.compound->removeChildShape(s.shape.get());
        bs.parts.erase(std::find(bs.parts.begin(), bs.parts.end(), &c));
        // Bullet fills the gap with the last child, so the remaining indices are looked up again
        // by shape.
        for (Collider* part : bs.parts)
            for (int i = 0; i < bs.compound->getNumChildShapes(); ++i)
                if (bs.compound->getChildShape(i) == part->sim_->shape.get())
                    part->sim_->childIndex = i;
    }
    DropSlot(c);
    c.transform().Unwatch(c); // its own object is still whole
    c.sim_.reset();
    c.physics_ = nullptr;
    c.body_ = nullptr;
}

// Gives the collider its place in Bullet: a part of `body` when solid, otherwise an object of its
// own. It expects a detached collider with its shape already made.
void PhysicsWorld::Attach(Collider& c, Rigidbody* body) {
    ColliderSim& s = *c.sim_;
    c.body_ = body;
    pending_.push_back(c.GetHandle()); // a new body or shape: the next sync looks again
    s.trigger = c.isTrigger;
    s.layer = c.gameObject().layer;
    s.childIndex = -1;
    if (!s.shape)
        return;
    // A trigger cannot be a part: the no-response flag belongs to a whole Bullet object, not to a
    // child of a compound.
    if (body && !s.trigger) {
        body->sim_->parts.push_back(&c);
        RebuildCompound(*body);
        return;
    }
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(s.shape.get());
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (s.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Filled in before the object is added, because the pair filter reads it through the user
    // pointer.
    s.proxy = PhysicsProxy{};
    s.proxy.collider = &c;
    s.proxy.body = body;
    s.proxy.layers = Bit(s.layer);
    s.proxy.collidesWith = LayerCollisionMatrix::CollidesWith(s.proxy.layers);
    s.proxy.trigger = s.trigger;
    o->setUserPointer(&s.proxy);
    const Transform& t = c.transform();
    // World pose here. For a part of a body, RebuildCompound keeps the pose relative to the body
    // in these same two fields, so SyncCollider must compare like with like.
    s.position = t.TransformPoint(c.center);
    s.rotation = t.rotation();
    o->setWorldTransform(ToBt(s.position, s.rotation));
    // Solid static colliders rest: Bullet then leaves their bounds alone (the sync updates
    // them when they move) and skips them against resting bodies. Triggers stay awake, so
    // that they see static colliders too.
    if (!s.trigger)
        o->forceActivationState(ISLAND_SLEEPING);
    bt_->world.addCollisionObject(o.get());
    s.object = std::move(o);
}

// Takes the collider out of Bullet but keeps its sim_ and shape, so that Attach can follow.
// Contacts and the slot are left to the caller.
void PhysicsWorld::Detach(Collider& c) {
    ColliderSim& s = *c.sim_;
    if (s.object) {
        WakeNeighbours(s.object.get());
        bt_->world.removeCollisionObject(s.object.get());
        s.object.reset();
    }
    if (c.body_ && c.body_->sim_) {
        auto& parts = c.body_->sim_->parts;
        auto it = std::find(parts.begin(), parts.end(), &c);
        if (it != parts.end()) {
            parts.erase(it);
            RebuildCompound(*c.body_);
        }
    }
    s.childIndex = -1;
    c.body_ = nullptr;
}

void PhysicsWorld::Reattach(Collider& c) {
    auto ended = contacts_.Take(c);
    Detach(c);
    c.sim_->lineage = Lineage(c.transform());
    Attach(c, FindBody(c));
    contacts_.Exit(ended);
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::Add(Rigidbody& b) {
    if (b.physics_)
        return;
    Busy busy(*this);
    b.physics_ = this;
    b.sim_ = std::make_unique<BodySim>();
    BodySim& s = *b.sim_;
    bodies_.push_back(&b);
    s.compound = std::make_unique<btCompoundShape>();
    const Transform& t = b.transform();
    s.position = t.position();
    s.rotation = t.rotation();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, s.compound.get());
    info.m_startWorldTransform = ToBt(s.position, s.rotation);
    // Bullet's own thresholds: a body that keeps below them for kSleepAfter seconds sleeps
    // and costs nothing until something touches or pushes it. Lower ones keep pieces that
    // rock gently on the ground awake for good.
    info.m_linearSleepingThreshold = 0.8f;
    info.m_angularSleepingThreshold = 1.0f;
    s.body = std::make_unique<btRigidBody>(info);
    s.proxy.body = &b;
    s.body->setUserPointer(&s.proxy);
    s.kinematic = b.isKinematic;
    ApplySettings(b, true);
    // Remove saves these two, so a body that left the simulation and comes back takes up its old
    // speed.
    s.body->setLinearVelocity(ToBt(b.velocity_));
    s.body->setAngularVelocity(ToBt(b.angularVelocity_));

    // Colliders below that now move with this body.
    std::vector<Handle> adopt;
    // A collider under a nearer body keeps it, which the FindBody test sees to. The loop below
    // asks again, because Reattach can run scripts that take colliders out.
    for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>(true))
        if (c->physics_ == this && c->body_ != &b && FindBody(*c) == &b)
            adopt.push_back(c->GetHandle());
    for (Handle h : adopt) {
        auto* c = static_cast<Collider*>(HandleTable::Get().Resolve(h));
        if (c && c->physics_ == this && b.physics_ == this && FindBody(*c) == &b)
            Reattach(*c);
    }
}

void PhysicsWorld::Remove(Rigidbody& b) {
    if (b.physics_ != this)
        return;
    Busy busy(*this);
    BodySim& s = *b.sim_;
    b.velocity_ = FromBt(s.body->getLinearVelocity());
    b.angularVelocity_ = FromBt(s.body->getAngularVelocity());
    WakeNeighbours(s.body.get());
    bt_->world.removeRigidBody(s.body.get());
    // Cleared before the riders look for a body, so that FindBody passes this one over and finds
    // the next one up, or none.
    b.physics_ = nullptr;
    bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &b));
    // Detach then finds nothing to erase and does not rebuild the compound of a body that is
    // leaving, once per collider.
    s.parts.clear();
    std::vector<Collider*> riders;
    for (Collider* c : colliders_)
        if (c->body_ == &b)
            riders.push_back(c);
    // Gathered over all riders and sent at the end, when no collider refers to this body any more.
    std::vector<TriggerContacts::Contact> ended;
    for (Collider* c : riders) {
        auto e = contacts_.Take(*c);
        ended.insert(ended.end(), e.begin(), e.end());
        Detach(*c);
        Attach(*c, FindBody(*c));
    }
    b.sim_.reset();
    contacts_.Exit(ended);
}

void PhysicsWorld::Forget(Rigidbody& b) {
    if (b.physics_ != this)
        return;
    Busy busy(*this);
    bt_->world.removeRigidBody(b.sim_->body.get());
    bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &b));
    for (Collider* c : colliders_)
        if (c->body_ == &b) {
            c->body_ = nullptr;
            c->sim_->childIndex = -1;
            c->sim_->proxy.body = nullptr;
            pending_.push_back(c->GetHandle());
        }
    b.sim_.reset();
    b.physics_ = nullptr;
}

// Makes the body's shape anew from `parts`, then what hangs on it: layers, mass and the broadphase
// proxy. It has to run when parts changes or when the part of a direct body leaves the origin.
void PhysicsWorld::RebuildCompound(Rigidbody& b) {
    BodySim& s = *b.sim_;
    btCompoundShape& cs = *s.compound;
    while (cs.getNumChildShapes() > 0)
        cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
    const Transform& t = b.transform();
    Vec3 bp = t.position();
    Quat inv = glm::conjugate(t.rotation());
    std::uint32_t layers = 0;
    for (size_t i = 0; i < s.parts.size(); ++i) {
        Collider& c = *s.parts[i];
        ColliderSim& p = *c.sim_;
        p.childIndex = static_cast<int>(i);
        p.position = inv * (c.transform().TransformPoint(c.center) - bp);
        p.rotation = inv * c.transform().rotation();
        layers |= Bit(p.layer);
    }
    // The common case, one collider at the body's origin, skips the compound.
    s.direct = s.parts.size() == 1 && !Differs(s.parts[0]->sim_->position, Vec3(0)) &&
               !Differs(s.parts[0]->sim_->rotation, Quat(1, 0, 0, 0));
    if (s.direct) {
        s.body->setCollisionShape(s.parts[0]->sim_->shape.get());
    } else {
        for (Collider* c : s.parts)
            cs.addChildShape(ToBt(c->sim_->position, c->sim_->rotation), c->sim_->shape.get());
        s.body->setCollisionShape(&cs);
    }
    s.proxy.layers = layers;
    s.proxy.collidesWith = LayerCollisionMatrix::CollidesWith(layers);
    // After the shape is set, as the inertia is computed from it.
    UpdateMass(b);
    Refresh(s.body.get());
}

void PhysicsWorld::UpdateMass(Rigidbody& b) {
    BodySim& s = *b.sim_;
    btRigidBody& rb = *s.body;
    if (s.kinematic) {
        rb.setMassProps(0, btVector3(0, 0, 0));
    } else {
        // The floor keeps a dynamic body from reaching 0, which Bullet reads as immovable.
        float m = std::max(b.mass, 1e-4f);
        // A body without parts still needs some inertia to turn: 2/5 * m * r * r with r = 0.5 is
        // 0.1 * m.
        btVector3 inertia(0, 0, 0);
        btCompoundShape& cs = *s.compound;
        if (s.direct)
            s.parts[0]->sim_->shape->calculateLocalInertia(m, inertia);
        else if (cs.getNumChildShapes() > 0)
            cs.calculateLocalInertia(m, inertia); // from the bounding box
        else
            inertia = btVector3(1, 1, 1) * (0.1f * m); // a solid ball of radius 0.5
        rb.setMassProps(m, inertia);
    }
    rb.updateInertiaTensor();
    ApplyGravity(b);
}

void PhysicsWorld::ApplyGravity(Rigidbody& b) {
    BodySim& s = *b.sim_;
    btRigidBody& rb = *s.body;
    if (!s.kinematic && s.useGravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(Gravity().value));
    } else {
        // The flag stops Bullet from giving the body the world's gravity when that is set or when
        // the body is added.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::ApplySettings(Rigidbody& b, bool force) {
    BodySim& s = *b.sim_;
    btRigidBody& rb = *s.body;
    if (force || b.isKinematic != s.kinematic) {
        s.kinematic = b.isKinematic;
        // A registered body leaves the Bullet world and joins it again below, because Bullet sorts
        // bodies by their flags as they are added.
        if (!force)
            bt_->world.removeRigidBody(&rb);
        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (s.kinematic)
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        // Set before the body is added, since the pair filter reads it; useGravity must be stored
        // before UpdateMass, which ends in ApplyGravity.
        s.proxy.dynamic = !s.kinematic;
        s.useGravity = b.useGravity;
        s.mass = b.mass;
        UpdateMass(b);
        // Forced, because the plain setter refuses to leave DISABLE_DEACTIVATION, the state a
        // formerly kinematic body is in.
        rb.forceActivationState(s.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        bt_->world.addRigidBody(&rb);
        ApplyGravity(b); // adding resets it
        if (s.kinematic) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            rb.activate(true);
        }
    }
    if (b.mass != s.mass) {
        s.mass = b.mass;
        UpdateMass(b);
    }
    if (b.useGravity != s.useGravity) {
        s.useGravity = b.useGravity;
        ApplyGravity(b);
    }
    if (force || b.drag != s.drag || b.angularDrag != s.angularDrag) {
        s.drag = b.drag;
        s.angularDrag = b.angularDrag;
        float dt = world_.time().fixedDeltaTime;
        rb.setDamping(Damping(b.drag, dt), Damping(b.angularDrag, dt));
    }
    int frozen = static_cast<int>(b.constraints);
    if (force || frozen != s.constraints) {
        s.constraints = frozen;
        // A set bit gives factor 0, which blocks pushes along that axis: a value of 66 (2 + 64)
        // gives linear (0, 1, 1) and angular (1, 1, 0).
        auto axis = [&](int bit) { return (frozen & bit) ? 0.f : 1.f; };
        btVector3 linear(axis(2), axis(4), axis(8)), angular(axis(16), axis(32), axis(64));
        rb.setLinearFactor(linear);
        rb.setAngularFactor(angular);
        // Bullet only filters what pushes the body; a frozen axis also keeps no speed.
        rb.setLinearVelocity(rb.getLinearVelocity() * linear);
        rb.setAngularVelocity(rb.getAngularVelocity() * angular);
    }
}

// ---------------------------------------------------------------- queries

struct PhysicsWorld::RayCollector : btCollisionWorld::RayResultCallback {
    std::uint32_t mask = ~0u;
    bool triggers = false;
    bool all = false;
    Vec3 origin{0}, direction{0};
    float length = 0;
    std::vector<RaycastHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!p || (p->trigger && !triggers))
            return false;
        // A first sieve only: a body's layers are those of all its parts, so addSingleResult tests
        // the part that was hit.
        return (p->layers & mask) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet hands over a compound child's index as the triangle index. A plain convex shape
        // comes without the info and gives -1.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(r.m_collisionObject, child);
        // Returning the old fraction turns the hit down without shortening the ray, so things
        // behind it are still found.
        if (!c || !(mask & Bit(c->gameObject().layer)))
            return m_closestHitFraction;
        if (!all && r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        h.collider = c;
        h.gameObject = &c->gameObject();
        h.rigidbody = c->attachedRigidbody();
        h.distance = r.m_hitFraction * length;
        h.point = origin + direction * h.distance;
        Vec3 nv = FromBt(n);
        float len = glm::length(nv);
        // A zero normal has no direction to give, so the hit then faces back along the ray.
        h.normal = len > 0 ? nv / len : -direction;
        // Here the fraction stays as it was, so Bullet goes on reporting hits beyond the nearest.
        if (all) {
            hits.push_back(h);
        } else {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            hits.assign(1, h);
        }
        return m_closestHitFraction;
    }
};

namespace {

// Far enough to leave everything in the world behind; keeps rays short for precision.
float Reach(btBroadphaseInterface& broadphase, const Vec3& origin) {
    btVector3 mn, mx;
    broadphase.getBroadphaseAabb(mn, mx);
    // Takes the farther side of the box on each axis. A box from -10 to 10 seen from its centre
    // gives (10, 10, 10), a length of 17.3, and 18.3 with the extra 1.
    Vec3 far = glm::max(glm::abs(FromBt(mn) - origin), glm::abs(FromBt(mx) - origin));
    return glm::length(far) + 1.f;
}

} // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, bool includeTriggers) {
    Busy busy(*this);
    float dl = glm::length(direction);
    // Written as negations so that NaN is turned away too.
    if (!(dl > 0) || !(maxDistance > 0))
        return {};
    Sync(false);
    RayCollector ray;
    ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    ray.mask = layerMask;
    ray.triggers = includeTriggers;
    ray.all = true;
    ray.origin = origin;
    // Unit length makes distances world units: (0, 0, 5) casts the same ray as (0, 0, 1).
    ray.direction = direction / dl;
    // maxDistance may be infinite, which would give no usable end point. Reach reads the
    // broadphase, so it has to come after Sync.
    ray.length = std::min(maxDistance, Reach(bt_->broadphase, origin));
    bt_->world.rayTest(ToBt(origin), ToBt(origin + ray.direction * ray.length), ray);
    // Equal distances fall back on the instance ID, so the order does not hang on how Bullet walks
    // its tree.
    std::sort(ray.hits.begin(), ray.hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
    return std::move(ray.hits);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, bool includeTriggers) {
    Busy busy(*this);
    float dl = glm::length(direction);
    if (!(dl > 0) || !(maxDistance > 0))
        return false;
    Sync(false);
    RayCollector ray;
    ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    ray.mask = layerMask;
    ray.triggers = includeTriggers;
    ray.origin = origin;
    ray.direction = direction / dl;
    ray.length = std::min(maxDistance, Reach(bt_->broadphase, origin));
    bt_->world.rayTest(ToBt(origin), ToBt(origin + ray.direction * ray.length), ray);
    // `hit` keeps its old value when nothing is met.
    if (ray.hits.empty())
        return false;
    // There is one entry, as `all` is off: the collector has already kept the nearest.
    hit = ray.hits.front();
    return true;
}

} // namespace sawfly
