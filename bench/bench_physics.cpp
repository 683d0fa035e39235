// One physics step over 300 moving colliders (100 triggers, 100 kinematic bodies, 100
// transform-driven static colliders) with their trigger contacts; and ray casts among them.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using namespace sawfly;

namespace {

// Sits on the trigger spheres alone, so its two counts together are the trigger calls they
// received; Calls sums them over the arena.
struct ContactCounter : Component {
    SAWFLY_COMPONENT(ContactCounter)
  public:
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

// A 10 x 10 grid of cells 3 units apart; in each cell a trigger, a kinematic box and a
// static box circle around the cell's centre out of phase, so they keep meeting and parting.
struct Arena {
    World world;
    struct Mover {
        Transform* t;
        Vec3 centre;
        float radius, phase, speed;
    };
    std::vector<Mover> movers;
    std::vector<ContactCounter*> counters;
    int step = 0;

    Arena() {
        for (int i = 0; i < 100; ++i) {
            // Column and row come from i by remainder and division: 37 lands at (21, 0, 9). No
            // mover reaches more than 1.2 from its centre along x or z (circle 0.7 plus sphere
            // 0.5), so with cells 3 apart the contacts stay within a cell.
            Vec3 cell{3.f * (i % 10), 0, 3.f * (i / 10)};
            GameObject* trig = world.CreateGameObject("trigger");
            auto* s = trig->AddComponent<SphereCollider>();
            s->isTrigger = true;
            s->radius = 0.5f;
            counters.push_back(trig->AddComponent<ContactCounter>());
            GameObject* kin = world.CreateGameObject("kinematic");
            kin->AddComponent<BoxCollider>()->size = Vec3(0.6f);
            kin->AddComponent<Rigidbody>()->isKinematic = true;
            GameObject* fixed = world.CreateGameObject("static");
            fixed->AddComponent<BoxCollider>()->size = Vec3(0.6f);
            float p = 0.37f * i;
            // The offsets 0, 2.1 and 4.2 are about a third of a turn apart, and the kinematic box
            // circles the other way. The 0.37 * i puts the cells out of step with one another,
            // which spreads the enters and exits over the steps.
            movers.push_back({&trig->transform(), cell, 0.7f, p, 1.f});
            movers.push_back({&kin->transform(), cell, 0.7f, p + 2.1f, -1.3f});
            movers.push_back({&fixed->transform(), cell, 0.4f, p + 4.2f, 0.6f});
        }
        // The objects take their first places before the first step, so the contacts they start
        // with are reported here and not in a timed loop.
        Move();
        world.Step(world.time().fixedDeltaTime);
    }

    void Move() {
        // The count goes up before use, so the first move is at 0.15; at speed 1 a circle takes
        // about 42 steps (6.28 / 0.15). The height swings by at most 0.14, less than the boxes'
        // half height of 0.3.
        float a = 0.15f * ++step;
        for (Mover& m : movers)
            m.t->SetPosition(m.centre + m.radius * Vec3(std::cos(a * m.speed + m.phase), 0.2f * std::sin(a),
                                                        std::sin(a * m.speed + m.phase)));
    }

    int Calls() const {
        int n = 0;
        for (auto* c : counters)
            n += c->enters + c->exits;
        return n;
    }
};

// The same scene in Bullet alone, set up as the engine sets up its simulation: the same
// moves, one step each, and trigger enters and exits worked out from the manifolds.
struct RawArena {
    // A callback set on the pair cache replaces Bullet's own group and mask test. A kinematic and
    // a static box are dropped as a pair before the narrow phase, as neither carries user index 1.
    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
            auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
            return oa->getUserIndex() == 1 || ob->getUserIndex() == 1; // a trigger on either side
        }
    };
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    btSphereShape sphere{0.5f};
    // Bullet takes half extents, so 0.3 here matches the size of 0.6 in Arena. This one shape
    // serves all 200 boxes.
    btBoxShape box{btVector3(0.3f, 0.3f, 0.3f)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    struct Mover {
        btCollisionObject* o;
        btVector3 centre;
        float radius, phase, speed;
        bool statics;
    };
    std::vector<Mover> movers;
    std::vector<std::pair<const void*, const void*>> touching, now;
    int step = 0, calls = 0;

    RawArena() {
        // The same algorithm is registered for both orders of the pair; the swapped flag tells it
        // that the box comes first, without which it would read the box as the sphere.
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        broadphase.m_deferedcollide = true;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // From here on a step refreshes the bounds of active objects only. The sleeping static
        // boxes are left out, so Step has to refresh theirs itself.
        world.setForceUpdateAllAabbs(false);
        for (int i = 0; i < 100; ++i) {
            btVector3 cell(3.f * float(i % 10), 0, 3.f * float(i / 10));
            auto trig = std::make_unique<btCollisionObject>();
            trig->setCollisionShape(&sphere);
            trig->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
            trig->setUserIndex(1);
            world.addCollisionObject(trig.get());
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &box);
            auto kin = std::make_unique<btRigidBody>(info);
            kin->setCollisionFlags(kin->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Kept awake for good: a sleeping body would miss the refresh of its bounds, and its
            // moves would go unseen.
            kin->forceActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(kin.get());
            auto fixed = std::make_unique<btCollisionObject>();
            fixed->setCollisionShape(&box);
            fixed->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            // Asleep from the start. Its contacts are still found, since Bullet skips a pair for
            // sleep only when both sides are inactive, and the trigger stays active.
            fixed->forceActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(fixed.get());
            float p = 0.37f * float(i);
            movers.push_back({trig.get(), cell, 0.7f, p, 1.f, false});
            movers.push_back({kin.get(), cell, 0.7f, p + 2.1f, -1.3f, false});
            movers.push_back({fixed.get(), cell, 0.4f, p + 4.2f, 0.6f, true});
            objects.push_back(std::move(trig));
            objects.push_back(std::move(fixed));
            bodies.push_back(std::move(kin));
        }
        Step();
    }

    void Step() {
        float a = 0.15f * float(++step);
        for (Mover& m : movers) {
            btVector3 p = m.centre + m.radius * btVector3(std::cos(a * m.speed + m.phase), 0.2f * std::sin(a),
                                                          std::sin(a * m.speed + m.phase));
            btTransform x(btQuaternion::getIdentity(), p);
            m.o->setWorldTransform(x);
            if (m.statics)
                world.updateSingleAabb(m.o); // asleep: Bullet leaves its bounds alone
            else
                m.o->setInterpolationWorldTransform(x);
        }
        // With 0 as the limit of substeps Bullet takes the whole 1/50 s as one step and carries no
        // remainder over, so each call is exactly one step.
        world.stepSimulation(1.f / 50, 0);
        now.clear();
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            const btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(i);
            // A manifold can outlast the touch and hold points that are still apart. A negative
            // distance means the shapes overlap, and one such point is enough for the pair.
            for (int k = 0; k < mf->getNumContacts(); ++k)
                if (mf->getContactPoint(k).getDistance() < 0) {
                    // Ordering the two addresses gives a pair the same key whichever body Bullet
                    // lists first; otherwise a swap would look like an exit and an enter.
                    now.emplace_back(std::min<const void*>(mf->getBody0(), mf->getBody1()),
                                     std::max<const void*>(mf->getBody0(), mf->getBody1()));
                    break;
                }
        }
        // Both unique and the symmetric difference below need sorted input.
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());
        std::vector<std::pair<const void*, const void*>> changed;
        // Keeps the pairs found in just one of the two lists: going from {A, B} to {B, C} gives A,
        // which has ended, and C, which has begun, so 2 calls.
        std::set_symmetric_difference(now.begin(), now.end(), touching.begin(), touching.end(),
                                      std::back_inserter(changed));
        calls += static_cast<int>(changed.size()); // one enter or exit each, as the counters hear them
        touching.swap(now);
    }
};

void BM_PhysicsStep300MovingColliders(benchmark::State& state) {
    Arena arena;
    // The count already holds the contacts of the constructor's step; only the rise from here on
    // belongs to the timed steps.
    int before = arena.Calls();
    for (auto _ : state) {
        arena.Move();
        arena.world.Step(arena.world.time().fixedDeltaTime); // exactly one physics step
    }
    state.counters["colliders"] = 300;
    state.counters["trigger_calls_per_step"] =
        benchmark::Counter(double(arena.Calls() - before) / double(state.iterations()));
}
BENCHMARK(BM_PhysicsStep300MovingColliders)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep300MovingColliders(benchmark::State& state) {
    RawArena arena;
    int before = arena.calls;
    for (auto _ : state)
        arena.Step();
    state.counters["trigger_calls_per_step"] =
        benchmark::Counter(double(arena.calls - before) / double(state.iterations()));
}
BENCHMARK(BM_RawBulletStep300MovingColliders)->Unit(benchmark::kMicrosecond);

// Both scenes in turns of 200 steps, so that the machine's load falls on both alike; the
// counter is the engine's time over Bullet's (budget: 1.15).
void BM_PhysicsStepOverRawBullet(benchmark::State& state) {
    Arena ours;
    RawArena raw;
    using Clock = std::chrono::steady_clock;
    double oursTime = 0, rawTime = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // The clock covers moving as well as stepping on both sides, since RawArena moves its
        // objects inside Step.
        for (int i = 0; i < 200; ++i) {
            ours.Move();
            ours.world.Step(ours.world.time().fixedDeltaTime);
        }
        auto t1 = Clock::now();
        for (int i = 0; i < 200; ++i)
            raw.Step();
        auto t2 = Clock::now();
        oursTime += std::chrono::duration<double>(t1 - t0).count();
        rawTime += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = oursTime / rawTime;
}
BENCHMARK(BM_PhysicsStepOverRawBullet)->Unit(benchmark::kMillisecond);

void BM_RaycastAcross300Colliders(benchmark::State& state) {
    Arena arena;
    int i = 0;
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        // The rays start at z = -5 and run along +z, with x going from 0 to 29.7 by 0.3 and then
        // round again, so they sweep the cell centres from 0 to 27. The arena is not moved
        // meanwhile, so each round of 100 meets the same colliders.
        float x = 0.3f * float(i++ % 100);
        hits += Physics::Raycast({x, 0, -5}, {0, 0, 1}, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = benchmark::Counter(double(hits) / double(state.iterations()));
}
BENCHMARK(BM_RaycastAcross300Colliders)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
