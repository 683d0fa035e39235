#pragma once
#include "game/core/SceneRoles.h"
#include "platform/render/Assets.h"
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

class GameController;
class MeshRenderer;

// The energy cake: child objects from whole (index 0) to most eaten, one shown at a time,
// chosen by the percentage of energy left; each state stands for `divisor` points.
class VariousStates : public Component, public IEnergyCake {
    SAWFLY_COMPONENT(VariousStates)
  public:
    Ref<GameController> GC; // from the registry at creation; not stored
    float percentage = 100;
    bool automate = false;
    bool Paint0 = false;
    AssetRef<Material> main;
    std::vector<Ref<Transform>> list;
    int divisor = 0;
    int index = 0;
    Ref<MeshRenderer> outer_source;
    Ref<MeshRenderer> inner_source;
    Ref<MeshRenderer> tube_source;
    std::vector<Ref<MeshRenderer>> allOuter;
    std::vector<Ref<MeshRenderer>> allInner;
    std::vector<Ref<MeshRenderer>> allTubes;

    void Awake() override;
    void Start() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

    // The energy, 0 to 1.
    void EatTheCake(float newVal) override;
    // Shows the cake whole until the next EatTheCake; returns the percentage it had.
    float FinalReset() override;
    // Copies the three source materials onto every state.
    void ColorSwitch();
};

} // namespace sawfly
