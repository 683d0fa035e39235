/*
 * Picks one of two material sets and hands it to three particle renderers, once, in Start. The
 * choice reads the ColorManager's theme at that moment, so a theme applied later does not restyle
 * this object.
 */
#include "game/presentation/WindDustColor.h"

#include "game/presentation/ColorManager.h"
#include "platform/io/Fields.h"
#include "platform/render/ParticleSystemRenderer.h"

namespace sawfly {

namespace {

// An unset renderer is skipped, so an effect may lack some of the three parts.
void Give(const Ref<ParticleSystemRenderer>& r, const AssetRef<Material>& m) {
    if (ParticleSystemRenderer* p = r.Get())
        p->SetSharedMaterial(m.Get());
}

} // namespace

void WindDustColor::Start() {
    ColorManager* colors = ColorManager::Instance();
    // Each link is tested before the next is followed, so a missing manager or theme ends in false
    // and the white set.
    const bool dark = colors && colors->current && colors->current->DarkDust;
    Give(cloud, dark ? Dark_cloud : white_cloud);
    Give(slash_circle_1, dark ? Dark_slash_circle_1 : white_slash_circle_1);
    Give(slash_circle_2, dark ? Dark_slash_circle_2 : white_slash_circle_2);
}

void WindDustColor::VisitFields(FieldVisitor& v) {
    Field(v, "white_cloud", white_cloud);
    Field(v, "white_slash_circle_1", white_slash_circle_1);
    Field(v, "white_slash_circle_2", white_slash_circle_2);
    Field(v, "Dark_cloud", Dark_cloud);
    Field(v, "Dark_slash_circle_1", Dark_slash_circle_1);
    Field(v, "Dark_slash_circle_2", Dark_slash_circle_2);
    Field(v, "cloud", cloud);
    Field(v, "slash_circle_1", slash_circle_1);
    Field(v, "slash_circle_2", slash_circle_2);
}

} // namespace sawfly
