#pragma once
#include "platform/input/Gamepad.h"

union SDL_Event;

namespace sawfly {

class SdlControllers;

// Hands SDL's game-controller events to a GamepadState: pads coming and going (opened
// and closed in `controllers`, which also serves rumble), buttons and axes. True when the
// event was a controller's.
bool FeedGamepad(const SDL_Event& event, SdlControllers& controllers, GamepadState& pad);

GamepadButton GamepadButtonOf(int sdlButton);
GamepadAxis GamepadAxisOf(int sdlAxis);

} // namespace sawfly
