// One physics step over 300 moving colliders (100 triggers, 100 kinematic bodies, 100
// transform-driven static colliders) with their trigger contacts; and ray casts among them.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace sawfly;

namespace {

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
            movers.push_back({&trig->transform(), cell, 0.7f, p, 1.f});
            movers.push_back({&kin->transform(), cell, 0.7f, p + 2.1f, -1.3f});
            movers.push_back({&fixed->transform(), cell, 0.4f, p + 4.2f, 0.6f});
        }
        Move();
        world.Step(world.time().fixedDeltaTime);
    }

    void Move() {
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

void BM_PhysicsStep300MovingColliders(benchmark::State& state) {
    Arena arena;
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

void BM_RaycastAcross300Colliders(benchmark::State& state) {
    Arena arena;
    int i = 0;
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        float x = 0.3f * float(i++ % 100);
        hits += Physics::Raycast({x, 0, -5}, {0, 0, 1}, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = benchmark::Counter(double(hits) / double(state.iterations()));
}
BENCHMARK(BM_RaycastAcross300Colliders)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
