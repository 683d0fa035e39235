#pragma once
#include "game/core/GameTypes.h"

#include <string>

namespace sawfly {

// Why a level was lost, as the game-over panel tells it.
enum class LossReason { EnergyOut, DroneDown, BeatenByBoss };

// A level lost in a boss fight was lost to the boss, whatever ran out; otherwise the energy
// meter ran empty, or, with energy left, the last propeller went.
LossReason WhyTheLevelWasLost(GamePhase phase, EndingType ending, float energy);

// The panel's line for it.
std::string LossReasonText(LossReason reason);

} // namespace sawfly
