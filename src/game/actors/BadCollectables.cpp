/*
 * Carries out a hazard's hit. ExecuteCollectable does the damage, the sound and the event for both
 * roads, while OnTriggerEnter adds the effect and the removal for contact alone.
 */
#include "game/actors/BadCollectables.h"

#include "game/core/CharacterInterfaces.h"
#include "game/presentation/AudioManager.h"
#include "platform/io/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/World.h"

namespace sawfly {

bool BadCollectables::ExecuteCollectable(GameObject& toucher) {
    // The toucher is judged by its interface, not its type. Without IKillable it gets no damage,
    // sound or event, and the false result leaves the hazard armed for the next contact.
    IKillable* killable = toucher.GetComponent<IKillable>();
    if (!killable)
        return false;
    killable->AttemptAKill();
    AudioManager::Instance()->SFX_Damage();
    return Collected();
}

void BadCollectables::OnTriggerEnter(Collider& other) {
    if (!ExecuteCollectable(other.gameObject()))
        return;
    if (ParticleSystem* fx = effect.Get()) {
        fx->transform().SetPosition(other.transform().position());
        fx->Play();
    }
    // Once only: with the collider off no later contact reaches it.
    if (Collider* own = GetComponent<Collider>())
        own->SetEnabled(false);
    GameObject* visual = VisualRepresentation.Get();
    if (!DestroyObject) {
        if (visual)
            if (MeshRenderer* mesh = visual->GetComponent<MeshRenderer>())
                mesh->SetEnabled(false);
        return;
    }
    // Only the visual goes at once; the hazard's own object stays so that the timer can still call
    // Kill.
    if (visual)
        visual->SetActive(false);
    Invoke("Kill", kDestroyDelay, [this] { Kill(); });
}

void BadCollectables::Kill() {
    world().Destroy(&gameObject());
}

void BadCollectables::VisitFields(FieldVisitor& v) {
    Field(v, "effect", effect);
    Field(v, "DestroyObject", DestroyObject);
    Field(v, "VisualRepresentation", VisualRepresentation);
}

} // namespace sawfly
