/*
 * Moves a row of door blocks by exchanging their places, while the order of the Deck list itself
 * stays fixed. Start shuffles once; SpinTheDeck runs StartTheRoulette as a coroutine that shifts
 * the doors on each playing tick, and DisableTheDeckRotation stops it before stripping them. Deck,
 * DoorMeshes and DoorMesheFilters are matched by index, so the lists must be kept in the same
 * order.
 */
#include "game/endgame/LastLevelController.h"

#include "game/actors/FinalBlock.h"
#include "game/core/GameController.h"
#include "platform/io/Fields.h"
#include "platform/mesh/Sliceable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/services/Random.h"

#include <utility>

namespace sawfly {

namespace {

void Strip(World& world, Component* c) {
    if (!c)
        return;
    c->SetEnabled(false); // off at once; gone at the end of the frame
    world.Destroy(c);
}

} // namespace

void LastLevelController::Start() {
    GC = GameController::Instance();
    ShufflTheDeck();
}

void LastLevelController::ShufflTheDeck() {
    int n = static_cast<int>(Deck.size());
    while (n > 1) {
        // The upper bound is exclusive: with five entries k falls in 0 to 4 and n then drops to 4.
        // k may equal n, which leaves that door where it is.
        const int k = Random::Range(0, n);
        --n;
        Transform* a = Deck[static_cast<size_t>(k)].Get();
        Transform* b = Deck[static_cast<size_t>(n)].Get();
        if (a && b) {
            const Vec3 pa = a->localPosition();
            a->SetLocalPosition(b->localPosition());
            b->SetLocalPosition(pa);
        }
        const size_t ks = static_cast<size_t>(k), ns = static_cast<size_t>(n);
        if (ks < DoorMesheFilters.size() && ns < DoorMesheFilters.size() && ks < DoorMeshes.size() &&
            ns < DoorMeshes.size()) {
            MeshFilter* fk = DoorMesheFilters[ks].Get();
            MeshFilter* fn = DoorMesheFilters[ns].Get();
            // The filter at k is overwritten first, so its old mesh has to come from DoorMeshes.
            // That list is swapped as well, or the next shuffle would hand out a stale mesh.
            MeshPtr meshK = DoorMeshes[ks].Get();
            if (fk && fn)
                fk->SetSharedMesh(fn->sharedMesh());
            if (fn)
                fn->SetSharedMesh(meshK);
            std::swap(DoorMeshes[ks], DoorMeshes[ns]);
        }
    }
}

void LastLevelController::ShiftOneToLeftInArray() {
    if (Deck.empty())
        return;
    Transform* first = Deck.front().Get();
    const Vec3 remembered = first ? first->position() : Vec3(0);
    // Front to back, each door reads its neighbour's place before that neighbour moves, so places
    // A, B, C become B, C, A.
    for (size_t i = 0; i + 1 < Deck.size(); ++i) {
        Transform* here = Deck[i].Get();
        Transform* next = Deck[i + 1].Get();
        if (here && next)
            here->SetPosition(next->position());
    }
    if (Transform* last = Deck.back().Get())
        last->SetPosition(remembered);
}

Routine LastLevelController::StartTheRoulette() {
    for (;;) {
        GameController* gc = GC ? GC.Get() : GameController::Instance();
        // A missing controller counts as game over and ends the spin.
        const GameState state = gc ? gc->currentGameState : GameState::GAMEOVER;
        if (state == GameState::GAMEOVER)
            co_return;
        if (state == GameState::PLAYING)
            ShiftOneToLeftInArray();
        co_await WaitForSeconds{AccelarationTime};
    }
}

void LastLevelController::SpinTheDeck() {
    // A second coroutine beside a running one would shift the deck twice per interval.
    if (DeckRoulette)
        StopCoroutine(DeckRoulette);
    DeckRoulette = StartCoroutine(StartTheRoulette());
}

void LastLevelController::DisableTheDeckRotation() {
    if (DeckRoulette) {
        StopCoroutine(DeckRoulette);
        DeckRoulette = {};
    }
    for (const auto& entry : Deck) {
        Transform* t = entry.Get();
        if (!t)
            continue;
        GameObject& door = t->gameObject();
        Strip(world(), door.GetComponent<FinalBlock>());
        Strip(world(), door.GetComponent<Sliceable>());
        Strip(world(), door.GetComponent<BoxCollider>());
    }
}

void LastLevelController::VisitFields(FieldVisitor& v) {
    Field(v, "AccelarationTime", AccelarationTime);
    Field(v, "Deck", Deck);
    Field(v, "DoorMeshes", DoorMeshes);
    Field(v, "DoorMesheFilters", DoorMesheFilters);
}

} // namespace sawfly
