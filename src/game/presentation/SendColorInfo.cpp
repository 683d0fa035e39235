/*
 * Passes the renderer's shared material to the HUD once, in Start, and does nothing if either is
 * absent; a material assigned later is not passed on from here.
 */
#include "game/presentation/SendColorInfo.h"

#include "game/presentation/hudManager.h"
#include "platform/io/Fields.h"
#include "platform/render/Renderer.h"

namespace sawfly {

void SendColorInfo::Start() {
    Renderer* r = self.Get();
    hudManager* hud = hudManager::Instance();
    if (r && hud)
        hud->SetGameOverDroneMaterial(r->sharedMaterial());
}

void SendColorInfo::VisitFields(FieldVisitor& v) {
    Field(v, "self", self);
}

} // namespace sawfly
