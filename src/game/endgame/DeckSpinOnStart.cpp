/*
 * Holds one subscription to the game-start event, taken in Start and dropped when the component is
 * disabled or destroyed.
 */
#include "game/endgame/DeckSpinOnStart.h"

#include "game/core/GameController.h"
#include "game/endgame/LastLevelController.h"
#include "platform/io/Fields.h"

namespace sawfly {

void DeckSpinOnStart::Start() {
    // The deck is looked up when the event fires, not here, and an unset one is skipped.
    onGameStart_.Subscribe(GameController::START_THE_GAME(), this, [](DeckSpinOnStart& self) {
        if (LastLevelController* deck = self.Deck.Get())
            deck->SpinTheDeck();
    });
}

void DeckSpinOnStart::OnDisable() {
    onGameStart_.Reset();
}

void DeckSpinOnStart::OnDestroy() {
    onGameStart_.Reset();
}

void DeckSpinOnStart::VisitFields(FieldVisitor& v) {
    Field(v, "Deck", Deck);
}

} // namespace sawfly
