/*
 * Shows a working mesh with its capsule collider in place of a placeholder while a collider with
 * the chosen tag is inside the trigger, and swaps them back on exit.
 */
#include "game/actors/EnemySwitch.h"

#include "platform/io/Fields.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/MeshRenderer.h"

namespace sawfly {

void EnemySwitch::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Tag))
        return;
    if (GameObject* placeholder = meshRendToDisable.Get())
        placeholder->SetActive(false);
    // The collider goes on only together with a mesh to show.
    if (MeshRenderer* working = meshRendToWork.Get()) {
        if (CapsuleCollider* collider = meshColToWork.Get())
            collider->SetEnabled(true);
        working->SetEnabled(true);
    }
}

void EnemySwitch::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag(Tag))
        return;
    // Unlike on entry, the collider is switched even without a mesh, while the placeholder returns
    // only if there is one.
    if (CapsuleCollider* collider = meshColToWork.Get())
        collider->SetEnabled(false);
    if (MeshRenderer* working = meshRendToWork.Get()) {
        working->SetEnabled(false);
        if (GameObject* placeholder = meshRendToDisable.Get())
            placeholder->SetActive(true);
    }
}

void EnemySwitch::VisitFields(FieldVisitor& v) {
    Field(v, "meshColToWork", meshColToWork);
    Field(v, "meshRendToWork", meshRendToWork);
    Field(v, "meshRendToDisable", meshRendToDisable);
    Field(v, "Tag", Tag);
}

} // namespace sawfly
