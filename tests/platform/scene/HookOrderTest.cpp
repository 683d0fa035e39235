/*
 * Checks the order in which components get their hooks while objects are created, stepped,
 * switched, destroyed and unloaded. Recorders append "label.Hook" to a shared log, and a test
 * empties the log between steps so that each comparison covers only what happened since. Other
 * tests check which hooks a class is known to declare, that references empty on destruction, and
 * how transforms handle child order and rotation.
 */
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sawfly;

namespace {

// Null while no fixture is alive, in which case recorders stay silent.
std::vector<std::string>* g_log = nullptr;

class Recorder : public Component {
    SAWFLY_COMPONENT(Recorder)
  public:
    std::string label = "r";
    void Say(const char* hook) {
        if (g_log)
            g_log->push_back(label + "." + hook);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void FixedUpdate() override { Say("FixedUpdate"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

// Asks for the victim's destruction from inside Update and then forgets it, so the request is made
// once.
struct Killer : Component {
    SAWFLY_COMPONENT(Killer)
  public:
    GameObject* victim = nullptr;
    void Update() override {
        if (victim)
            world().Destroy(victim);
        victim = nullptr;
    }
};

struct HookOrder : ::testing::Test {
    std::vector<std::string> log;
    World world;
    HookOrder() { g_log = &log; }
    // The body runs before the members are destroyed, so the hooks raised while the world is torn
    // down find no log and write nothing.
    ~HookOrder() override { g_log = nullptr; }
    // Unless hooks are deferred, Awake and OnEnable run inside AddComponent, before the label is
    // set, and are logged as "r". Tests that compare labels either defer hooks or throw those
    // entries away.
    Recorder* Make(const std::string& label, Transform* parent = nullptr) {
        auto* r = world.CreateGameObject(label, parent)->AddComponent<Recorder>();
        r->label = label;
        return r;
    }
    // Hands over the entries and leaves the log empty for the next part of the test.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    // The same, without physics steps (which depend on accumulated time).
    std::vector<std::string> TakeFrame() {
        auto l = Take();
        std::erase_if(l, [](const std::string& s) { return s.ends_with(".FixedUpdate"); });
        return l;
    }
};

} // namespace

TEST_F(HookOrder, SceneCreationHooksAllRunBeforeAnyStartUp) {
    // While hooks are deferred, creating objects logs nothing. On release each object gets Awake
    // and OnEnable together, but Start waits for the step and runs for both before either Update.
    world.BeginDeferredHooks();
    Make("a");
    Make("b");
    EXPECT_TRUE(log.empty());
    world.EndDeferredHooks();
    world.Step(1.f / 60);
    std::vector<std::string> expected{"a.Awake", "a.OnEnable", "b.Awake",  "b.OnEnable",   "a.Start",
                                      "b.Start", "a.Update",   "b.Update", "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(Take(), expected);
}

TEST_F(HookOrder, PhysicsStepsRunAsTheFrameTimeAsks) {
    Make("a");
    // Drops the Awake and OnEnable that Make has already caused, so the next comparison begins
    // with Start.
    Take();
    world.Step(1.f / 60); // start, no full step yet
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    world.Step(1.f / 60); // 0.0333 accumulated: one step
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    world.Step(1.f); // a long frame is capped at eight steps
    auto l = Take();
    // One second would ask for far more steps than the cap allows, so the count equals the cap
    // exactly.
    EXPECT_EQ(std::count(l.begin(), l.end(), "a.FixedUpdate"), World::kMaxPhysicsStepsPerFrame);
}

TEST_F(HookOrder, InactiveObjectWaitsForFirstActivation) {
    GameObject* go = world.CreateGameObject("x");
    // Must come before AddComponent, or Awake and OnEnable would run at once on an active object.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->label = "x";
    world.Step(1.f / 60);
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
    world.Step(1.f / 60);
    // By the second frame enough time has built up for a physics step, which TakeFrame filters
    // out.
    EXPECT_EQ(TakeFrame(), (std::vector<std::string>{"x.Start", "x.Update", "x.LateUpdate"}));
    go->SetActive(false);
    go->SetActive(true);
    // Awake and Start belong to the first activation only; switching off and on again repeats just
    // the enable pair.
    EXPECT_EQ(Take(), (std::vector<std::string>{"x.OnDisable", "x.OnEnable"}));
}

TEST_F(HookOrder, DestroyAtEndOfFrameKeepsThatFramesLaterHooks) {
    Recorder* v = Make("v");
    Ref<Recorder> ref(v);
    // Made after v, so v has had its Update in the frame in which this one asks for the
    // destruction. LateUpdate still follows, and the frame ends with OnDisable and OnDestroy.
    auto* k = world.CreateGameObject("k")->AddComponent<Killer>();
    world.Step(1.f / 60);
    Take();
    k->victim = &v->gameObject();
    world.Step(1.f / 60);
    EXPECT_EQ(TakeFrame(),
              (std::vector<std::string>{"v.Update", "v.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(HookOrder, ParentDestroyTakesChildrenAndDisablesFirst) {
    Recorder* p = Make("p");
    Recorder* c = Make("c", &p->transform());
    Ref<GameObject> child(&c->gameObject());
    world.Step(1.f / 60);
    Take();
    world.DestroyImmediate(&p->gameObject());
    // The tree is walked twice, parent before child: everything is disabled first, and only then
    // is anything destroyed.
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(child);
    world.Step(1.f / 60);
    EXPECT_TRUE(log.empty());
}

TEST_F(HookOrder, DisabledComponentGetsStartOnlyWhenEnabled) {
    GameObject* go = world.CreateGameObject("d");
    // Deferring gives time to disable the component before its first hooks. Otherwise AddComponent
    // would already have raised OnEnable.
    world.BeginDeferredHooks();
    auto* r = go->AddComponent<Recorder>();
    r->label = "d";
    r->SetEnabled(false);
    world.EndDeferredHooks();
    world.Step(1.f / 60);
    // Awake depends on the object being active, not on the component being enabled, so it runs
    // here while OnEnable and Start wait.
    EXPECT_EQ(Take(), (std::vector<std::string>{"d.Awake"}));
    r->SetEnabled(true);
    world.Step(1.f / 60);
    EXPECT_EQ(TakeFrame(), (std::vector<std::string>{"d.OnEnable", "d.Start", "d.Update", "d.LateUpdate"}));
}

TEST_F(HookOrder, ScenesUnloadButKeptObjectsSurvive) {
    Scene* level = world.CreateScene("level", 1);
    // New objects go into the active scene, so both recorders start out in the level.
    world.SetActiveScene(level);
    Recorder* keep = Make("keep");
    Recorder* gone = Make("gone");
    // Moves the object into the persistent scene, which is why unloading the level destroys only
    // the other one.
    world.DontDestroyOnLoad(&keep->gameObject());
    Ref<Recorder> keepRef(keep), goneRef(gone);
    world.UnloadScene(level);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(keep->gameObject().scene(), world.PersistentScene());
}

namespace {

// Calls the base hooks, as a class may from its override.
struct CallsBase : Recorder {
    SAWFLY_COMPONENT(CallsBase)
  public:
    void Update() override {
        Component::Update();
        Recorder::Update();
    }
    void LateUpdate() override {
        Component::LateUpdate();
        Recorder::LateUpdate();
    }
};
// Overrides a hook, but none that the frame passes look for, so its expected mask is 0.
struct NoFrameHooks : Component {
    SAWFLY_COMPONENT(NoFrameHooks)
  public:
    void Start() override {}
};
// Declares no hook itself. The ones inherited from Recorder must still count, or its Update would
// never be called.
struct InheritsUpdate : Recorder {
    SAWFLY_COMPONENT(InheritsUpdate)
};
struct SeesLeaving : Component {
    SAWFLY_COMPONENT(SeesLeaving)
  public:
    void OnBecameInvisible() override {}
};

} // namespace

TEST_F(HookOrder, AComponentCallingTheBaseHookKeepsGettingItEveryFrame) {
    auto* c = world.CreateGameObject("c")->AddComponent<CallsBase>();
    c->label = "c";
    world.Step(1.f / 60);
    // The first frame has already called the empty base hooks. Two more frames show that this did
    // not remove the component from the passes.
    Take();
    world.Step(1.f / 60);
    world.Step(1.f / 60);
    EXPECT_EQ(TakeFrame(),
              (std::vector<std::string>{"c.Update", "c.LateUpdate", "c.Update", "c.LateUpdate"}));
}

// The masks hold only the hooks that have a bit here. Recorder overrides eight hooks, yet just the
// three frame hooks are expected for it.
TEST_F(HookOrder, FramePassesVisitTheClassesThatDeclareTheirHook) {
    World& w = world;
    struct Case {
        const char* name;
        Component* c;
        unsigned hooks;
    } cases[] = {
        {"all frame hooks", w.CreateGameObject("r")->AddComponent<Recorder>(),
         kHookUpdate | kHookFixedUpdate | kHookLateUpdate},
        {"none", w.CreateGameObject("n")->AddComponent<NoFrameHooks>(), 0},
        {"inherited from a base below Component", w.CreateGameObject("i")->AddComponent<InheritsUpdate>(),
         kHookUpdate | kHookFixedUpdate | kHookLateUpdate},
        {"leaving the view", w.CreateGameObject("s")->AddComponent<SeesLeaving>(), kHookBecameInvisible},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.c->DeclaredHooks(), c.hooks) << c.name;
}

TEST(RefTest, EmptyAfterDestroyEvenWhenTheSlotIsReused) {
    World world;
    GameObject* a = world.CreateGameObject("a");
    Ref<GameObject> ra(a);
    Ref<Transform> rt(&a->transform());
    world.DestroyImmediate(a);
    world.Step(1.f / 60);
    // The new object may take the place of the destroyed one. The old references must stay empty
    // even then, so a matching slot alone must not satisfy them.
    GameObject* b = world.CreateGameObject("b");
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rt);
    EXPECT_EQ(Ref<GameObject>(b).Get(), b);
}

TEST(TransformTest, SiblingOrderCanBeChanged) {
    World world;
    GameObject* p = world.CreateGameObject("p");
    GameObject* a = world.CreateGameObject("a", &p->transform());
    GameObject* b = world.CreateGameObject("b", &p->transform());
    GameObject* c = world.CreateGameObject("c", &p->transform());
    // The order goes from a, b, c to b, c, a. Moving c to index 0 then gives c, b, a, which leaves
    // b at 1 without having been moved itself.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(p->transform().GetChild(2), &a->transform());
    c->transform().SetSiblingIndex(0);
    EXPECT_EQ(p->transform().GetChild(0), &c->transform());
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
}

TEST(TransformTest, EulerAnglesFollowTheFramesConvention) {
    World world;
    Transform& t = world.CreateGameObject("t")->transform();
    t.SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(glm::distance(t.forward(), Vec3(1, 0, 0)), 0.f, 1e-5f) << "+Y turns +Z toward +X";
    t.SetEulerAngles({90, 0, 0});
    EXPECT_NEAR(glm::distance(t.forward(), Vec3(0, -1, 0)), 0.f, 1e-5f) << "+X turns +Z toward -Y";
    t.SetEulerAngles({0, 0, 90});
    EXPECT_NEAR(glm::distance(t.right(), Vec3(0, 1, 0)), 0.f, 1e-5f) << "+Z turns +X toward +Y";
    // Turns about all three axes at once, so reading the angles back also depends on the order in
    // which they are combined.
    t.SetEulerAngles({20, 30, 40});
    Vec3 e = t.eulerAngles();
    EXPECT_NEAR(e.x, 20, 1e-3f);
    EXPECT_NEAR(e.y, 30, 1e-3f);
    EXPECT_NEAR(e.z, 40, 1e-3f);
    t.SetPosition({0, 0, 0});
    t.LookAt({0, 0, -5});
    EXPECT_NEAR(glm::distance(t.forward(), Vec3(0, 0, -1)), 0.f, 1e-5f);
    GameObject* child = world.CreateGameObject("c", &t);
    child->transform().SetLocalPosition({0, 0, 2});
    // After LookAt the parent faces -Z, so a child 2 units ahead in local space ends up at -2 in
    // the world.
    EXPECT_NEAR(glm::distance(child->transform().position(), Vec3(0, 0, -2)), 0.f, 1e-5f);
}
