/*
 * Follows each touch from its first frame to its last and turns it into a button press, a swipe or
 * a click. Process keeps one track per finger id and decides at the start whether the touch
 * belongs to a UI button. Button touches only update and press that button; the others raise the
 * per-run swipe and click events. Tracks whose touch is gone are removed at the end of each call.
 */
#include "platform/input/SwipeDetector.h"

#include "platform/input/Input.h"
#include "platform/run/RunState.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiHitTest.h"

#include <cmath>

namespace sawfly {

namespace {
// Each run hears its own swipes.
struct SwipeEvents {
    StaticEvent<SwipeData> swipe;
    StaticEvent<> click;
};
} // namespace

StaticEvent<SwipeData>& SwipeDetector::OnSwipe() {
    return RunLocal<SwipeEvents>().swipe;
}

StaticEvent<>& SwipeDetector::OnClick() {
    return RunLocal<SwipeEvents>().click;
}

SwipeDirection SwipeDetector::DirectionOf(Vec2 d) {
    // A travel of (3, -5) is taller than wide and points down, so it gives Down.
    if (std::fabs(d.x) > std::fabs(d.y))
        return d.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    return d.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
}

void SwipeDetector::Process(World& world, Vec2 screen) {
    // On a screen 1000 pixels high the travel must exceed 40 pixels.
    const float threshold = kSwipeFraction * screen.y;
    // Copied: handlers may feed input or touch the detector's world.
    std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        auto it = tracks_.find(t.fingerId);
        // Finger ids are reused, so Began replaces a track left under the same id. A touch that
        // landed and lifted within one update arrives as Ended without Began, so a missing track
        // starts one too.
        if (it == tracks_.end() || t.phase == TouchPhase::Began) {
            Track track;
            track.start = t.startPosition;
            if (Button* b = UiHitTest(world, t.startPosition, screen)) {
                track.button = b;
                track.onButton = true;
            }
            it = tracks_.insert_or_assign(t.fingerId, track).first;
        }
        Track& track = it->second;
        const bool lifted = t.phase == TouchPhase::Ended;
        const bool finished = lifted || t.phase == TouchPhase::Canceled;

        if (track.onButton) {
            Button* b = track.button.Get();
            bool over = b && b->IsInteractable();
            if (over) {
                // Measured at rest: the held control's own shrink does not push the finger off.
                const bool wasHeld = b->held();
                b->SetHeld(false);
                auto* rt = b->gameObject().GetComponent<RectTransform>();
                over = rt && rt->GetScreenRect(screen).Contains(t.position);
                b->SetHeld(wasHeld);
            }
            if (b)
                b->SetHeld(over && !finished);
            const bool release = lifted && over;
            // Erasing the track destroys its reference, so a copy is kept for the press. The press
            // comes last because its handlers may change the tracks.
            Ref<Button> keep = track.button;
            if (finished)
                tracks_.erase(it);
            if (release)
                keep->Press();
            continue;
        }

        bool swipe = false, click = false;
        SwipeData data;
        if (!track.swiped && t.phase != TouchPhase::Canceled) {
            Vec2 travel = t.position - track.start;
            if (glm::length(travel) > threshold) {
                track.swiped = swipe = true;
                data = {track.start, t.position, DirectionOf(travel)};
            }
        }
        // A touch that crosses the threshold on the frame it lifts has just been marked as swiped,
        // so it does not click as well.
        if (lifted && !track.swiped)
            click = true;
        // Removed before the events are raised, since a handler may call Clear and leave the
        // iterator invalid.
        if (finished)
            tracks_.erase(it);
        if (swipe)
            OnSwipe().Invoke(data);
        if (click)
            OnClick().Invoke();
    }
    // Touches that vanished without an end (input reset) are dropped.
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        bool live = false;
        for (const Touch& t : touches)
            live = live || t.fingerId == it->first;
        // The button would otherwise stay held, as no later frame follows this touch.
        if (!live)
            if (Button* b = it->second.button.Get())
                b->SetHeld(false);
        it = live ? std::next(it) : tracks_.erase(it);
    }
}

} // namespace sawfly
