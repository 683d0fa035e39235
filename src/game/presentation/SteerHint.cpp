#include "game/presentation/SteerHint.h"

#include "game/core/GameController.h"
#include "platform/input/Input.h"
#include "platform/io/Fields.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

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
        for (const Touch& t : Input::touches())
            if (t.phase == TouchPhase::Moved) {
                steered_ = true;
                gameObject().SetActive(false);
                return;
            }
    }
    time_ += world().time().deltaTime;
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
