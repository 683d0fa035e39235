/*
 * Picks the cause of a defeat from the game's phase, ending type and energy, and maps each cause
 * to its text.
 */
#include "game/presentation/LossReason.h"

namespace sawfly {

LossReason WhyTheLevelWasLost(GamePhase phase, EndingType ending, float energy) {
    // Tested before energy: a boss fight lost at energy 0 still counts as BeatenByBoss.
    if (phase == GamePhase::END_GAME && ending == EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE)
        return LossReason::BeatenByBoss;
    return energy <= 0 ? LossReason::EnergyOut : LossReason::DroneDown;
}

std::string LossReasonText(LossReason reason) {
    switch (reason) {
    case LossReason::EnergyOut:
        return "OUT OF ENERGY: cut more to keep flying";
    case LossReason::DroneDown:
        return "DRONE DOWN: every propeller is gone";
    case LossReason::BeatenByBoss:
        return "THE BOSS WON: slash faster next time";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

} // namespace sawfly
