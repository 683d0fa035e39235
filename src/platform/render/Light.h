#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace sawfly {

class RenderSystem;

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

// A light. Directional lights shine along their object's +Z; point lights reach `range`.
class Light : public Component {
    SAWFLY_COMPONENT(Light)
  public:
    ~Light() override;

    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30; // degrees, spot lights
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
    int cullingMask = -1;

    bool castsShadows() const { return shadows != LightShadows::None; }

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

  private:
    RenderSystem* system_ = nullptr;
};

} // namespace sawfly
