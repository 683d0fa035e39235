/*
 * Checks how a world runs, finds and ends its frame systems. Probe systems log their name when
 * their phase runs and their name with ".end" when they are destroyed, so the log shows both
 * running order and lifetime. The tests end systems during a phase, let the world end them, or
 * keep them outside the world's ownership. The last one checks which world is current as worlds
 * come and go.
 */
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace sawfly;

namespace {

std::vector<std::string> g_log;

// Logs each phase it runs in; can end itself, or another system, when it runs.
class Probe : public FrameSystem {
  public:
    // The probes use the same phase by default, so the order in which they are created is the
    // order in which they run.
    Probe(World& w, std::string name, FramePhase phase = FramePhase::Tweens) : name_(std::move(name)) {
        w.AddSystem(phase, this);
    }
    ~Probe() override { g_log.push_back(name_ + ".end"); }
    void OnPhase(World& w, FramePhase) override {
        g_log.push_back(name_);
        if (endSelf)
            w.systems().End(this);
        if (endOther)
            w.systems().End(endOther);
        if (unsubscribe)
            w.RemoveSystem(this);
        // These writes come after a possible End(this), so an ended system must stay alive until
        // its phase call has returned. Clearing the requests makes each act only once.
        endSelf = false;
        endOther = nullptr;
        unsubscribe = false;
    }
    bool endSelf = false;
    bool unsubscribe = false;
    FrameSystem* endOther = nullptr;

  private:
    std::string name_;
};

// The world keeps one system per type, so running several probes side by side takes a separate
// type for each.
struct ProbeA : Probe {
    explicit ProbeA(World& w) : Probe(w, "a") {}
};
struct ProbeB : Probe {
    explicit ProbeB(World& w) : Probe(w, "b") {}
};
struct ProbeC : Probe {
    explicit ProbeC(World& w) : Probe(w, "c") {}
};

// Finds its system in its destroy hook, as a collider or renderer does.
struct NeedsProbe : Component {
    SAWFLY_COMPONENT(NeedsProbe)
  public:
    void OnDestroy() override {
        g_log.push_back(world().systems().Find<ProbeA>() ? "object.sees.a" : "object.sees.none");
    }
};

struct SystemsTest : ::testing::Test {
    // The log is global and outlives the worlds, whose destruction may have added entries at the
    // end of an earlier test.
    void SetUp() override { g_log.clear(); }
};

} // namespace

TEST_F(SystemsTest, ASystemEndingDuringItsPhaseLeavesTheOthersOfThatPhaseRunning) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        World world;
        auto& a = world.systems().Create<ProbeA>(world);
        auto& b = world.systems().Create<ProbeB>(world);
        auto& c = world.systems().Create<ProbeC>(world);
        if (way == 0)
            a.endSelf = true;
        if (way == 1)
            a.unsubscribe = true;
        if (way == 2)
            a.endOther = &b;
        // Drops the ".end" entries written when the previous round's world was destroyed.
        g_log.clear();
        world.Step(1.f / 60);
        world.Step(1.f / 60);
        std::vector<std::string> expected[] = {
            {"a", "b", "c", "a.end", "b", "c"}, // ended itself: freed after the frame
            {"a", "b", "c", "b", "c"},          // left its phase, still the world's
            {"a", "c", "b.end", "a", "c"},      // ended its neighbour before it ran
        };
        EXPECT_EQ(g_log, expected[way]);
        EXPECT_EQ(world.systems().Find<ProbeC>(), &c);
    }
}

TEST_F(SystemsTest, CreateMakesOnePerTypeAndFindSeesOnlyLiveOnes) {
    World world;
    auto& a = world.systems().Create<ProbeA>(world);
    EXPECT_EQ(&world.systems().Create<ProbeA>(world), &a);
    EXPECT_EQ(&world.EmplaceSystem<ProbeA>(world), &a);
    // A search by base class finds the derived system too.
    EXPECT_EQ(world.systems().Find<Probe>(), &a);
    EXPECT_EQ(world.systems().Find<ProbeB>(), nullptr);
    world.systems().End<ProbeA>();
    EXPECT_EQ(world.GetSystem<ProbeA>(), nullptr);
    // End takes the system out of the lookups at once but does not free it yet, so the reference
    // can still be asked here.
    EXPECT_EQ(a.servedWorld(), nullptr);
    EXPECT_EQ(world.systems().size(), 0u);
}

TEST_F(SystemsTest, TheWorldEndsItsSystemsNewestFirstAfterTheObjectsTheyServed) {
    {
        World world;
        world.systems().Create<ProbeA>(world);
        world.systems().Create<ProbeB>(world);
        world.CreateGameObject("o")->AddComponent<NeedsProbe>();
        world.Step(1.f / 60);
        g_log.clear();
    }
    // The component's destroy hook still finds its system because objects go first. Then b, the
    // newer system, ends before a.
    EXPECT_EQ(g_log, (std::vector<std::string>{"object.sees.a", "b.end", "a.end"}));
}

TEST_F(SystemsTest, ASystemTheWorldDoesNotOwnMayOutliveItOrGoFirst) {
    // Either order of destruction is safe (the sanitizer build checks the memory).
    auto early = std::make_unique<World>();
    auto probe = std::make_unique<ProbeA>(*early);
    EXPECT_EQ(early->systems().Find<ProbeA>(), probe.get());
    early.reset();
    // The world clears the link as it goes, so the probe's own destructor does not reach back into
    // a dead world.
    EXPECT_EQ(probe->servedWorld(), nullptr);
    probe.reset();

    World world;
    {
        ProbeB scoped(world);
        EXPECT_EQ(world.systems().Find<ProbeB>(), &scoped);
    }
    EXPECT_EQ(world.systems().Find<ProbeB>(), nullptr);
    // Removes the ".end" entries of the two probes, so anything logged by the step would come from
    // a subscription left behind.
    g_log.clear();
    world.Step(1.f / 60);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(SystemsTest, TheCurrentWorldIsTheNewestLiveOneWhateverTheOrderOfDestruction) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    EXPECT_EQ(World::CurrentOrNull(), b.get());
    // Destroying the older world must not disturb the newer one, which stays current.
    a.reset();
    EXPECT_EQ(World::CurrentOrNull(), b.get());
    b.reset();
    EXPECT_EQ(World::CurrentOrNull(), nullptr);

    auto c = std::make_unique<World>();
    auto d = std::make_unique<World>();
    // Here the newest goes first, and the current world falls back to the one made before it.
    d.reset();
    EXPECT_EQ(World::CurrentOrNull(), c.get());
    EXPECT_EQ(World::All().back(), c.get());
}
