#include "game/core/GameController.h"
#include "game/presentation/RandomSmoothMovement.h"
#include "game/presentation/Rotate.h"
#include "game/presentation/SetAnimationSpeed.h"
#include "game/presentation/SimpleMovementAnimation.h"
#include "game/support/GameFixture.h"
#include "platform/render/Animator.h"
#include "platform/services/Random.h"
#include "platform/tween/TweenManager.h"

#include <cmath>

using namespace sawfly;

namespace {

struct AmbientMotion : sawfly::testing::GameFixture {
    TweenManager tweens{world};

    AmbientMotion() { GameController::Instance(); }

    SimpleMovementAnimation* Swing(float h, float v, Vec3 at = {0, 0, 0}) {
        GameObject* g = world.CreateGameObject("Decoration");
        g->transform().SetLocalPosition(at);
        world.BeginDeferredHooks();
        auto* s = g->AddComponent<SimpleMovementAnimation>();
        s->H_Speed_Time = h;
        s->V_Speed_Time = v;
        world.EndDeferredHooks();
        return s;
    }
    // Runs `seconds` of frames at 60 a second.
    void Run(float seconds) { Frame(static_cast<int>(std::lround(seconds * 60))); }
    static Vec3 At(Component* c) { return c->transform().localPosition(); }
};

TEST_F(AmbientMotion, SwingLegsGoBetweenTheAmplitudesWithTheSignFlippingEveryLeg) {
    struct Case {
        float h, v;
        Vec3 start;
        float seconds;
        Vec3 expected;
    };
    const Case cases[] = {
        // Horizontal only, 2 s legs: first to -6, then to +6, y and z untouched.
        {2, 0, {0, 0, 0}, 1, {-3, 0, 0}},
        {2, 0, {0, 0, 0}, 2, {-6, 0, 0}},
        {2, 0, {0, 0, 0}, 3, {0, 0, 0}},
        {2, 0, {0, 0, 0}, 4, {6, 0, 0}},
        {2, 0, {0, 0, 0}, 6, {-6, 0, 0}},
        // Vertical only, 1 s legs between -2 and +2.
        {0, 1, {0, 0, 5}, 1, {0, -2, 5}},
        {0, 1, {0, 0, 5}, 1.5f, {0, 0, 5}},
        {0, 1, {0, 0, 5}, 2, {0, 2, 5}},
        // Targets are absolute: from x 3 the first leg still takes the full 2 s to -6.
        {2, 0, {3, 1, 0}, 1, {-1.5f, 1, 0}},
        // Both axes, each on its own clock.
        {2, 1, {0, 0, 0}, 2, {-6, 2, 0}},
        // Zero or negative leg times: no motion on that axis.
        {0, -1, {1, 2, 3}, 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        auto* s = Swing(c.h, c.v, c.start);
        Run(c.seconds);
        const Vec3 p = At(s);
        EXPECT_NEAR(p.x, c.expected.x, 0.1f) << c.h << "/" << c.v << " after " << c.seconds;
        EXPECT_NEAR(p.y, c.expected.y, 0.1f) << c.h << "/" << c.v << " after " << c.seconds;
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.h << "/" << c.v << " after " << c.seconds;
        world.Destroy(&s->gameObject());
        Frame();
    }
}

TEST_F(AmbientMotion, SwingPausesWithTheGameAndGoesOnFromWhereItStood) {
    auto* gc = GameController::Instance();
    auto* s = Swing(2, 0);
    Run(1); // the title screen: paused state, but no event, so it swings
    EXPECT_NEAR(At(s).x, -3, 0.1f);

    GameController::START_THE_GAME().Invoke();
    Run(0.5f);
    gc->PauseTheGame(true);
    const float held = At(s).x;
    Run(3);
    EXPECT_EQ(At(s).x, held);

    gc->PauseTheGame(false);
    Run(0.5f);
    EXPECT_NEAR(At(s).x, -6, 0.1f) << "the paused leg is finished, not restarted";
    Run(1);
    EXPECT_NEAR(At(s).x, -0, 0.1f);

    GameController::GAME_STATE_CHANGE().Invoke(GameState::GAMEOVER);
    const float over = At(s).x;
    Run(1);
    EXPECT_EQ(At(s).x, over);
    GameController::START_THE_GAME().Invoke(); // the next level's play
    Run(0.5f);
    EXPECT_NEAR(At(s).x, over + 3, 0.1f);
}

TEST_F(AmbientMotion, DisabledSwingNoLongerHearsTheGame) {
    auto* s = Swing(2, 0);
    Frame();
    const size_t starts = GameController::START_THE_GAME().Count();
    const size_t changes = GameController::GAME_STATE_CHANGE().Count();
    s->SetEnabled(false);
    EXPECT_EQ(GameController::START_THE_GAME().Count(), starts - 1);
    EXPECT_EQ(GameController::GAME_STATE_CHANGE().Count(), changes - 1);
    // Not added again when enabled again.
    s->SetEnabled(true);
    EXPECT_EQ(GameController::GAME_STATE_CHANGE().Count(), changes - 1);
    // Its leg runs on, and a pause no longer holds it.
    GameController::Instance()->PauseTheGame(true);
    const float x = At(s).x;
    Run(0.5f);
    EXPECT_LT(At(s).x, x - 1);
    world.Destroy(&s->gameObject());
    Frame();
    EXPECT_EQ(GameController::GAME_STATE_CHANGE().Count(), changes - 1);
}

TEST_F(AmbientMotion, RotateSpinsAboutItsOwnAxesAtRateTimesSpeedEvenWhenPaused) {
    GameObject* g = world.CreateGameObject("Fan");
    // Tilted: its own Y axis is the world's Z axis.
    g->transform().SetLocalEulerAngles({90, 0, 0});
    auto* r = g->AddComponent<Rotate>();
    r->eulerAngles = {0, 90, 0};
    r->speed = 2;
    const Vec3 right0 = g->transform().rotation() * Vec3(1, 0, 0);
    const Vec3 up0 = g->transform().rotation() * Vec3(0, 1, 0);
    GameController::Instance()->PauseTheGame(true);
    Run(0.5f); // 90 degrees
    const Vec3 right = g->transform().rotation() * Vec3(1, 0, 0);
    const Vec3 up = g->transform().rotation() * Vec3(0, 1, 0);
    EXPECT_NEAR(glm::dot(up, up0), 1, 1e-3f) << "the spin axis stays put";
    EXPECT_NEAR(glm::dot(right, right0), 0, 1e-3f) << "a quarter turn";
    Run(0.5f); // 180 in all
    EXPECT_NEAR(glm::dot(g->transform().rotation() * Vec3(1, 0, 0), right0), -1, 1e-3f);
}

TEST_F(AmbientMotion, AnimationSpeedSetsTheMultiplierAndBringsItsAnimator) {
    for (float m : {1.f, 0.35f, 2.5f}) {
        GameObject* g = world.CreateGameObject("Flag");
        auto* s = g->AddComponent<SetAnimationSpeed>();
        ASSERT_NE(g->GetComponent<Animator>(), nullptr);
        if (m != 1.f)
            s->Multiplier = m;
        Frame();
        EXPECT_EQ(g->GetComponent<Animator>()->GetFloat("Multiplier"), m);
    }
    // An animator already there is the one used.
    GameObject* g = world.CreateGameObject("Flag");
    auto* own = g->AddComponent<Animator>();
    g->AddComponent<SetAnimationSpeed>()->Multiplier = 3;
    Frame();
    EXPECT_EQ(g->GetComponents<Animator>().size(), 1u);
    EXPECT_EQ(own->GetFloat("Multiplier"), 3.f);
}

TEST_F(AmbientMotion, RandomMovementGlidesToItsLoggedDestinationInABurstOfSteps) {
    Random::InitState(7);
    GameObject* g = world.CreateGameObject("Drifter");
    g->transform().SetLocalPosition({-4, 6, 1});
    auto* m = g->AddComponent<RandomSmoothMovement>();
    Frame(); // start-up and step 0
    const Vec3 to = m->newDestinationForTarget;
    EXPECT_GE(to.x, 0);
    EXPECT_LE(to.x, 10);
    EXPECT_EQ(to.y, 1);
    EXPECT_EQ(to.z, 3);
    EXPECT_EQ(log.Count(", 1, 3)"), 1u) << "the destination is logged once";

    // Each step moves it a 25th of the way; the last leaves it on the destination.
    const Vec3 from{-4, 6, 1};
    Vec3 last = g->transform().localPosition();
    EXPECT_LT(glm::length(last - (from + (to - from) / 25.f)), 1e-4f);
    for (int frame = 0; frame < 60; ++frame) { // a step waits two frames at 60 a second
        Frame();
        const Vec3 p = g->transform().localPosition();
        EXPECT_LE(glm::length(p - last), glm::length(to - from) / 25.f * 2 + 1e-4f) << "no leap";
        last = p;
    }
    EXPECT_LT(glm::length(g->transform().localPosition() - to), 1e-4f);
    // The burst is over: nothing moves it again.
    g->transform().SetLocalPosition({0, 0, 0});
    Run(1);
    EXPECT_EQ(g->transform().localPosition(), Vec3(0, 0, 0));
}

TEST(RandomSmoothMovementSteps, EvenShareOfTheWayPerStep) {
    const Vec3 from{0, 0, 0}, to{10, 1, 3};
    auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-5f; };
    EXPECT_TRUE(near(RandomSmoothMovement::StepPosition(from, to, 0), to / 25.f));
    EXPECT_TRUE(near(RandomSmoothMovement::StepPosition(from, to, 12), to * (13 / 25.f)));
    EXPECT_EQ(RandomSmoothMovement::StepPosition(from, to, 24), to);
    EXPECT_EQ(RandomSmoothMovement::StepPosition(from, to, 99), to);
}

} // namespace
