#pragma once
#include "platform/scene/Component.h"

#include <string>

namespace sawfly {

class CapsuleCollider;
class MeshRenderer;

// While an object tagged Tag is inside the trigger, a placeholder object is swapped for a
// working mesh and collider.
class EnemySwitch : public Component {
    SAWFLY_COMPONENT(EnemySwitch)
  public:
    Ref<CapsuleCollider> meshColToWork;
    Ref<MeshRenderer> meshRendToWork;
    Ref<GameObject> meshRendToDisable;
    std::string Tag;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
