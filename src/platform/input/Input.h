#pragma once
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Math.h"
#include "platform/scene/StaticEvent.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace sawfly {

// One event as fed to Input, for whoever records or replays them.
struct InputEvent {
    enum class Type { TouchDown, TouchMove, TouchUp, MousePosition, MouseButton, Key, Focus } type;
    std::int64_t source = 0;
    Vec2 position{0};
    int code = 0; // mouse button or key
    bool down = false;
};

// The input state that the game reads during a frame: touches, the mouse, keys and window
// focus. Each run (world) has its own (see RunState).
//
// A backend (or a test, or the autoplayer) feeds events at any time with the Feed*
// calls; they take effect together at the next Update, which the input system runs at
// the start of each frame. Between two updates the state stands still, so every reader
// in a frame sees the same touches.
//
// The left mouse button is a touch as well: while it is held there is a touch for it,
// with finger id 0 unless a finger holds 0 already. Finger ids are the lowest free ones.
class Input {
  public:
    static constexpr int kMouseButtons = 3; // 0 left, 1 right, 2 middle
    // Source key of the left mouse button's touch.
    static constexpr std::int64_t kMouseSource = -1;

    // --- reading (what the game uses)
    static int touchCount();
    // The i-th touch, in the order they began. Out of range: a default touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button); // pressed this frame
    static bool GetMouseButtonUp(int button);   // released this frame
    static Vec2 mousePosition();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key); // pressed this frame
    static bool GetKeyUp(KeyCode key);   // released this frame

    static bool hasFocus();
    // Raised by Update when the window gains (true) or loses (false) focus.
    static StaticEvent<bool>& FocusChanged();

    // --- feeding (backends, tests, the autoplayer)
    // `source` tells fingers apart (any number the feeder keeps per finger).
    static void FeedTouchDown(std::int64_t source, Vec2 position);
    static void FeedTouchMove(std::int64_t source, Vec2 position);
    static void FeedTouchUp(std::int64_t source, Vec2 position);
    static void FeedMousePosition(Vec2 position);
    static void FeedMouseButton(int button, bool down);
    static void FeedKey(KeyCode key, bool down);
    // Losing focus cancels every touch and releases every key and button.
    static void FeedFocus(bool focused);
    // Any of the above, as a value.
    static void Feed(const InputEvent& event);
    // Sees every fed event before it is queued; one that returns false drops it. Empty:
    // everything is queued.
    static void SetFeedFilter(std::function<bool(const InputEvent&)> filter);

    // Applies the fed events: last frame's ended touches go, the others turn stationary,
    // then the new events move them. Called once per frame by the input system.
    static void Update();
};

} // namespace sawfly
