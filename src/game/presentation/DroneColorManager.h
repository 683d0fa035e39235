#pragma once
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

class MeshRenderer;
struct DroneSkin;

// Dresses the drone in the saved skin and registers it for the HUD's skin button.
class DroneColorManager : public Component {
    SAWFLY_COMPONENT(DroneColorManager)
  public:
    Ref<MeshRenderer> DroneBody;
    std::vector<Ref<MeshRenderer>> rotors;
    Ref<MeshRenderer> Saw;
    int id = 0;

    void Awake() override;
    void Start() override;
    void VisitFields(FieldVisitor& v) override;

    void ChangeSkin(const DroneSkin& skin);
};

} // namespace sawfly
