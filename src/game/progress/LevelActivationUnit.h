#pragma once
#include "platform/io/Fields.h"
#include "platform/scene/Component.h"

namespace sawfly {

// Reports its level scene to the level loader once the scene has loaded, then goes away.
class LevelActivationUnit : public Component {
    SAWFLY_COMPONENT(LevelActivationUnit)
  public:
    Ref<GameObject> Level; // the level's root, stored inactive

    void Start() override;
    void VisitFields(FieldVisitor& v) override { Field(v, "Level", Level); }
};

} // namespace sawfly
