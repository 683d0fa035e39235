/*
 * Reads the saved skin index in Awake, then in Start registers with ColorManager and puts on the
 * skin found there. An index without a skin leaves the scene's materials in place, but the drone
 * is registered all the same.
 */
#include "game/presentation/DroneColorManager.h"

#include "game/presentation/ColorManager.h"
#include "game/progress/DataManager.h"
#include "platform/render/MeshRenderer.h"

namespace sawfly {

void DroneColorManager::Awake() {
    // Replaces any id loaded with the scene.
    id = DataManager::Instance()->GetSkinColor();
}

void DroneColorManager::Start() {
    auto* colors = ColorManager::Instance();
    colors->currentDrone = this;
    if (const DroneSkin* skin = colors->GetDroneSkinByID(id))
        ChangeSkin(*skin);
}

void DroneColorManager::ChangeSkin(const DroneSkin& skin) {
    if (DroneBody)
        DroneBody->SetSharedMaterial(skin.DroneBody.Get());
    if (Saw)
        Saw->SetSharedMaterial(skin.Saw.Get());
    // One material serves all rotors; empty slots are skipped.
    for (auto& r : rotors)
        if (r)
            r->SetSharedMaterial(skin.rotors.Get());
}

void DroneColorManager::VisitFields(FieldVisitor& v) {
    Field(v, "DroneBody", DroneBody);
    Field(v, "rotors", rotors);
    Field(v, "Saw", Saw);
    Field(v, "id", id);
}

} // namespace sawfly
