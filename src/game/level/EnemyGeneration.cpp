#include "game/level/EnemyGeneration.h"

namespace sawfly {

void EnemyGeneration::RemoveAllEnemies() {}

void EnemyGeneration::RemoveClearGenerateEnemiesBasedOnCount() {}

} // namespace sawfly
