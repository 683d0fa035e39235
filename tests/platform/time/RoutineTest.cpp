/*
 * Tests work that is spread over game time: coroutines started on a component, delayed calls known
 * by name, and an event whose listeners change while it is being called. Nothing waits for real
 * time; the tests step the world by frames and then look at what has run. A coroutine runs at once
 * up to its first wait and is resumed by later steps.
 */
#include "platform/scene/StaticEvent.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

using namespace sawfly;

namespace {

struct Host : Component {
    SAWFLY_COMPONENT(Host)
  public:
    std::vector<double> ticks;
    int steps = 0;
    // Has no end of its own, so it stops only when it is stopped or its object is switched off or
    // destroyed.
    Routine Every(float seconds) {
        for (;;) {
            ticks.push_back(world().time().time);
            co_await WaitForSeconds{seconds};
        }
    }
    Routine Child() {
        ++steps;
        co_await NextFrame{};
        ++steps;
    }
    Routine Parent() {
        co_await Child();
        steps += 10;
    }
};

constexpr float kFrame = 1.f / 60;

} // namespace

TEST(Routines, RunOnGameTimeAndStopWithTheirObject) {
    World world;
    auto* h = world.CreateGameObject("h")->AddComponent<Host>();
    h->StartCoroutine(h->Every(0.2f));
    world.StepFrames(60);
    // Started at time 0, then resumed at the first frame at or past each 0.2 s mark, up to 1 s.
    ASSERT_EQ(h->ticks.size(), 6u);
    // The wait ends on a whole frame, so the tick may come up to one frame after 0.2 s.
    EXPECT_NEAR(h->ticks[1], 0.2, kFrame + 1e-6);
    h->gameObject().SetActive(false);
    h->gameObject().SetActive(true);
    // Switching the object on again does not bring the routine back: another second adds no tick.
    world.StepFrames(60);
    EXPECT_EQ(h->ticks.size(), 6u);

    RoutineHandle r = h->StartCoroutine(h->Every(0.1f));
    world.DestroyImmediate(&h->gameObject());
    EXPECT_FALSE(world.routines().IsRunning(r));
    // The component is gone by now, so a routine still queued would be resumed on a destroyed
    // object.
    world.StepFrames(10);
}

TEST(Routines, AwaitedChildRunsToEndBeforeParentContinues) {
    World world;
    auto* h = world.CreateGameObject("h")->AddComponent<Host>();
    h->StartCoroutine(h->Parent());
    EXPECT_EQ(h->steps, 1);
    world.Step(kFrame);
    // One step does it all: the child goes from 1 to 2 and ends, and the parent adds its 10 in the
    // same frame.
    EXPECT_EQ(h->steps, 12);
}

TEST(Routines, StopByHandleLeavesOthersRunning) {
    World world;
    auto* h = world.CreateGameObject("h")->AddComponent<Host>();
    RoutineHandle a = h->StartCoroutine(h->Every(0.5f));
    RoutineHandle b = h->StartCoroutine(h->Every(0.5f));
    // Both run the same function on the same component, so only the handle tells them apart.
    h->StopCoroutine(a);
    EXPECT_FALSE(world.routines().IsRunning(a));
    EXPECT_TRUE(world.routines().IsRunning(b));
}

TEST(DelayedCalls, RunOnceOnGameTimeAndCanBeCancelled) {
    World world;
    auto* h = world.CreateGameObject("h")->AddComponent<Host>();
    int closes = 0, hides = 0;
    h->Invoke("Close", 1.0f, [&] { ++closes; });
    h->Invoke("Hide", 0.5f, [&] { ++hides; });
    EXPECT_TRUE(h->IsInvoking("Close"));
    world.StepFrames(31); // 0.516 s
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(closes, 0);
    h->CancelInvoke("Close");
    // Brings the time to about 1.5 s, past the moment when "Close" was due, and shows that "Hide"
    // does not repeat.
    world.StepFrames(60);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(hides, 1);
}

TEST(StaticEvents, CalledInOrderAddedAndSafeToChangeDuringACall) {
    StaticEvent<int> ev;
    std::vector<std::string> calls;
    // Only their addresses are used, as the keys for adding and removing listeners; the values are
    // not read.
    int a, b, c;
    ev.Add(&a, [&](int v) {
        calls.push_back("a" + std::to_string(v));
        // Removing b before its turn keeps it out of this very call, while c, added during the
        // call, has to wait for the next.
        ev.Remove(&b);
        ev.Add(&c, [&](int) { calls.push_back("c"); });
    });
    ev.Add(&b, [&](int) { calls.push_back("b"); });
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    ev.Remove(&a);
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c"}));
}
