// The program loop on a fake clock: real time steps in the window, a frame-rate cap,
// fixed steps headless.
#include "app/common/GameLoop.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace sawfly;

namespace {

struct FakeClock : FrameClock {
    double now = 100;
    std::vector<double> sleeps;
    double Seconds() override { return now; }
    void SleepFor(double s) override {
        sleeps.push_back(s);
        now += s;
    }
};

// Runs `work.size()` frames; frame i takes work[i] seconds of the clock. Returns the steps.
std::vector<float> RunFrames(FakeClock& clock, bool realTime, const std::vector<double>& work,
                             int targetFrameRate) {
    GameLoop loop(clock, realTime);
    std::vector<float> steps;
    LoopSteps s;
    s.frame = [&](float dt) {
        clock.now += work[steps.size()];
        steps.push_back(dt);
    };
    s.targetFrameRate = [&] { return targetFrameRate; };
    loop.Run(s, static_cast<int>(work.size()));
    return steps;
}

} // namespace

TEST(GameLoop, TheWindowTakesTheRealTimeStepOfEveryFrameAfterTheFirst) {
    FakeClock clock;
    // A 144 Hz display without a cap: a second of frames is a second of game time.
    std::vector<double> work(144, 1.0 / 144);
    std::vector<float> steps = RunFrames(clock, true, work, 0);
    EXPECT_FLOAT_EQ(steps[0], 1.f / 60.f);
    for (size_t i = 1; i < steps.size(); ++i)
        ASSERT_NEAR(steps[i], 1.0 / 144, 1e-6) << i;
    double game = std::accumulate(steps.begin() + 1, steps.end(), 0.0);
    EXPECT_NEAR(game, 143.0 / 144, 1e-4);
    EXPECT_TRUE(clock.sleeps.empty());

    // Slow frames are slow in game time too; a stall is clamped, not a leap.
    FakeClock slow;
    steps = RunFrames(slow, true, {0.05, 0.03, 2.5, 0.02}, 0);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_FLOAT_EQ(steps[1], 0.05f);
    EXPECT_FLOAT_EQ(steps[2], 0.03f);
    EXPECT_FLOAT_EQ(steps[3], GameLoop::kMaxStep);
}

TEST(GameLoop, TheWindowIsCappedAtTheTargetFrameRate) {
    FakeClock clock;
    // Frames of 2 ms on a fast display: each waits out the rest of its 1/60 s.
    std::vector<float> steps = RunFrames(clock, true, std::vector<double>(30, 0.002), 60);
    for (size_t i = 1; i < steps.size(); ++i)
        ASSERT_NEAR(steps[i], 1.0 / 60, 1e-6) << i;
    ASSERT_EQ(clock.sleeps.size(), 29u) << "no wait after the last frame";
    for (double s : clock.sleeps)
        EXPECT_NEAR(s, 1.0 / 60 - 0.002, 1e-9);

    // A frame slower than its share does not wait, and the next step is its real length.
    FakeClock busy;
    steps = RunFrames(busy, true, {0.03, 0.03, 0.002}, 60);
    EXPECT_TRUE(busy.sleeps.empty() || busy.sleeps.back() <= 0);
    EXPECT_FLOAT_EQ(steps[1], 0.03f);
    EXPECT_FLOAT_EQ(steps[2], 0.03f);
}

TEST(GameLoop, HeadlessFramesAreExactlyOneSixtiethAndNeverWait) {
    FakeClock clock;
    std::vector<float> steps = RunFrames(clock, false, {0.5, 0.0001, 0.2, 0.0}, 30);
    for (float dt : steps)
        EXPECT_EQ(dt, 1.f / 60.f);
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST(GameLoop, StopsWhenDoneOrTheWindowClosesAndPresentsAllButTheLastFrame) {
    FakeClock clock;
    GameLoop loop(clock, true);
    int frames = 0, presented = 0, polls = 0;
    LoopSteps s;
    s.poll = [&] { return ++polls <= 5; };
    s.frame = [&](float) { ++frames; };
    s.present = [&] { ++presented; };
    EXPECT_EQ(loop.Run(s), 5) << "the window closed after five frames";
    EXPECT_EQ(presented, 5);

    GameLoop limited(clock, true);
    frames = presented = polls = 0;
    s.poll = nullptr;
    s.done = [&] { return frames == 3; };
    EXPECT_EQ(limited.Run(s, 10), 3);
    EXPECT_EQ(presented, 2) << "the last frame stays drawn for a screenshot";
}
