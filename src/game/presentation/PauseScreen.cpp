#include "game/presentation/PauseScreen.h"

#include "game/core/GameController.h"
#include "platform/io/Fields.h"

namespace sawfly {

void PauseScreen::OnEnable() {
    if (listening_)
        return;
    listening_ = true;
    Ref<PauseScreen> self(this);
    GameController::GAME_STATE_CHANGE().Add(this, [self](GameState s) {
        if (self)
            self->OnState(s);
    });
    GameController::START_THE_GAME().Add(this, [self] {
        if (self)
            self->OnState(GameState::PLAYING);
    });
}

void PauseScreen::OnDisable() {
    if (!listening_)
        return;
    listening_ = false;
    GameController::GAME_STATE_CHANGE().Remove(this);
    GameController::START_THE_GAME().Remove(this);
}

void PauseScreen::OnState(GameState state) {
    if (Panel)
        Panel->SetActive(state == GameState::PAUSE);
}

void PauseScreen::VisitFields(FieldVisitor& v) {
    Field(v, "Panel", Panel);
}

} // namespace sawfly
