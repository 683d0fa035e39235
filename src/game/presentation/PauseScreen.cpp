/*
 * Subscribes to the game's state and start events while enabled and switches the panel from them.
 * Both events end in OnState, which shows the panel for PAUSE alone.
 */
#include "game/presentation/PauseScreen.h"

#include "game/core/GameController.h"
#include "platform/io/Fields.h"

namespace sawfly {

void PauseScreen::OnEnable() {
    if (listening_)
        return;
    listening_ = true;
    onStateChange_.Subscribe(GameController::GAME_STATE_CHANGE(), this,
                             [](PauseScreen& self, GameState s) { self.OnState(s); });
    // The start event carries no state, so it is passed on as PLAYING, which hides the panel.
    onGameStart_.Subscribe(GameController::START_THE_GAME(), this,
                           [](PauseScreen& self) { self.OnState(GameState::PLAYING); });
}

void PauseScreen::OnDisable() {
    // OnDestroy calls this too; the flag makes a second call do nothing.
    if (!listening_)
        return;
    listening_ = false;
    onStateChange_.Reset();
    onGameStart_.Reset();
}

void PauseScreen::OnState(GameState state) {
    if (Panel)
        Panel->SetActive(state == GameState::PAUSE);
}

void PauseScreen::VisitFields(FieldVisitor& v) {
    Field(v, "Panel", Panel);
}

} // namespace sawfly
