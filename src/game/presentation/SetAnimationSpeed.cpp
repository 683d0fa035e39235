/*
 * Makes sure in Awake that an animator exists, so that Start can set its speed parameter; the
 * value is sent once, and later changes to the field are not.
 */
#include "game/presentation/SetAnimationSpeed.h"

#include "platform/io/Fields.h"
#include "platform/render/Animator.h"
#include "platform/scene/GameObject.h"

namespace sawfly {

void SetAnimationSpeed::Awake() {
    if (!GetComponent<Animator>())
        gameObject().AddComponent<Animator>();
}

void SetAnimationSpeed::Start() {
    if (Animator* animator = GetComponent<Animator>())
        animator->SetFloat("Multiplier", Multiplier);
}

void SetAnimationSpeed::VisitFields(FieldVisitor& v) {
    Field(v, "Multiplier", Multiplier);
}

} // namespace sawfly
