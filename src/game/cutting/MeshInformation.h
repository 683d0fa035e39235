#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace sawfly {

class MeshRenderer;

// On every cuttable object: its animated model shown while alive and its static model that
// the saw cuts, whose main colour is the object's colour.
class MeshInformation : public Component {
    SAWFLY_COMPONENT(MeshInformation)
  public:
    Ref<MeshRenderer> Main;
    Ref<GameObject> AnimatiedSkinned;

    void VisitFields(FieldVisitor& v) override;

    // With false swaps the animated model for the static one; plays the cutting sound either
    // way and returns the static model's colour.
    Color Switch(bool _toDisable);
};

} // namespace sawfly
