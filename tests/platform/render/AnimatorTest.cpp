/*
 * Drives an Animator, and the simpler Animation clip player, by stepping a World and reading the
 * pose from a child object. Each test clip writes its own time to x and a fixed height to y, so x
 * tells how far the clip has run and y tells which clip posed last. The fixture's controller has
 * two looping states, Idle and Running, and a Punch state that plays once and leaves by an exit
 * transition.
 */
#include "platform/render/Animator.h"
#include "platform/render/Animation.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>

using namespace sawfly;

namespace {

// Clips write their time into the object's first child, so the pose shows what played.
AnimationClipPtr Clip(const std::string& name, float length, bool loop, float height) {
    // The clip poses child 0 of the object it plays on, so that object needs a child before the
    // clip runs.
    return std::make_shared<AnimationClip>(name, length, loop, [height](GameObject& go, float t) {
        go.transform().GetChild(0)->SetLocalPosition(Vec3(t, height, 0));
    });
}

struct AnimatorFixture : ::testing::Test {
    World world;
    AnimatorControllerPtr controller = std::make_shared<AnimatorController>("Enemy");
    Animator* animator = nullptr;
    Transform* limb = nullptr;
    static constexpr float kDt = 1.f / 60.f;

    AnimatorFixture() {
        Assets::Register("Idle", Clip("Idle", 1, true, 0));
        controller->AddState("Idle", "Idle"); // by clip name, through Assets
        // The last argument names the float parameter that scales this state's speed; the other
        // two states name none.
        controller->AddState("Running", Clip("Running", 0.5f, true, 1), 1, "Multiplier");
        controller->AddState("Punch", Clip("Punch", 0.25f, false, 2));
        controller->AddTransition("Idle", "Running", "Running");
        controller->AddTransition(AnimatorController::kAnyState, "Punch", "Punch");
        controller->AddExitTransition("Punch", "Idle");
        Assets::Register("Enemy", controller);

        GameObject* go = world.CreateGameObject("enemy");
        limb = &world.CreateGameObject("limb", &go->transform())->transform();
        animator = go->AddComponent<Animator>();
        animator->SetController(controller);
    }
    // Assets is reached through static calls, so entries left in it would outlast the fixture and
    // be seen by the next test.
    ~AnimatorFixture() override {
        Assets::Remove<AnimationClip>("Idle");
        Assets::Remove<AnimatorController>("Enemy");
    }
};

TEST_F(AnimatorFixture, TriggerMovesAlongItsTransitionAndStaysSetUntilUsed) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    world.StepFrames(30);
    // 30 frames of 1/60 s are 0.5 s, half of the 1 s Idle clip.
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(limb->localPosition().x, 0.5f, 1e-4f); // Idle posed the child
    EXPECT_EQ(limb->localPosition().y, 0.f);

    animator->SetTrigger("Running");
    world.Step(kDt);
    EXPECT_EQ(animator->currentStateName(), "Running");
    EXPECT_FALSE(animator->IsTriggerSet("Running"));
    EXPECT_EQ(limb->localPosition().y, 1.f);
    // The step that takes the transition also advances the new state, so its time is one frame and
    // not zero.
    EXPECT_NEAR(animator->stateTime(), kDt, 1e-5f);

    // No transition leaves Running on "Running": the trigger waits.
    animator->SetTrigger("Running");
    world.Step(kDt);
    EXPECT_EQ(animator->currentStateName(), "Running");
    EXPECT_TRUE(animator->IsTriggerSet("Running"));

    animator->ResetTrigger("Running");
    EXPECT_FALSE(animator->IsTriggerSet("Running"));

    // Any state reaches Punch; when the clip ends, the exit transition returns to Idle.
    animator->SetTrigger("Punch");
    world.Step(kDt);
    EXPECT_EQ(animator->currentStateName(), "Punch");
    // The step that entered Punch already counted, so this makes 16 frames, about 0.267 s.
    world.StepFrames(15); // past the 0.25 s clip
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(limb->localPosition().y, 0.f);
}

TEST_F(AnimatorFixture, FloatParameterScalesTheStateThatNamesItAndSpeedScalesAll) {
    animator->Play("Running");
    world.StepFrames(6); // unset "Multiplier" counts as 1
    EXPECT_NEAR(animator->stateTime(), 0.1f, 1e-4f);

    animator->SetFloat("Multiplier", 2.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Multiplier"), 2.5f);
    // An unset parameter reads as 0 here, although a state scaled by an unset parameter runs at 1.
    EXPECT_FLOAT_EQ(animator->GetFloat("Unknown"), 0.f);
    // Playing the state again restarts its time; without that the result below would be 0.1 + 0.25
    // s.
    animator->Play("Running");
    world.StepFrames(6);
    // 6 frames are 0.1 s, times 2.5 gives 0.25 s, which is half of the 0.5 s clip.
    EXPECT_NEAR(animator->stateTime(), 0.25f, 1e-4f);
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);

    animator->speed = 0.5f;
    animator->Play("Idle", 0.25f); // Idle ignores the parameter
    world.StepFrames(12);
    // Starts at 0.25 of a 1 s clip; 12 frames at half speed add 0.1.
    EXPECT_NEAR(animator->normalizedTime(), 0.35f, 1e-4f);

    // Paused animators (disabled) do not advance.
    animator->SetEnabled(false);
    world.StepFrames(12);
    EXPECT_NEAR(animator->normalizedTime(), 0.35f, 1e-4f);
}

TEST_F(AnimatorFixture, PlayingAnUnknownStateLogsAndKeepsTheCurrentOne) {
    LogCapture log;
    animator->Play("Running");
    animator->Play("Dance");
    EXPECT_EQ(animator->currentStateName(), "Running");
    EXPECT_TRUE(log.Contains("Dance"));
}

TEST_F(AnimatorFixture, ClipPlayerRunsItsClipOnceAndReportsTheEnd) {
    auto* player = limb->gameObject().AddComponent<Animation>();
    // The player sits on the limb, so its clip poses the limb's own first child, which has to be
    // made here.
    world.CreateGameObject("tip", limb);
    player->SetClip(Clip("Spin", 0.5f, false, 3));
    int finished = 0;
    player->onFinished.push_back([&] { ++finished; });
    world.StepFrames(3);
    // Setting a clip does not start it.
    EXPECT_FALSE(player->isPlaying());

    player->Play();
    world.StepFrames(15);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(limb->GetChild(0)->localPosition().x, 0.25f, 1e-4f);
    // 35 frames in all are about 0.58 s, past the 0.5 s end, and the extra frames must not report
    // the end again.
    world.StepFrames(20);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(limb->GetChild(0)->localPosition().x, 0.5f, 1e-6f); // clamped to the end
}

} // namespace
