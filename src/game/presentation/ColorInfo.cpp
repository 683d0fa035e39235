/*
 * Colours an enemy once at start with a material drawn from the colour manager. A regular enemy's
 * renderers are given the drawn material itself as shared, while a boss takes only its colour,
 * which also goes to the HUD icon.
 */
#include "game/presentation/ColorInfo.h"

#include "game/presentation/ColorManager.h"
#include "game/presentation/hudManager.h"
#include "platform/io/Fields.h"
#include "platform/render/Renderer.h"

namespace sawfly {

void ColorInfo::Start() {
    ColorManager* colors = ColorManager::Instance();
    MaterialPtr m = colors ? colors->GetEnemyMaterial() : nullptr;
    // Without enemy materials the figure keeps the look it was made with.
    if (!m)
        return;
    if (isBoss) {
        const Color tint = m->color();
        if (hudManager* hud = hudManager::Instance())
            hud->SetBossIconColor(tint);
        if (Renderer* r = color.Get()) {
            // The tint goes on the boss's own material, so the drawn enemy material is not
            // recoloured. The other parts then use this same material and match it.
            MaterialPtr own = r->material();
            own->SetColor(tint);
            if (Renderer* r2 = color_2.Get())
                r2->SetMaterial(own);
            for (const Ref<Renderer>& part : otherParts)
                if (Renderer* p = part.Get())
                    p->SetMaterial(own);
        }
        return;
    }
    if (Renderer* r = color.Get())
        r->SetSharedMaterial(m);
    if (Renderer* r2 = color_2.Get())
        r2->SetSharedMaterial(m);
    for (const Ref<Renderer>& part : otherParts)
        if (Renderer* p = part.Get())
            p->SetSharedMaterial(m);
}

void ColorInfo::VisitFields(FieldVisitor& v) {
    Field(v, "color", color);
    Field(v, "color_2", color_2);
    Field(v, "isBoss", isBoss);
    Field(v, "otherParts", otherParts);
}

} // namespace sawfly
