#pragma once
#include "game/core/SceneRoles.h"
#include "platform/render/Assets.h"
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

class GameController;
class MeshFilter;

// The roulette deck of door blocks. Shuffled at start-up and by every accelerator gate the
// rope passes; can spin (each entry one place to the left per interval); frozen for good
// when the first door is taken.
class LastLevelController : public Component, public IDeckRotation {
    SAWFLY_COMPONENT(LastLevelController)
  public:
    float AccelarationTime = 0;
    Ref<GameController> GC; // from the registry at start-up; not stored
    std::vector<Ref<Transform>> Deck;
    std::vector<AssetRef<Mesh>> DoorMeshes;
    std::vector<Ref<MeshFilter>> DoorMesheFilters;
    RoutineHandle DeckRoulette; // the spin to stop when a door is taken; not stored

    void Start() override;
    void VisitFields(FieldVisitor& v) override;

    // Trades the entries' places (and door meshes, in step) at random.
    void ShufflTheDeck();
    // Every entry takes the next one's place; the last takes the first's.
    void ShiftOneToLeftInArray();
    // Shifts at once, then every AccelarationTime seconds while playing; ends at game over.
    Routine StartTheRoulette();
    // Starts the spin and keeps its handle in DeckRoulette.
    void SpinTheDeck();
    void IncreaseRouletteSpeedBy(float _accelerationTime) { AccelarationTime = _accelerationTime; }
    // Stops the spin and strips pickup, slicer marker and collider from every entry.
    void DisableTheDeckRotation() override;
};

} // namespace sawfly
