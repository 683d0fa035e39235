#include "game/endgame/DeckSpinOnStart.h"

#include "game/core/GameController.h"
#include "game/endgame/LastLevelController.h"
#include "platform/io/Fields.h"

namespace sawfly {

void DeckSpinOnStart::Start() {
    Ref<DeckSpinOnStart> self(this);
    GameController::START_THE_GAME().Add(this, [self] {
        if (self)
            if (LastLevelController* deck = self->Deck.Get())
                deck->SpinTheDeck();
    });
}

void DeckSpinOnStart::OnDisable() {
    GameController::START_THE_GAME().Remove(this);
}

void DeckSpinOnStart::OnDestroy() {
    GameController::START_THE_GAME().Remove(this);
}

void DeckSpinOnStart::VisitFields(FieldVisitor& v) {
    Field(v, "Deck", Deck);
}

} // namespace sawfly
