/*
 * Checks how raw input events become state that holds for a frame. The Feed calls hand in events,
 * and Input::Update() starts a new frame in which they show up as touches, buttons and keys, so
 * each group of expectations describes the frame begun by the latest Update. Down, up, Began and
 * Ended last for one such frame, while held state stays until an event or a loss of focus changes
 * it.
 */
#include "platform/input/Input.h"
#include "platform/run/RunState.h"

#include <gtest/gtest.h>

namespace sawfly {
namespace {

// Each test is a run of its own, with input of its own.
class InputTest : public ::testing::Test {
  protected:
    RunState run;
    // Declared after `run` and therefore destroyed before it, so the scope never refers to a run
    // that is gone.
    RunState::Scope scope{run};
};

TEST_F(InputTest, TouchPhasesFollowTheFrames) {
    Input::FeedTouchDown(42, {10, 20});
    EXPECT_EQ(Input::touchCount(), 0); // nothing before the update
    Input::Update();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The fed id 42 only ties the events of one finger together; readers see a small id, here the
    // lowest free one.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    Input::Update();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::FeedTouchMove(42, {15, 30});
    Input::FeedTouchMove(42, {20, 40});
    Input::Update();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Both moves fall into one frame, so the delta spans them: (20, 40) less (10, 20).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 20));
    EXPECT_EQ(Input::GetTouch(0).startPosition, Vec2(10, 20));
    Input::FeedTouchUp(42, {20, 40});
    Input::Update();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::Update();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, LeftMouseButtonIsTouchZeroAndFingersTakeTheLowestFreeIds) {
    Input::FeedMousePosition({100, 200});
    Input::FeedMouseButton(0, true);
    Input::FeedTouchDown(5, {1, 1});
    Input::Update();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 200));
    // The mouse press already holds id 0, so finger 5 gets 1.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::FeedMousePosition({130, 260});
    Input::Update();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::mousePosition(), Vec2(130, 260));
    Input::FeedMouseButton(0, false);
    Input::FeedMouseButton(1, true); // the right button is no touch
    Input::Update();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::Update();
    // Finger 5 was never lifted and is the one that remains.
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(InputTest, ATapWithinOneFrameIsSeenAndASecondTapWaitsForTheNextFrame) {
    Input::FeedTouchDown(1, {5, 5});
    Input::FeedTouchUp(1, {5, 5});
    Input::FeedTouchDown(1, {50, 50});
    Input::FeedTouchUp(1, {50, 50});
    Input::Update();
    ASSERT_EQ(Input::touchCount(), 1);
    // Down and up in the same frame show only as Ended, so code that waits for Began would miss
    // such a tap. The second tap has the same finger id and is held back, or one of the two would
    // be lost.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(5, 5));
    Input::Update();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).startPosition, Vec2(50, 50));
}

TEST_F(InputTest, KeysReportTheFrameTheyChange) {
    Input::FeedKey(KeyCode::Escape, true);
    Input::Update();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::Update();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::FeedKey(KeyCode::Escape, false);
    Input::Update();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, LosingFocusIsReportedAndReleasesEverything) {
    std::vector<bool> seen;
    Input::FocusChanged().Add(this, [&](bool f) { seen.push_back(f); });
    Input::FeedKey(KeyCode::LeftArrow, true);
    Input::FeedTouchDown(1, {1, 1});
    Input::Update();
    Input::FeedFocus(false);
    // Repeats the current state and must not notify again: `seen` ends up as one false and one
    // true.
    Input::FeedFocus(false);
    Input::Update();
    EXPECT_FALSE(Input::hasFocus());
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
    // The forced release is reported like a normal one, so code that pairs key down with key up
    // gets its second half.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Input::FeedTouchMove(1, {9, 9}); // the lost finger moves nothing
    Input::FeedFocus(true);
    Input::Update();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // The handler refers to the local `seen`, so it has to go before the test returns.
    Input::FocusChanged().Remove(this);
}

} // namespace
} // namespace sawfly
