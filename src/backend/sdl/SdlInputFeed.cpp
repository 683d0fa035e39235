/*
 * Converts SDL touch, mouse, key and focus events into calls on Input. Positions pass through the
 * geometry last given to SetGeometry, which must be refreshed whenever the window changes size,
 * and end up in drawable pixels with y pointing up. Feed's result says that an event was of an
 * input kind, even when it was dropped as a repeat, an unmapped key or a mouse copy of a touch.
 */
#include "backend/sdl/SdlInputFeed.h"

#include "platform/input/Input.h"

#include <SDL2/SDL.h>

namespace sawfly {

void SdlInputFeed::SetGeometry(Vec2 window, Vec2 drawable) {
    // A closed window reports 0 by 0; a minimum of 1 keeps MouseToPixels from dividing by zero.
    window_ = glm::max(window, Vec2(1));
    drawable_ = glm::max(drawable, Vec2(1));
}

Vec2 SdlInputFeed::OnScreen(Vec2 p) const {
    return glm::clamp(p, Vec2(0), drawable_);
}

// Scales from points to pixels and flips y. With a 540x960 window and a 1080x1920 drawable, the
// point (100, 200) becomes (200, 1920 - 400) = (200, 1520).
Vec2 SdlInputFeed::MouseToPixels(int x, int y) const {
    Vec2 s = drawable_ / window_;
    return OnScreen({float(x) * s.x, drawable_.y - float(y) * s.y});
}

// Letters, digits and F1 to F12 are mapped by offset, so SDLK_c gives KeyCode::A + 2. This relies
// on KeyCode listing each of these runs without gaps and in the same order as SDL.
KeyCode SdlInputFeed::KeyOf(int k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    default:
        return KeyCode::None;
    }
}

bool SdlInputFeed::Feed(const SDL_Event& e) {
    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Normalised to the window, top-left origin.
        Vec2 p = OnScreen({e.tfinger.x * drawable_.x, (1.f - e.tfinger.y) * drawable_.y});
        // Clears the top two bits, so the source id is never negative and fits in 62 bits.
        std::int64_t source = static_cast<std::int64_t>(e.tfinger.fingerId & 0x3FFFFFFFFFFFFFFF);
        if (e.type == SDL_FINGERDOWN)
            Input::FeedTouchDown(source, p);
        else if (e.type == SDL_FINGERMOTION)
            Input::FeedTouchMove(source, p);
        else
            Input::FeedTouchUp(source, p);
        return true;
    }
    case SDL_MOUSEMOTION:
        // Already delivered as a finger event, so it is reported as handled and dropped.
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            return true;
        Input::FeedMousePosition(MouseToPixels(e.motion.x, e.motion.y));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID)
            return true;
        int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                : e.button.button == SDL_BUTTON_RIGHT  ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
        // Other mouse buttons count as input but are not passed on.
        if (b < 0)
            return true;
        // The position goes first, so that the press or release happens where the event took place
        // and not at the last motion.
        Input::FeedMousePosition(MouseToPixels(e.button.x, e.button.y));
        Input::FeedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Input gets one press for a held key, not SDL's stream of repeats.
        if (e.key.repeat)
            return true;
        KeyCode k = KeyOf(e.key.keysym.sym);
        if (k != KeyCode::None)
            Input::FeedKey(k, e.type == SDL_KEYDOWN);
        return true;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            Input::FeedFocus(false);
            return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            Input::FeedFocus(true);
            return true;
        }
        // Size and close events are not input; SdlBackend::PollEvents deals with them before
        // calling here.
        return false;
    default:
        return false;
    }
}

} // namespace sawfly
