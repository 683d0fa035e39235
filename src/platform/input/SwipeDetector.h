#pragma once
#include "platform/input/SwipeData.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StaticEvent.h"

#include <map>

namespace sawfly {

class Button;
class World;

// Turns touches into gestures, once per frame, from the Input state:
//  - a touch whose travel from where it began exceeds `kSwipeFraction` of the screen's
//    height is a swipe, raised at once (while the finger is still down) in the direction
//    of the travel's dominant axis; a touch makes at most one swipe however far it goes;
//  - a touch lifted without having swiped is a click, raised when it lifts;
//  - a touch that begins on a UI button belongs to the button: it makes no swipe and no
//    click, and presses the button when it lifts over it (a touch dragged off lets go).
// Canceled touches make nothing. Handlers run on the main thread, in the Input phase.
class SwipeDetector {
  public:
    static constexpr float kSwipeFraction = 0.04f;

    // Global gesture events, for every world.
    static StaticEvent<SwipeData>& OnSwipe();
    static StaticEvent<>& OnClick();

    // Direction of a travel by its dominant axis (vertical on a tie).
    static SwipeDirection DirectionOf(Vec2 travel);

    // Reads this frame's touches; `screenSize` in pixels gives the threshold and the UI
    // hit test.
    void Process(World& world, Vec2 screenSize);
    // Forgets the touches being followed.
    void Clear() { tracks_.clear(); }

  private:
    struct Track {
        Vec2 start{0};
        Ref<Button> button;
        bool onButton = false;
        bool swiped = false;
    };
    std::map<int, Track> tracks_; // by finger id
};

} // namespace sawfly
