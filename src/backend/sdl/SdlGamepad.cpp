/*
 * Translates SDL's game-controller events into changes of one GamepadState, which all attached
 * controllers share. Device events go to SdlControllers first, and the pad's connected count is
 * then taken from it; button and axis events are mapped by the two lookup functions and written
 * straight to the pad. The result tells the caller whether the event was used up here.
 */
#include "backend/sdl/SdlGamepad.h"

#include "backend/sdl/SdlHaptics.h"

#include <SDL2/SDL.h>

namespace sawfly {

// Buttons without a case here give Count, which FeedGamepad hands to SetButton unfiltered.
GamepadButton GamepadButtonOf(int b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GamepadButton::DpadRight;
    default:
        return GamepadButton::Count;
    }
}

// Count stands for an unknown axis, as it does for buttons.
GamepadAxis GamepadAxisOf(int a) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return GamepadAxis::RightTrigger;
    default:
        return GamepadAxis::Count;
    }
}

bool FeedGamepad(const SDL_Event& e, SdlControllers& controllers, GamepadState& pad) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // Here SDL's `which` is a device index, while in the removal event it is an instance id;
        // the two are not interchangeable.
        controllers.Added(e.cdevice.which);
        pad.SetConnected(static_cast<int>(controllers.count()));
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        controllers.Removed(e.cdevice.which);
        pad.SetConnected(static_cast<int>(controllers.count()));
        // Buttons held on a controller that was pulled out would otherwise stay down, as no
        // release event need follow. While another controller remains, the shared state is left as
        // it is.
        if (controllers.count() == 0)
            pad.ReleaseAll();
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        pad.SetButton(GamepadButtonOf(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        // Scales the signed 16-bit value: 32767 gives 1, 0 gives 0, and -32768 gives slightly less
        // than -1.
        pad.SetAxis(GamepadAxisOf(e.caxis.axis), static_cast<float>(e.caxis.value) / 32767.f);
        return true;
    default:
        return false;
    }
}

} // namespace sawfly
