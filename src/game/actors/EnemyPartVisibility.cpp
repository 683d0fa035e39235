/*
 * Passes a part's loss of visibility to the nearest EnemyScript, searching from its parent upward.
 */
#include "game/actors/EnemyPartVisibility.h"

#include "game/actors/EnemyScript.h"
#include "platform/scene/GameObject.h"

namespace sawfly {

void EnemyPartVisibility::OnBecameInvisible() {
    Transform* parent = transform().parent();
    if (EnemyScript* enemy = parent ? parent->gameObject().GetComponentInParent<EnemyScript>() : nullptr)
        enemy->OnBecameInvisible();
}

} // namespace sawfly
