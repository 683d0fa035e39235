/*
 * Gives physics tests a world of their own and a way to record trigger calls. Objects made through
 * the fixture live in its current world, which a test advances by fixed time steps. A TriggerLog
 * on an object writes down the enters and exits it receives, in order, for the test to count
 * afterwards.
 */
#pragma once
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace sawfly::testing {

// Records the trigger calls its object receives.
class TriggerLog : public Component {
    SAWFLY_COMPONENT(TriggerLog)
  public:
    struct Call {
        bool enter;
        const Collider* other;
    };
    std::vector<Call> calls;
    std::vector<Call>* out = &calls; // elsewhere, to read the calls of a destroyed object
    void OnTriggerEnter(Collider& other) override { out->push_back({true, &other}); }
    void OnTriggerExit(Collider& other) override { out->push_back({false, &other}); }

    // Counts in this object's own list, so a log whose out points elsewhere gives 0 here; use
    // Count on that other list.
    int Enters(const Collider* other = nullptr) const { return Count(calls, true, other); }
    int Exits(const Collider* other = nullptr) const { return Count(calls, false, other); }
    // A null other counts the calls from whichever collider.
    static int Count(const std::vector<Call>& calls, bool enter, const Collider* other) {
        return int(std::count_if(calls.begin(), calls.end(), [&](const Call& c) {
            return c.enter == enter && (!other || c.other == other);
        }));
    }
};

struct PhysicsTest : ::testing::Test {
    std::unique_ptr<World> scene = std::make_unique<World>();
    World& world() { return *scene; }
    // Starts over in an empty world.
    void NewWorld() {
        // The old world goes before the new one is built; pointers to its objects and components
        // are invalid from here on.
        scene.reset();
        scene = std::make_unique<World>();
    }

    // The position is in world space even under a parent: a child made at its parent's position
    // sits exactly on it.
    GameObject* Make(const std::string& name, const Vec3& position, Transform* parent = nullptr) {
        GameObject* go = world().CreateGameObject(name, parent);
        go->transform().SetPosition(position);
        return go;
    }
    template <class C>
    C* MakeWith(const std::string& name, const Vec3& position, Transform* parent = nullptr) {
        return Make(name, position, parent)->AddComponent<C>();
    }
    // One frame of exactly one physics step.
    void StepPhysics(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            world().Step(world().time().fixedDeltaTime);
    }
};

} // namespace sawfly::testing
