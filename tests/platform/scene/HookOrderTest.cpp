#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sawfly;

namespace {

std::vector<std::string>* g_log = nullptr;

class Recorder : public Component {
    SAWFLY_COMPONENT(Recorder)
public:
    std::string label = "r";
    void Say(const char* hook) { g_log->push_back(label + "." + hook); }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void FixedUpdate() override { Say("FixedUpdate"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

struct Killer : Component {
    SAWFLY_COMPONENT(Killer)
public:
    GameObject* victim = nullptr;
    void Update() override {
        if (victim) world().Destroy(victim);
        victim = nullptr;
    }
};

struct HookOrder : ::testing::Test {
    std::vector<std::string> log;
    World world;
    HookOrder() { g_log = &log; }
    ~HookOrder() override { g_log = nullptr; }
    Recorder* Make(const std::string& label, Transform* parent = nullptr) {
        auto* r = world.CreateGameObject(label, parent)->AddComponent<Recorder>();
        r->label = label;
        return r;
    }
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
    world.BeginDeferredHooks();
    Make("a");
    Make("b");
    EXPECT_TRUE(log.empty());
    world.EndDeferredHooks();
    world.Step(1.f / 60);
    std::vector<std::string> expected{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                                      "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(Take(), expected);
}

TEST_F(HookOrder, PhysicsStepsRunAsTheFrameTimeAsks) {
    Make("a");
    Take();
    world.Step(1.f / 60); // start, no full step yet
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    world.Step(1.f / 60); // 0.0333 accumulated: one step
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    world.Step(1.f); // a long frame is capped at eight steps
    auto l = Take();
    EXPECT_EQ(std::count(l.begin(), l.end(), "a.FixedUpdate"), World::kMaxPhysicsStepsPerFrame);
}

TEST_F(HookOrder, InactiveObjectWaitsForFirstActivation) {
    GameObject* go = world.CreateGameObject("x");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->label = "x";
    world.Step(1.f / 60);
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
    world.Step(1.f / 60);
    EXPECT_EQ(TakeFrame(), (std::vector<std::string>{"x.Start", "x.Update", "x.LateUpdate"}));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"x.OnDisable", "x.OnEnable"}));
}

TEST_F(HookOrder, DestroyAtEndOfFrameKeepsThatFramesLaterHooks) {
    Recorder* v = Make("v");
    Ref<Recorder> ref(v);
    auto* k = world.CreateGameObject("k")->AddComponent<Killer>();
    world.Step(1.f / 60);
    Take();
    k->victim = &v->gameObject();
    world.Step(1.f / 60);
    EXPECT_EQ(TakeFrame(), (std::vector<std::string>{"v.Update", "v.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(HookOrder, ParentDestroyTakesChildrenAndDisablesFirst) {
    Recorder* p = Make("p");
    Recorder* c = Make("c", &p->transform());
    Ref<GameObject> child(&c->gameObject());
    world.Step(1.f / 60);
    Take();
    world.DestroyImmediate(&p->gameObject());
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(child);
    world.Step(1.f / 60);
    EXPECT_TRUE(log.empty());
}

TEST_F(HookOrder, DisabledComponentGetsStartOnlyWhenEnabled) {
    GameObject* go = world.CreateGameObject("d");
    world.BeginDeferredHooks();
    auto* r = go->AddComponent<Recorder>();
    r->label = "d";
    r->SetEnabled(false);
    world.EndDeferredHooks();
    world.Step(1.f / 60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"d.Awake"}));
    r->SetEnabled(true);
    world.Step(1.f / 60);
    EXPECT_EQ(TakeFrame(), (std::vector<std::string>{"d.OnEnable", "d.Start", "d.Update", "d.LateUpdate"}));
}

TEST_F(HookOrder, ScenesUnloadButKeptObjectsSurvive) {
    Scene* level = world.CreateScene("level", 1);
    world.SetActiveScene(level);
    Recorder* keep = Make("keep");
    Recorder* gone = Make("gone");
    world.DontDestroyOnLoad(&keep->gameObject());
    Ref<Recorder> keepRef(keep), goneRef(gone);
    world.UnloadScene(level);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(keep->gameObject().scene(), world.PersistentScene());
}

TEST(RefTest, EmptyAfterDestroyEvenWhenTheSlotIsReused) {
    World world;
    GameObject* a = world.CreateGameObject("a");
    Ref<GameObject> ra(a);
    Ref<Transform> rt(&a->transform());
    world.DestroyImmediate(a);
    world.Step(1.f / 60);
    GameObject* b = world.CreateGameObject("b");
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rt);
    EXPECT_EQ(Ref<GameObject>(b).Get(), b);
}
