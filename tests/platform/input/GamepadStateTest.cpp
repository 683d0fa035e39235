#include "platform/input/Gamepad.h"

#include <gtest/gtest.h>

using namespace sawfly;

TEST(GamepadState, APressIsSeenOnceEvenWhenReleasedBeforeTheRead) {
    GamepadState pad;
    const std::uint32_t a = GamepadState::MaskOf(GamepadButton::A);
    const std::uint32_t start = GamepadState::MaskOf(GamepadButton::Start);
    // A tap between two frames.
    pad.SetButton(GamepadButton::A, true);
    pad.SetButton(GamepadButton::A, false);
    EXPECT_FALSE(pad.held(GamepadButton::A));
    EXPECT_EQ(pad.TakePresses(), a);
    EXPECT_EQ(pad.TakePresses(), 0u);
    // Held across reads: one press; a second pad's "down" for a held button is no new press.
    pad.SetButton(GamepadButton::Start, true);
    pad.SetButton(GamepadButton::Start, true);
    EXPECT_EQ(pad.TakePresses(), start);
    EXPECT_TRUE(pad.held(GamepadButton::Start));
    EXPECT_EQ(pad.TakePresses(), 0u);
}

TEST(GamepadState, AxesAreClampedAndEverythingLetsGoWhenThePadsGo) {
    GamepadState pad;
    pad.SetAxis(GamepadAxis::LeftX, -1.0001f);
    pad.SetAxis(GamepadAxis::RightTrigger, 3);
    EXPECT_EQ(pad.axis(GamepadAxis::LeftX), -1);
    EXPECT_EQ(pad.axis(GamepadAxis::RightTrigger), 1);
    pad.SetButton(GamepadButton::DpadLeft, true);
    pad.ReleaseAll();
    EXPECT_FALSE(pad.held(GamepadButton::DpadLeft));
    EXPECT_EQ(pad.axis(GamepadAxis::LeftX), 0);
    EXPECT_EQ(pad.TakePresses(), GamepadState::MaskOf(GamepadButton::DpadLeft)) << "pressed before it went";
    // Unknown buttons and axes (from a newer SDL) are ignored.
    pad.SetButton(GamepadButton::Count, true);
    pad.SetAxis(GamepadAxis::Count, 1);
    EXPECT_EQ(pad.TakePresses(), 0u);
}
