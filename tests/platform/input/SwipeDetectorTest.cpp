/*
 * Feeds finger input to a world that has an InputSystem and checks which gestures come out. A
 * touch gives a swipe as soon as its travel passes the threshold, at most once, or a click if it
 * lifts before that. A touch that lands on a button that can be pressed belongs to the button and
 * makes no gesture, and a canceled touch makes none either. Fed events take effect when the world
 * steps, so the tests alternate between feeding and Frame(), and the fixture collects the results
 * through handlers on the swipe and click events.
 */
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace sawfly {
namespace {

// A 1080x1920 screen: a swipe needs more than 76.8 pixels of travel.
class SwipeDetectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world = std::make_unique<World>();
        Screen::SetSize(1080, 1920);
        input = std::make_unique<InputSystem>(*world);
        SwipeDetector::OnSwipe().Add(this, [this](SwipeData d) { swipes.push_back(d); });
        SwipeDetector::OnClick().Add(this, [this] { ++clicks; });
    }
    void TearDown() override {
        // The handlers write to members of this fixture, so they are taken off before it is
        // destroyed. `this` is the key they were added under.
        SwipeDetector::OnSwipe().Remove(this);
        SwipeDetector::OnClick().Remove(this);
        // The input system was built on the world and goes before it.
        input.reset();
        world.reset();
    }
    void Frame() { world->Step(1.f / 60.f); }
    // A finger that lands at `from`, moves there in `steps` frames and lifts.
    void Drag(Vec2 from, Vec2 to, int steps = 4, std::int64_t finger = 7) {
        // The landing gets a frame of its own, so the touch begins at `from` before any travel is
        // seen.
        Input::FeedTouchDown(finger, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // Positions are absolute points on the straight line, and the last step is `to`
            // itself. Dividing as floats matters: integer division would give 0 until the last
            // step, and the finger would jump.
            Input::FeedTouchMove(finger, from + (to - from) * (float(i) / float(steps)));
            Frame();
        }
        Input::FeedTouchUp(finger, to);
        Frame();
    }
    // A button covering the given pixel rect of a canvas with scale 1.
    Button* MakeButton(Rect r) {
        GameObject* canvasGo = world->CreateGameObject("Canvas");
        auto* canvas = canvasGo->AddComponent<Canvas>();
        // The same size as the screen set in SetUp, which is what makes the scale 1.
        canvas->referenceResolution = {1080, 1920};
        GameObject* go = world->CreateGameObject("Button", &canvasGo->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // With anchors and pivot in the bottom left corner, position and size are the pixel rect
        // itself: {100, 100, 300, 200} covers x from 100 to 400 and y from 100 to 300.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([this] { ++presses; });
        return b;
    }

    std::unique_ptr<World> world;
    std::unique_ptr<InputSystem> input;
    std::vector<SwipeData> swipes;
    int clicks = 0;
    int presses = 0;
};

TEST_F(SwipeDetectorTest, EachDirectionIsTheDominantAxisOfTheTravel) {
    struct Case {
        Vec2 to;
        SwipeDirection dir;
    };
    const Vec2 from(540, 960);
    // Travel counts from (540, 960), with y growing upwards. (640, 990) is 100 across and 30 up,
    // so Right; (620, 880) is 80 across and 80 down, equal at each step of the drag, so the
    // vertical axis decides.
    const std::vector<Case> cases = {{{640, 990}, SwipeDirection::Right},
                                     {{400, 900}, SwipeDirection::Left},
                                     {{560, 1100}, SwipeDirection::Up},
                                     {{500, 800}, SwipeDirection::Down},
                                     {{620, 880}, SwipeDirection::Down}}; // tie: vertical
    for (const Case& c : cases) {
        swipes.clear();
        Drag(from, c.to);
        ASSERT_EQ(swipes.size(), 1u) << "to " << c.to.x << "," << c.to.y;
        EXPECT_EQ(swipes[0].Direction, c.dir) << "to " << c.to.x << "," << c.to.y;
        EXPECT_EQ(swipes[0].StartPosition, from);
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(SwipeDetectorTest, SwipeIsRaisedWhileTheFingerIsDownWhereItCrossedTheThreshold) {
    Input::FeedTouchDown(1, {100, 100});
    Frame();
    Input::FeedTouchMove(1, {100, 150}); // 50 px: not yet
    Frame();
    EXPECT_TRUE(swipes.empty());
    Input::FeedTouchMove(1, {100, 190});
    Frame();
    ASSERT_EQ(swipes.size(), 1u);
    // The end is where the finger was in the frame that raised the swipe, 90 pixels from the
    // start, and not the point at which it passed 76.8.
    EXPECT_EQ(swipes[0].EndPosition, Vec2(100, 190));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
}

TEST_F(SwipeDetectorTest, ShortTravelIsAClickAndTheThresholdItselfIsNotASwipe) {
    Drag({300, 300}, {310, 305});
    // 0.04 of the screen height is 76.8 pixels, the threshold itself. The travel has to exceed it,
    // so this touch still ends as a click.
    Drag({300, 300}, {300, 300 + 0.04f * 1920});
    EXPECT_TRUE(swipes.empty());
    EXPECT_EQ(clicks, 2);
}

TEST_F(SwipeDetectorTest, OneSwipePerTouchHoweverFarItTravels) {
    Input::FeedTouchDown(3, {540, 200});
    Frame();
    for (int i = 1; i <= 30; ++i) {
        // Climbs 100 pixels a frame while swinging 60 sideways. The first move, 60 across and 100
        // up, already makes the swipe; the other 29 must add nothing.
        Input::FeedTouchMove(3, {540 + (i % 2) * 60.f, 200 + 100.f * i});
        Frame();
    }
    Input::FeedTouchUp(3, {540, 1700});
    Frame();
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0].Direction, SwipeDirection::Up);
    EXPECT_EQ(clicks, 0); // a swiped touch is no click when it lifts
    // The next touch swipes again.
    Drag({540, 960}, {200, 960});
    ASSERT_EQ(swipes.size(), 2u);
    EXPECT_EQ(swipes[1].Direction, SwipeDirection::Left);
}

TEST_F(SwipeDetectorTest, TouchDownMoveAndUpInOneFrameStillSwipes) {
    Input::FeedTouchDown(1, {540, 960});
    Input::FeedTouchMove(1, {540, 1300});
    Input::FeedTouchUp(1, {540, 1400});
    Frame();
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0].Direction, SwipeDirection::Up);
    // The up event carries a position too, and it counts: the swipe ends at 1400, not at the last
    // move's 1300.
    EXPECT_EQ(swipes[0].EndPosition, Vec2(540, 1400));
}

TEST_F(SwipeDetectorTest, TwoFingersSwipeIndependently) {
    Input::FeedTouchDown(1, {200, 960});
    Input::FeedTouchDown(2, {800, 960});
    Frame();
    Input::FeedTouchMove(1, {50, 960});
    Input::FeedTouchMove(2, {800, 700});
    Frame();
    // One finger went 150 pixels left and the other 260 down in the same frame. Each is measured
    // from its own start, and the swipes arrive in the order in which the fingers landed.
    ASSERT_EQ(swipes.size(), 2u);
    EXPECT_EQ(swipes[0].Direction, SwipeDirection::Left);
    EXPECT_EQ(swipes[1].Direction, SwipeDirection::Down);
}

TEST_F(SwipeDetectorTest, TouchOnAButtonPressesItAndMakesNoGesture) {
    MakeButton({100, 100, 300, 200});
    Drag({150, 150}, {150, 160}); // a tap on it
    EXPECT_EQ(presses, 1);
    // The travel of (230, 140) is far past the threshold, but the finger lifts at (380, 290),
    // inside the button, so it counts as a press.
    Drag({150, 150}, {380, 290}); // a long drag that stays on it
    EXPECT_EQ(presses, 2);
    Drag({150, 150}, {900, 1500}); // dragged off: lets go
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(swipes.empty());
    EXPECT_EQ(clicks, 0);
    Drag({600, 600}, {600, 900}); // beside it: a swipe
    EXPECT_EQ(swipes.size(), 1u);
}

TEST_F(SwipeDetectorTest, AButtonThatCannotBePressedDoesNotStopASwipe) {
    Button* b = MakeButton({100, 100, 300, 200});
    // A button in this state does not claim the touch, so the 250 pixels upwards count although
    // they start on it.
    b->interactable = false;
    Drag({150, 150}, {150, 400});
    EXPECT_EQ(swipes.size(), 1u);
    EXPECT_EQ(presses, 0);
}

TEST_F(SwipeDetectorTest, ASecondInputSystemOnTheWorldStaysIdle) {
    // The first system on a world serves it and later ones wait. If both worked, one drag would
    // raise its swipe twice through the same events.
    auto second = std::make_unique<InputSystem>(*world);
    EXPECT_EQ(InputSystem::Of(*world), input.get());
    Drag({540, 960}, {540, 1200}, 1);
    EXPECT_EQ(swipes.size(), 1u); // not two
    // With the first system gone the waiting one takes over. TearDown's own reset then finds an
    // empty pointer and does nothing.
    input.reset();
    EXPECT_EQ(InputSystem::Of(*world), second.get());
    Drag({540, 960}, {540, 1200}, 1);
    EXPECT_EQ(swipes.size(), 2u);
}

TEST_F(SwipeDetectorTest, CanceledTouchMakesNothing) {
    Input::FeedTouchDown(1, {540, 960});
    Frame();
    Input::FeedFocus(false);
    Frame();
    // Two frames, because the touch is still listed as Canceled in the first and disappears in the
    // second.
    Frame();
    EXPECT_TRUE(swipes.empty());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Input::touchCount(), 0);
}

} // namespace
} // namespace sawfly
