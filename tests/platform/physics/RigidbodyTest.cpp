#include "PhysicsFixture.h"

#include <cmath>

using namespace sawfly;
using namespace sawfly::testing;

namespace {
struct Bodies : PhysicsTest {};
} // namespace

TEST_F(Bodies, DynamicBodyFallsUnderGravityAndComesToRestOnAStaticBox) {
    auto* floor = MakeWith<BoxCollider>("floor", {0, 0, 0});
    floor->size = {10, 1, 10}; // top at y = 0.5
    GameObject* ball = Make("ball", {0, 5, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* rb = ball->AddComponent<Rigidbody>();

    StepPhysics(25); // half a second of free fall, written back to the transform
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f, 1e-3f);
    // Semi-implicit Euler: y = y0 - g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(ball->transform().position().y, 5.f - 9.81f * 0.0004f * 25 * 26 / 2, 1e-3f);
    EXPECT_FLOAT_EQ(ball->transform().position().x, 0.f);

    StepPhysics(150);
    EXPECT_NEAR(ball->transform().position().y, 1.f, 0.02f);
    EXPECT_NEAR(glm::length(rb->velocity()), 0.f, 0.05f);

    // On a layer the floor ignores, it falls through.
    Physics::IgnoreLayerCollision(0, 5);
    ball->layer = 5;
    StepPhysics(25);
    EXPECT_LT(ball->transform().position().y, 0.f);
}

TEST_F(Bodies, EachForceModeChangesTheVelocityByItsOwnRule) {
    const float dt = world().time().fixedDeltaTime;
    const Vec3 push{4, 0, 0};
    const float mass = 2;
    struct Case {
        ForceMode mode;
        float deltaV;
    } cases[] = {
        {ForceMode::Force, 4 / mass * dt},
        {ForceMode::Acceleration, 4 * dt},
        {ForceMode::Impulse, 4 / mass},
        {ForceMode::VelocityChange, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        NewWorld();
        GameObject* go = Make("body", {0, 0, 0});
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        rb->useGravity = false;
        rb->SetVelocity({0, 0, 1});
        rb->AddForce(push, c.mode);
        StepPhysics();
        EXPECT_NEAR(rb->velocity().x, c.deltaV, 1e-4f);
        EXPECT_NEAR(rb->velocity().z, 1.f, 1e-4f);
        EXPECT_NEAR(go->transform().position().x, c.deltaV * dt, 1e-5f);
        StepPhysics(); // a force lasts one step
        EXPECT_NEAR(rb->velocity().x, c.deltaV, 1e-4f);
    }
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    GameObject* paddle = Make("paddle", {-2, 0, 0});
    paddle->AddComponent<BoxCollider>()->size = {1, 2, 2};
    auto* kin = paddle->AddComponent<Rigidbody>();
    kin->isKinematic = true;
    GameObject* crate = Make("crate", {0.5f, 0, 0});
    crate->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    auto* dyn = crate->AddComponent<Rigidbody>();
    dyn->useGravity = false;

    for (int i = 1; i <= 20; ++i) {
        kin->MovePosition({-2 + 0.1f * i, 0, 0}); // 5 m/s
        StepPhysics();
    }
    EXPECT_NEAR(paddle->transform().position().x, 0.f, 1e-5f); // not moved by the simulation
    EXPECT_GT(crate->transform().position().x, 0.5f + 0.25f);  // pushed ahead of the paddle
    EXPECT_GT(dyn->velocity().x, 1.f);

    // Teleporting a dynamic body keeps its velocity; freezing an axis stops motion along it.
    crate->transform().SetPosition({10, 0, 0});
    dyn->SetVelocity({1, 1, 0});
    dyn->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    StepPhysics();
    EXPECT_NEAR(crate->transform().position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(crate->transform().position().y, 0.f, 1e-6f);
}

TEST_F(Bodies, CollidersOfChildrenFormOneBodyUntilTheBodyGoes) {
    GameObject* body = Make("body", {0, 3, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    auto* left = MakeWith<BoxCollider>("left", {-1, 3, 0}, &body->transform());
    auto* right = MakeWith<SphereCollider>("right", {1, 3, 0}, &body->transform());
    auto* sensor = MakeWith<SphereCollider>("sensor", {0, 3, 0}, &body->transform());
    sensor->isTrigger = true;
    EXPECT_EQ(left->attachedRigidbody(), rb);
    EXPECT_EQ(right->attachedRigidbody(), rb);
    EXPECT_EQ(sensor->attachedRigidbody(), rb);

    StepPhysics(10); // falls as one: the children keep their offsets
    EXPECT_LT(body->transform().position().y, 3.f);
    EXPECT_NEAR(left->bounds().center.x, -1.f, 1e-4f);
    EXPECT_NEAR(left->bounds().center.y, right->bounds().center.y, 1e-4f);

    // Moved out from under the body, a collider is static from the next step on.
    right->transform().SetParent(nullptr);
    StepPhysics();
    EXPECT_EQ(right->attachedRigidbody(), nullptr);
    EXPECT_EQ(left->attachedRigidbody(), rb);
    float rightY = right->transform().position().y;
    StepPhysics(5);
    EXPECT_FLOAT_EQ(right->transform().position().y, rightY);
    EXPECT_LT(left->transform().position().y, rightY);
    right->transform().SetParent(&body->transform());
    StepPhysics();
    EXPECT_EQ(right->attachedRigidbody(), rb);

    rb->SetEnabled(false); // the colliders stay where they are, static
    EXPECT_EQ(left->attachedRigidbody(), nullptr);
    float y = body->transform().position().y;
    StepPhysics(10);
    EXPECT_FLOAT_EQ(body->transform().position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-1, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, left);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(Bodies, RestingBodyFallsAsleepAndWakesWhenSomethingTouchesItOrItsFloorMoves) {
    auto* floor = MakeWith<BoxCollider>("floor", {0, 0, 0});
    floor->size = {10, 1, 10};
    GameObject* piece = Make("piece", {0, 1.5f, 0});
    // A rounded piece that rocks a little before it settles, as a cut half does.
    auto* hull = piece->AddComponent<MeshCollider>();
    hull->convex = true;
    for (int i = 0; i < 8; ++i) {
        float a = 6.2831853f * float(i) / 8;
        hull->points.push_back({0.4f * std::cos(a), 0, 0.4f * std::sin(a)});
        hull->points.push_back({0.25f * std::cos(a), 0.25f, 0.25f * std::sin(a)});
    }
    auto* rb = piece->AddComponent<Rigidbody>();
    rb->AddTorque({0.3f, 0, 0.2f}, ForceMode::VelocityChange);
    StepPhysics(200); // four seconds
    ASSERT_TRUE(rb->IsSleeping());
    const Vec3 rest = piece->transform().position();

    // A trigger still sees a sleeping body.
    GameObject* sensor = Make("sensor", {5, 0.8f, 0});
    sensor->AddComponent<BoxCollider>()->isTrigger = true;
    auto* log = sensor->AddComponent<TriggerLog>();
    StepPhysics();
    sensor->transform().SetPosition(rest);
    StepPhysics();
    EXPECT_EQ(log->Enters(hull), 1);
    EXPECT_TRUE(rb->IsSleeping());

    // Something falling on it wakes it.
    GameObject* ball = Make("ball", rest + Vec3(0.1f, 1.5f, 0));
    ball->AddComponent<SphereCollider>()->radius = 0.2f;
    ball->AddComponent<Rigidbody>()->mass = 5;
    for (int i = 0; i < 50 && rb->IsSleeping(); ++i)
        StepPhysics();
    EXPECT_FALSE(rb->IsSleeping());
    ball->SetActive(false);
    sensor->SetActive(false);
    StepPhysics(250);
    ASSERT_TRUE(rb->IsSleeping());

    // Its floor moving away leaves it falling, not hanging in the air.
    const float y = piece->transform().position().y;
    floor->transform().SetPosition({0, -20, 0});
    StepPhysics(10);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(piece->transform().position().y, y - 0.1f);
}
