/*
 * Applies single hits and recoveries through the toolkit on the same object. The count is written
 * before the toolkit's own LoseLife or RecoverLife runs, so the reaction sees the new value.
 */
#include "game/player/Health.h"

#include "game/core/CharacterInterfaces.h"
#include "platform/io/Fields.h"

namespace sawfly {

void Health::Start() {
    HealthInfo = GetComponent<IHealthToolKit>();
}

IHealthToolKit* Health::Toolkit() {
    // Covers a call that comes before Start.
    if (!HealthInfo)
        HealthInfo = GetComponent<IHealthToolKit>();
    return HealthInfo.Get();
}

int Health::LoseLife() {
    IHealthToolKit* kit = Toolkit();
    if (!kit)
        return 0;
    kit->SetLives(kit->GetLives() - 1);
    return kit->LoseLife();
}

int Health::RecoverLife() {
    IHealthToolKit* kit = Toolkit();
    if (!kit)
        return 0;
    kit->SetLives(kit->GetLives() + 1);
    return kit->RecoverLife();
}

} // namespace sawfly
