#pragma once
#include "platform/input/Gamepad.h"

namespace sawfly {

// The desktop keyboard read as a gamepad, for the pad's player: the arrows and W, A, S, D
// are the d-pad (they steer in a level and move the focus on a panel), Space and Enter
// are the A button (the title swipe, the end game's slash, a press of the focused button),
// Esc is B (it takes the title's focus away; it pauses and resumes as ever besides).
//
// Read once a frame, between two frames: it sees the keys of the frame that just ran, so a
// key pressed and let go within one frame still counts as one press.
class KeyboardPad {
  public:
    void Read(GamepadState& into) const;
};

} // namespace sawfly
