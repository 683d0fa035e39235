/*
 * Hands made-up SDL events to SdlInputFeed and reads the outcome through Input. Every check
 * follows the same order: Feed, then Input::Update, then the query, as the state is read frame by
 * frame. SDL counts mouse places in window points from the top left, whereas Input answers in
 * drawable pixels from the bottom left, so the expected values are both scaled and flipped.
 */
#include "backend/sdl/SdlInputFeed.h"
#include "platform/input/Input.h"
#include "platform/run/RunState.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace sawfly {
namespace {

// A 540x960-point window drawn at twice the pixels (high DPI).
class SdlInputFeedTest : public ::testing::Test {
  protected:
    // Each test is a run of its own, with input of its own.
    RunState run;
    // Declared after the run and before the feed: members are destroyed in reverse order, so the
    // scope closes while its run still exists, and the feed lives wholly inside it.
    RunState::Scope scope{run};
    void SetUp() override { feed.SetGeometry({540, 960}, {1080, 1920}); }
    // Motion and button events keep their coordinates in different members of the SDL_Event union,
    // so the type decides which one is filled. A `which` of 0 stands for a real mouse, unlike
    // SDL_TOUCH_MOUSEID.
    SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    SdlInputFeed feed;
};

TEST_F(SdlInputFeedTest, MouseIsTouchZeroInDrawablePixelsFromTheBottomLeft) {
    feed.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    Input::Update();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // Twice (100, 200) is (200, 400) from the top, so y becomes 1920 - 400 = 1520.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(200, 1920 - 400));
    feed.Feed(Mouse(SDL_MOUSEMOTION, 0, 0));
    Input::Update();
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(0, 1920));
    feed.Feed(Mouse(SDL_MOUSEBUTTONUP, 0, 960));
    Input::Update();
    // An ended touch can still be read in the frame of its release.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(0, 0));
}

TEST_F(SdlInputFeedTest, AMouseOrFingerOutsideTheWindowStaysAtItsEdge) {
    // A held button captures the mouse, so SDL reports places beyond the window.
    feed.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    // Held to the window this is (0, 960), the bottom left corner, hence (0, 0) in Input's terms.
    feed.Feed(Mouse(SDL_MOUSEMOTION, -40, 2000));
    Input::Update();
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(0, 0));
    feed.Feed(Mouse(SDL_MOUSEMOTION, 9000, -7));
    Input::Update();
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(1080, 1920));
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 5;
    // Finger places are fractions of the window: 1.25 is held to 1 and -0.5 to 0, the top right
    // corner.
    f.tfinger.x = 1.25f;
    f.tfinger.y = -0.5f;
    feed.Feed(f);
    Input::Update();
    // The mouse button was never released, so the finger comes second.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(1080, 1920));
}

TEST_F(SdlInputFeedTest, FingersAreTouchesAndTheirMadeUpMouseEventsAreSkipped) {
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 77;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.1f; // near the top
    feed.Feed(f);
    // The same spot as the finger, 0.25 * 540 = 135 and 0.1 * 960 = 96, marked as SDL's own copy
    // of a touch. Counting it would give two touches for one finger.
    feed.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 135, 96, SDL_TOUCH_MOUSEID));
    Input::Update();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(270, 1728));
    EXPECT_FALSE(Input::GetMouseButton(0));
    f.type = SDL_FINGERUP;
    feed.Feed(f);
    Input::Update();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputFeedTest, KeysAndFocusReachInput) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    const Case cases[] = {{SDLK_ESCAPE, KeyCode::Escape},
                          {SDLK_LEFT, KeyCode::LeftArrow},
                          {SDLK_RIGHT, KeyCode::RightArrow},
                          {SDLK_F11, KeyCode::F11},
                          {SDLK_a, KeyCode::A},
                          {SDLK_7, KeyCode::Alpha7}};
    for (const Case& c : cases) {
        EXPECT_EQ(SdlInputFeed::KeyOf(c.sdl), c.key);
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.sdl;
        feed.Feed(e);
        Input::Update();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GetKeyName(c.sdl);
        // No key-up is sent between the cases; each uses a different key, so one still held does
        // not disturb the next.
        e.key.repeat = 1; // held: no new press
        feed.Feed(e);
        Input::Update();
        EXPECT_FALSE(Input::GetKeyDown(c.key));
    }
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(feed.Feed(w));
    Input::Update();
    EXPECT_FALSE(Input::hasFocus());
}

} // namespace
} // namespace sawfly
