#pragma once
#include "platform/input/KeyCode.h"
#include "platform/math/Math.h"

union SDL_Event;

namespace sawfly {

// Hands SDL's input events to Input, in drawable pixels from the bottom-left corner.
// Fingers are touches; the real mouse's left button is touch 0 (the mouse events SDL
// makes up from touches are skipped, so a finger is never two touches). Positions are kept
// on the screen: a mouse dragged out of the window (SDL captures it) stays at the edge.
class SdlInputFeed {
  public:
    // Window size in points and drawable size in pixels, for converting mouse positions.
    void SetGeometry(Vec2 windowSize, Vec2 drawableSize);
    // True when the event was input (touch, mouse, key, focus).
    bool Feed(const SDL_Event& event);

    static KeyCode KeyOf(int sdlKeycode);

  private:
    Vec2 OnScreen(Vec2 pixels) const;
    Vec2 MouseToPixels(int x, int y) const;
    Vec2 window_{1, 1}, drawable_{1, 1};
};

} // namespace sawfly
