#pragma once
#include "platform/render/Assets.h"
#include "platform/scene/Component.h"

namespace sawfly {

class ParticleSystemRenderer;

// Gives a wind-dust effect its dark or white materials at start-up, as the current theme
// asks (white when no theme has been applied).
class WindDustColor : public Component {
    SAWFLY_COMPONENT(WindDustColor)
  public:
    AssetRef<Material> white_cloud;
    AssetRef<Material> white_slash_circle_1;
    AssetRef<Material> white_slash_circle_2;
    AssetRef<Material> Dark_cloud;
    AssetRef<Material> Dark_slash_circle_1;
    AssetRef<Material> Dark_slash_circle_2;
    Ref<ParticleSystemRenderer> cloud;
    Ref<ParticleSystemRenderer> slash_circle_1;
    Ref<ParticleSystemRenderer> slash_circle_2;

    void Start() override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly
