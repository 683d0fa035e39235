/*
 * Swings a hand sideways on a sine wave and watches touches to learn when the player has steered.
 * Update lists in fingers_ the fingers that go down during PLAYING; the first move by one of them
 * sets steered_ and deactivates the object. OnEnable tests steered_, so a later activation hides
 * the hint again.
 */
#include "game/presentation/SteerHint.h"

#include "game/core/GameController.h"
#include "platform/input/Input.h"
#include "platform/io/Fields.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

void SteerHint::OnEnable() {
    time_ = 0;
    const GameController* gc = GameController::Peek();
    if (steered_ || !gc || gc->CurrentLevelNumber() != 1)
        gameObject().SetActive(false);
}

void SteerHint::Update() {
    const GameController* gc = GameController::Peek();
    if (gc && gc->currentGameState == GameState::PLAYING) {
        for (const Touch& t : Input::touches()) {
            // True when the finger is already listed; a move by one put down before play began
            // does not count.
            const bool fresh = std::find(fingers_.begin(), fingers_.end(), t.fingerId) != fingers_.end();
            if (t.phase == TouchPhase::Began && !fresh)
                fingers_.push_back(t.fingerId);
            else if (t.phase == TouchPhase::Moved && fresh) {
                steered_ = true;
                gameObject().SetActive(false);
                return;
            }
        }
    }
    time_ += world().time().deltaTime;
    // One full swing takes period seconds: with the defaults the hand is at +180 after 0.35 s and
    // back at 0 after 0.7 s.
    if (Transform* hand = Hand.Get())
        if (auto* rt = hand->gameObject().GetComponent<RectTransform>())
            rt->anchoredPosition.x = sway * std::sin(time_ * 2 * 3.14159265f / period);
}

void SteerHint::VisitFields(FieldVisitor& v) {
    Field(v, "Hand", Hand);
    Field(v, "sway", sway);
    Field(v, "period", period);
}

} // namespace sawfly
