/*
 * Turns an upgrade level into a multiplier that grows by a fixed step per level, and into card
 * text.
 */
#include "game/progress/Upgrades.h"

#include "game/progress/DataManager.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

int Upgrades::Clamp(int level) {
    return std::clamp(level, kFirstLevel, kMaxLevel);
}

// Level 3 gives 1 + 0.1 * 2 = 1.2; level 15 is clamped to 10 and gives 1.9.
float Upgrades::BatteryLife(int level) {
    return 1.f + kBatteryStep * static_cast<float>(Clamp(level) - kFirstLevel);
}

float Upgrades::StrengthRefill(int level) {
    return 1.f + kStrengthStep * static_cast<float>(Clamp(level) - kFirstLevel);
}

std::string Upgrades::NextLevelText(const std::string& key, int level) {
    if (Clamp(level) >= kMaxLevel)
        return "Top level";
    // Every key other than the battery one is treated as strength.
    const bool battery = key == DataManager::kBattaryLevelKey;
    const float step = battery ? kBatteryStep : kStrengthStep;
    return "Next: +" + std::to_string(static_cast<int>(std::lround(step * 100))) + "% " +
           (battery ? "meter life" : "energy a cut");
}

} // namespace sawfly
