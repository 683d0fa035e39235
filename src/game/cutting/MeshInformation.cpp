/*
 * Supplies the colour that a cut object gives off, with opaque white standing in when the static
 * model or its material is absent.
 */
#include "game/cutting/MeshInformation.h"

#include "game/presentation/AudioManager.h"
#include "platform/io/Fields.h"
#include "platform/render/MeshRenderer.h"

namespace sawfly {

Color MeshInformation::Switch(bool _toDisable) {
    MeshRenderer* main = Main.Get();
    if (!_toDisable) {
        if (GameObject* animated = AnimatiedSkinned.Get())
            animated->SetActive(false);
        if (main)
            main->SetEnabled(true);
    }
    // Asked for ahead of the early return below, so an object with no static model still sounds
    // when cut.
    if (AudioManager* audio = AudioManager::Instance())
        audio->SFX_Cutting();
    if (!main)
        return Color(1, 1, 1, 1);
    const MaterialPtr m = main->sharedMaterial();
    return m ? m->color() : Color(1, 1, 1, 1);
}

void MeshInformation::VisitFields(FieldVisitor& v) {
    Field(v, "Main", Main);
    Field(v, "AnimatiedSkinned", AnimatiedSkinned);
}

} // namespace sawfly
