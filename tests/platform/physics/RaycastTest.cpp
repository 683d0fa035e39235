#include "PhysicsFixture.h"

using namespace sawfly;
using namespace sawfly::testing;

namespace {

// Along +Z from the origin: a box (front face at 4.5), a trigger (6.5), a sphere on layer 3
// (9) and the capsule child of a body (13).
struct Raycasts : PhysicsTest {
    BoxCollider* box = MakeWith<BoxCollider>("box", {0, 0, 5});
    BoxCollider* trigger = MakeWith<BoxCollider>("trigger", {0, 0, 7});
    SphereCollider* sphere = MakeWith<SphereCollider>("sphere", {0, 0, 10});
    GameObject* body = Make("body", {0, 0, 15});
    CapsuleCollider* capsule = MakeWith<CapsuleCollider>("capsule", {0, 0, 15}, &body->transform());

    Raycasts() {
        trigger->isTrigger = true;
        sphere->radius = 1;
        sphere->gameObject().layer = 3;
        capsule->direction = 2;
        capsule->radius = 0.5f;
        capsule->height = 4; // front at 13
        auto* rb = body->AddComponent<Rigidbody>();
        rb->useGravity = false;
    }
    static std::vector<const Collider*> Colliders(const std::vector<RaycastHit>& hits) {
        std::vector<const Collider*> out;
        for (auto& h : hits)
            out.push_back(h.collider);
        return out;
    }
};

} // namespace

TEST_F(Raycasts, FirstHitCarriesColliderPointNormalAndDistance) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.3f, 0.2f, 0}, {0, 0, 2}, hit)); // any length of direction
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.gameObject, &box->gameObject());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 0.3f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);

    // Off the sphere's axis the normal tilts: from (0, 0.5, 0), 1 unit sphere at z = 10.
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, Physics::Infinity, 1u << 3));
    EXPECT_EQ(hit.collider, sphere);
    float z = 10 - std::sqrt(0.75f);
    EXPECT_NEAR(hit.distance, z, 2e-3f);
    EXPECT_NEAR(hit.normal.y, 0.5f, 2e-3f);
    EXPECT_NEAR(hit.normal.z, -std::sqrt(0.75f), 2e-3f);

    // A collider on a body reports the body; a moved transform counts before any step.
    box->transform().SetPosition({0, 0, -5});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, ~(1u << 3)));
    EXPECT_EQ(hit.collider, capsule);
    EXPECT_EQ(hit.gameObject, &capsule->gameObject());
    EXPECT_EQ(hit.rigidbody, body->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 13.f, 1e-3f);
}

TEST_F(Raycasts, AllHitsComeNearestFirstWithinLengthAndMask) {
    Vec3 o{0, 0, 0}, fwd{0, 0, 1};
    EXPECT_EQ(Colliders(Physics::RaycastAll(o, fwd)), (std::vector<const Collider*>{box, sphere, capsule}));
    EXPECT_EQ(Colliders(Physics::RaycastAll(o, fwd, Physics::Infinity, Physics::AllLayers, true)),
              (std::vector<const Collider*>{box, trigger, sphere, capsule}));
    EXPECT_EQ(Colliders(Physics::RaycastAll(o, fwd, 9.5f)), (std::vector<const Collider*>{box, sphere}));
    EXPECT_EQ(Colliders(Physics::RaycastAll(o, fwd, Physics::Infinity, 1u << 3)),
              (std::vector<const Collider*>{sphere}));
    auto hits = Physics::RaycastAll(Ray(o, fwd));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[1].distance, 9.f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 13.f, 1e-3f);

    // Length: short of the box there is nothing; the first hit honours the mask.
    EXPECT_FALSE(Physics::Raycast(o, fwd, 4.4f));
    EXPECT_TRUE(Physics::Raycast(o, fwd, 4.6f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit, Physics::Infinity, 1u << 3));
    EXPECT_EQ(hit.collider, sphere);
    EXPECT_FALSE(Physics::Raycast(o, fwd, hit, Physics::Infinity, 1u << 7));
    // Backwards, and from inside the box, nothing is hit.
    EXPECT_FALSE(Physics::Raycast(o, -fwd));
    EXPECT_EQ(Colliders(Physics::RaycastAll({0, 0, 5}, fwd, 4.5f)), (std::vector<const Collider*>{sphere}));
    // Switched off, a collider is not hit.
    box->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit));
    EXPECT_EQ(hit.collider, sphere);
}

TEST_F(Raycasts, EveryShapeTakesItsSizeCentreAndScale) {
    // Each shape put at z = 20, 2 units deep along Z unless said; the ray meets its front.
    struct Case {
        const char* name;
        std::function<Collider*(GameObject*)> add;
        float front;
        Vec3 extents;
    } cases[] = {
        {"box",
         [](GameObject* g) {
             auto* c = g->AddComponent<BoxCollider>();
             c->size = Vec3(2);
             return c;
         },
         19, Vec3(1)},
        {"scaled box",
         [](GameObject* g) {
             g->transform().SetLocalScale({2, 2, 4});
             return g->AddComponent<BoxCollider>();
         },
         18,
         {1, 1, 2}},
        {"box off centre",
         [](GameObject* g) {
             auto* c = g->AddComponent<BoxCollider>();
             c->center = {0, 0, 1};
             return c;
         },
         20.5f, Vec3(0.5f)},
        {"sphere",
         [](GameObject* g) {
             auto* c = g->AddComponent<SphereCollider>();
             c->radius = 1;
             return c;
         },
         19, Vec3(1)},
        {"capsule along Z",
         [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             c->direction = 2;
             c->height = 3;
             return c;
         },
         18.5f,
         {0.5f, 0.5f, 1.5f}},
        {"capsule along Y, rotated to Z",
         [](GameObject* g) {
             g->transform().SetEulerAngles({90, 0, 0});
             auto* c = g->AddComponent<CapsuleCollider>();
             c->height = 3;
             return c;
         },
         18.5f,
         {0.5f, 0.5f, 1.5f}},
        {"convex hull of a cube's corners",
         [](GameObject* g) {
             auto* c = g->AddComponent<MeshCollider>();
             for (int i = 0; i < 8; ++i)
                 c->points.push_back({i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1});
             return c;
         },
         19, Vec3(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        GameObject* go = Make(c.name, {0, 0, 20});
        Collider* col = c.add(go);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.collider, col);
        EXPECT_NEAR(hit.distance, c.front, 0.015f); // hulls keep a thin margin
        Bounds b = col->bounds();
        EXPECT_NEAR(glm::length(b.extents - c.extents), 0.f, 0.04f); // hull bounds count the margin twice
        EXPECT_NEAR(b.center.z, c.front + c.extents.z, 0.02f);
    }
}

// A query after a query sees every change made in between: moves of the collider, of an
// ancestor and of its body, each setting the shape is made from, and a mesh edited in place.
TEST_F(PhysicsTest, AQueryAfterAQuerySeesWhatChangedBetween) {
    // Along +Z: a box (front at 4.5), a sphere on layer 3 (9), a capsule on a body (13).
    struct Line {
        BoxCollider* box;
        SphereCollider* sphere;
        GameObject* body;
    };
    const std::uint32_t mask = ~(1u << 7);
    auto ray = [&](RaycastHit& hit) {
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, mask);
    };
    auto synced = [&] {
        RaycastHit hit;
        EXPECT_TRUE(ray(hit));
    };
    struct Case {
        const char* name;
        std::function<void(PhysicsTest&, Line&)> change;
        const char* hitName;
        float distance;
    } cases[] = {
        {"box moved",
         [](PhysicsTest&, Line& l) {
             l.box->transform().SetPosition({0, 0, 3});
         },
         "box", 2.5f},
        {"box's parent moved",
         [&](PhysicsTest& t, Line& l) {
             GameObject* holder = t.Make("holder", {0, 0, 0});
             l.box->transform().SetParent(&holder->transform());
             synced();
             holder->transform().SetPosition({0, 0, -2});
         },
         "box", 2.5f},
        {"body moved, its capsule along",
         [&](PhysicsTest&, Line& l) {
             l.box->SetEnabled(false);
             synced();
             l.body->transform().SetPosition({0, 0, 9});
         },
         "capsule", 7},
        {"box made a trigger", [](PhysicsTest&, Line& l) { l.box->isTrigger = true; }, "sphere", 9},
        {"box's centre moved", [](PhysicsTest&, Line& l) { l.box->center = Vec3(0, 0, -2); }, "box", 2.5f},
        {"box grown", [](PhysicsTest&, Line& l) { l.box->size = Vec3(3); }, "box", 3.5f},
        {"box on a layer the ray skips", [](PhysicsTest&, Line& l) { l.box->gameObject().layer = 7; },
         "sphere", 9},
        {"sphere grown",
         [&](PhysicsTest&, Line& l) {
             l.box->SetEnabled(false);
             synced();
             l.sphere->radius = 2;
         },
         "sphere", 8},
        {"hull's mesh edited",
         [&](PhysicsTest& t, Line&) {
             auto* hull = t.MakeWith<MeshCollider>("hull", {0, 0, 2});
             hull->sharedMesh = std::make_shared<Mesh>();
             for (int i = 0; i < 8; ++i)
                 hull->sharedMesh->positions.push_back(
                     {i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f});
             RaycastHit first;
             ASSERT_TRUE(ray(first));
             EXPECT_NEAR(first.distance, 1, 0.015f);
             for (Vec3& p : hull->sharedMesh->positions)
                 p *= 0.5f;
             ++hull->sharedMesh->version;
         },
         "hull", 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        Line l{MakeWith<BoxCollider>("box", {0, 0, 5}), MakeWith<SphereCollider>("sphere", {0, 0, 10}),
               Make("body", {0, 0, 15})};
        l.sphere->radius = 1;
        l.sphere->gameObject().layer = 3;
        auto* capsule = MakeWith<CapsuleCollider>("capsule", {0, 0, 15}, &l.body->transform());
        capsule->direction = 2;
        capsule->height = 4;
        l.body->AddComponent<Rigidbody>()->useGravity = false;
        RaycastHit hit;
        ASSERT_TRUE(ray(hit));
        EXPECT_EQ(hit.collider, l.box);
        c.change(*this, l);
        ASSERT_TRUE(ray(hit));
        EXPECT_EQ(hit.gameObject->name, c.hitName);
        EXPECT_NEAR(hit.distance, c.distance, 0.015f);
    }
}

// Without any sync for a long while (a world that does not step), many moves still end with
// the collider where it was put last.
TEST_F(Raycasts, ManyMovesBetweenQueriesEndWhereTheLastOnePut) {
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    for (int i = 0; i < 1000; ++i) {
        box->transform().SetPosition({0, 0, 100.f + float(i)});
        (void)box->transform().position(); // read: the next move is heard again
    }
    box->transform().SetPosition({0, 0, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}
