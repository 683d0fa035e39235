/*
 * Checks that a trigger contact gives one enter and one exit to each object concerned, however the
 * contact begins or ends. The tests place overlapping colliders or move one through another, step
 * the world, and then read the calls recorded by TriggerLog components. They cover movement, a
 * side that is disabled or destroyed, a collider switched off inside its own enter call, and
 * changes of layer. Where a collider belongs to a body on a parent object, both the child and the
 * body's object are expected to hear the contact.
 */
#include "PhysicsFixture.h"

using namespace sawfly;
using namespace sawfly::testing;

namespace {

// Both kinds touch others with a trigger sphere; they differ in whether the sphere's own object or
// a kinematic parent is moved.
enum class Mover { Trigger, TriggerOnKinematicBody };
enum class Standing { Trigger, StaticCollider, DynamicBody, KinematicBody, ChildOfBody };

const char* Name(Mover m) {
    return m == Mover::Trigger ? "trigger" : "trigger on a kinematic body";
}
const char* Name(Standing s) {
    switch (s) {
    case Standing::Trigger:
        return "trigger";
    case Standing::StaticCollider:
        return "static collider";
    case Standing::DynamicBody:
        return "dynamic body";
    case Standing::KinematicBody:
        return "kinematic body";
    case Standing::ChildOfBody:
        return "child collider of a body";
    }
    return "?";
}

// One side of a contact. The pointers belong to the current world, so a Party must be made after
// NewWorld and is of no use after the next one.
struct Party {
    Collider* collider = nullptr;
    GameObject* moved = nullptr;   // what the test moves
    std::vector<TriggerLog*> logs; // every object that must hear the contact
};

struct TriggerCalls : PhysicsTest {
    Party MakeMover(Mover kind) {
        Party p;
        if (kind == Mover::Trigger) {
            auto* s = MakeWith<SphereCollider>("mover", {-3, 0, 0});
            s->isTrigger = true;
            p.collider = s;
            p.moved = &s->gameObject();
            p.logs = {s->gameObject().AddComponent<TriggerLog>()};
        } else {
            // The sphere sits on a child and only the parent is moved, so the collider has to
            // follow its body. Both objects carry a log, since the body must hear what its child
            // touches.
            GameObject* body = Make("mover body", {-3, 0, 0});
            body->AddComponent<Rigidbody>()->isKinematic = true;
            auto* s = MakeWith<SphereCollider>("mover trigger", {-3, 0, 0}, &body->transform());
            s->isTrigger = true;
            p.collider = s;
            p.moved = body;
            p.logs = {s->gameObject().AddComponent<TriggerLog>(), body->AddComponent<TriggerLog>()};
        }
        return p;
    }

    Party MakeStanding(Standing kind) {
        Party p;
        GameObject* go = Make("standing", {0, 0, 0});
        // The object with the body has no collider of its own here; the box is on the child, and a
        // log goes on each of the two.
        if (kind == Standing::ChildOfBody) {
            auto* rb = go->AddComponent<Rigidbody>();
            rb->useGravity = false;
            GameObject* child = Make("standing child", {0, 0, 0}, &go->transform());
            p.collider = child->AddComponent<BoxCollider>();
            p.logs = {child->AddComponent<TriggerLog>(), go->AddComponent<TriggerLog>()};
            return p;
        }
        // In the remaining kinds box, body and log share one object, so a single log is enough.
        // The box is solid except in the Trigger kind, where two triggers must report each other.
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = kind == Standing::Trigger;
        // Without gravity the body stays at the origin during the 25 steps; falling would take it
        // out of the mover's path.
        if (kind == Standing::DynamicBody)
            go->AddComponent<Rigidbody>()->useGravity = false;
        if (kind == Standing::KinematicBody)
            go->AddComponent<Rigidbody>()->isKinematic = true;
        p.collider = box;
        p.logs = {go->AddComponent<TriggerLog>()};
        return p;
    }
};

} // namespace

// The mover passes through the standing collider along X, a quarter unit per step.
TEST_F(TriggerCalls, PassingThroughEntersOnceAndExitsOnceOnBothSides) {
    for (Mover m : {Mover::Trigger, Mover::TriggerOnKinematicBody})
        for (Standing s : {Standing::Trigger, Standing::StaticCollider, Standing::DynamicBody,
                           Standing::KinematicBody, Standing::ChildOfBody}) {
            SCOPED_TRACE(std::string(Name(m)) + " through " + Name(s));
            NewWorld();
            Party mover = MakeMover(m);
            Party standing = MakeStanding(s);
            // 0.25 is exact in binary, so x takes 25 exact values from -3 to 3 and the comparison
            // with 0 below holds on the 13th step. A step such as 0.1 would round and could miss
            // it.
            for (float x = -3; x <= 3.001f; x += 0.25f) {
                mover.moved->transform().SetPosition({x, 0, 0});
                StepPhysics();
                // The centres coincide here, and at x = -0.25 the mover's centre was already
                // inside the box. A count of 1 therefore shows that lasting contact does not
                // repeat the enter.
                if (x == 0) {
                    for (TriggerLog* log : mover.logs) {
                        EXPECT_EQ(log->Enters(standing.collider), 1) << log->gameObject().name;
                        EXPECT_EQ(log->Exits(), 0) << log->gameObject().name;
                    }
                    for (TriggerLog* log : standing.logs)
                        EXPECT_EQ(log->Enters(mover.collider), 1);
                }
            }
            for (TriggerLog* log : mover.logs) {
                EXPECT_EQ(log->Enters(standing.collider), 1) << log->gameObject().name;
                EXPECT_EQ(log->Exits(standing.collider), 1) << log->gameObject().name;
                // Two calls in all rules out calls about some other collider, which the filtered
                // counts above would not show.
                EXPECT_EQ(log->calls.size(), 2u) << log->gameObject().name;
            }
            for (TriggerLog* log : standing.logs) {
                EXPECT_EQ(log->Enters(mover.collider), 1) << log->gameObject().name;
                EXPECT_EQ(log->Exits(mover.collider), 1) << log->gameObject().name;
                EXPECT_EQ(log->calls.size(), 2u) << log->gameObject().name;
            }
            EXPECT_EQ(PhysicsWorld::For(world()).contacts().size(), 0u);
        }
}

namespace {

// The ways one side of a live contact can go away. They differ in when the exit is due and in
// whether the ending object still hears it.
enum class Ending { Disable, Deactivate, DestroyAtEndOfFrame, DestroyImmediate };
const char* Name(Ending e) {
    switch (e) {
    case Ending::Disable:
        return "collider disabled";
    case Ending::Deactivate:
        return "object deactivated";
    case Ending::DestroyAtEndOfFrame:
        return "object destroyed at the end of the frame";
    case Ending::DestroyImmediate:
        return "object destroyed at once";
    }
    return "?";
}

} // namespace

// A trigger T overlaps the child collider C of a body B; one side goes away while touching.
TEST_F(TriggerCalls, ASideThatGoesAwayEndsTheContactWithOneExitForTheSurvivor) {
    for (Ending how :
         {Ending::Disable, Ending::Deactivate, Ending::DestroyAtEndOfFrame, Ending::DestroyImmediate})
        for (bool triggerEnds : {true, false}) {
            SCOPED_TRACE(std::string(triggerEnds ? "trigger: " : "child of the body: ") + Name(how));
            NewWorld();
            // The logs write to these lists because a destroyed object takes its own calls list
            // with it.
            std::vector<TriggerLog::Call> tCalls, cCalls, bCalls;
            auto* t = MakeWith<SphereCollider>("T", {0.5f, 0, 0});
            t->isTrigger = true;
            t->gameObject().AddComponent<TriggerLog>()->out = &tCalls;
            GameObject* b = Make("B", {0, 0, 0});
            b->AddComponent<Rigidbody>()->useGravity = false;
            b->AddComponent<TriggerLog>()->out = &bCalls;
            auto* c = MakeWith<BoxCollider>("C", {0, 0, 0}, &b->transform());
            c->gameObject().AddComponent<TriggerLog>()->out = &cCalls;

            // T's centre lies on the face of the unit box C, so the first step makes the contact,
            // and each of the three logs gets one enter.
            StepPhysics();
            ASSERT_EQ(TriggerLog::Count(tCalls, true, c), 1);
            ASSERT_EQ(TriggerLog::Count(cCalls, true, t), 1);
            ASSERT_EQ(TriggerLog::Count(bCalls, true, t), 1);

            // The two pointer types are unrelated to each other, so one must be cast to the base
            // for the conditional to compile; the other then converts by itself.
            Collider* ending = triggerEnds ? static_cast<Collider*>(t) : c;
            switch (how) {
            case Ending::Disable:
                ending->SetEnabled(false);
                break;
            case Ending::Deactivate:
                ending->gameObject().SetActive(false);
                break;
            case Ending::DestroyAtEndOfFrame:
                // This ending needs a step before its exit is checked; the other three are checked
                // with no step in between.
                world().Destroy(&ending->gameObject());
                StepPhysics(); // the object still takes part in this frame's step
                break;
            case Ending::DestroyImmediate:
                world().DestroyImmediate(&ending->gameObject());
                break;
            }
            // Delivered right then; later steps add nothing.
            for (int pass = 0; pass < 2; ++pass) {
                int endingSideExits = how == Ending::Disable ? 1 : 0; // only an active object hears it
                if (triggerEnds) {
                    EXPECT_EQ(TriggerLog::Count(cCalls, false, t), 1);
                    EXPECT_EQ(TriggerLog::Count(bCalls, false, t), 1);
                    EXPECT_EQ(TriggerLog::Count(tCalls, false, nullptr), endingSideExits);
                } else {
                    EXPECT_EQ(TriggerLog::Count(tCalls, false, c), 1);
                    EXPECT_EQ(TriggerLog::Count(bCalls, false, t), 1); // the body outlives its child
                    EXPECT_EQ(TriggerLog::Count(cCalls, false, nullptr), endingSideExits);
                }
                // The 3 are the enters and the 2 are the exits heard by B and by the side that
                // remains. The sum is 6 for Disable and 5 for the other endings.
                EXPECT_EQ(tCalls.size() + cCalls.size() + bCalls.size(), 3u + 2u + endingSideExits);
                // The second pass repeats the same counts after these steps, so a late or doubled
                // exit would show.
                StepPhysics(3);
            }
        }
}

namespace {

// Switches its own collider off when something enters, as a one-shot pickup does.
class OneShot : public Component {
    SAWFLY_COMPONENT(OneShot)
  public:
    // Ends the contact from inside its own enter call, while the other side may not have heard
    // that enter yet.
    void OnTriggerEnter(Collider&) override { GetComponent<Collider>()->SetEnabled(false); }
};

} // namespace

TEST_F(TriggerCalls, ColliderSwitchedOffInItsEnterCallEndsTheContactAtOnce) {
    auto* pickup = MakeWith<BoxCollider>("pickup", {0, 0, 0});
    pickup->isTrigger = true;
    // OneShot is added before the log, yet the log must still record the enter ahead of the exit
    // that OneShot causes.
    pickup->gameObject().AddComponent<OneShot>();
    auto* pickupLog = pickup->gameObject().AddComponent<TriggerLog>();
    auto* player = MakeWith<SphereCollider>("player", {0, 0, 0});
    auto* playerLog = player->gameObject().AddComponent<TriggerLog>();

    // A single step has to deliver both the enter and the exit to each side.
    StepPhysics();
    // Each side hears the enter, then the exit; never an exit without its enter.
    ASSERT_EQ(playerLog->calls.size(), 2u);
    EXPECT_TRUE(playerLog->calls[0].enter);
    EXPECT_FALSE(playerLog->calls[1].enter);
    EXPECT_EQ(playerLog->calls[1].other, pickup);
    ASSERT_EQ(pickupLog->calls.size(), 2u);
    EXPECT_TRUE(pickupLog->calls[0].enter);
    EXPECT_FALSE(pickupLog->calls[1].enter);

    StepPhysics(3);
    EXPECT_EQ(playerLog->calls.size(), 2u);
    // Nothing has moved, so enabling alone must start the contact again. The log keeps its earlier
    // calls, which makes the count 2.
    pickup->SetEnabled(true); // back on: a new contact
    StepPhysics();
    EXPECT_EQ(playerLog->Enters(pickup), 2);
}

TEST_F(TriggerCalls, IgnoredLayersNeitherEnterNorStayInContact) {
    Physics::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8): the order of the two layers does not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    // Layer 8 still meets itself, which lets the trigger see the box on its own layer below.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));

    auto* trigger = MakeWith<SphereCollider>("trigger", {0, 0, 0});
    trigger->isTrigger = true;
    trigger->gameObject().layer = 8;
    auto* log = trigger->gameObject().AddComponent<TriggerLog>();
    auto* ignored = MakeWith<BoxCollider>("ignored", {0.2f, 0, 0});
    ignored->gameObject().layer = 9;
    ignored->gameObject().AddComponent<Rigidbody>()->useGravity = false;
    auto* seen = MakeWith<BoxCollider>("seen", {-0.2f, 0, 0});
    seen->gameObject().layer = 8;

    // Both boxes overlap the trigger from the start, so only the layers can explain the different
    // counts. Three steps still give one enter.
    StepPhysics(3);
    EXPECT_EQ(log->Enters(ignored), 0);
    EXPECT_EQ(log->Enters(seen), 1);

    // Passing false lifts the rule, and the overlap that was already there becomes a contact on
    // the next step.
    Physics::IgnoreLayerCollision(8, 9, false);
    StepPhysics();
    EXPECT_EQ(log->Enters(ignored), 1);

    // Ignoring the pair again during contact must end it with an exit, not drop it silently.
    Physics::IgnoreLayerCollision(8, 9);
    StepPhysics();
    EXPECT_EQ(log->Exits(ignored), 1);

    // Moving an object to an ignored layer ends its contact too.
    seen->gameObject().layer = 9;
    StepPhysics();
    EXPECT_EQ(log->Exits(seen), 1);
    // One enter and one exit for each of the two boxes, with no repeats from the layer changes.
    EXPECT_EQ(log->calls.size(), 4u);
}
