#pragma once
#include "platform/io/Fields.h"
#include "platform/scene/Component.h"

namespace sawfly {

class GameController;

// Holds the level's spawn point and the game controller; nothing reads them yet.
class LevelMaster : public Component {
    SAWFLY_COMPONENT(LevelMaster)
  public:
    Ref<GameController> GC;
    Ref<GameObject> PlayerDefaultSpawnPoint;

    void Start() override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
