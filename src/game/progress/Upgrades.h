#pragma once
#include <string>

namespace sawfly {

// What the two upgrades bought with the total give, level by level. A level runs from
// `kFirstLevel` (what a first run has) to `kMaxLevel`; a saved level outside that range is
// read as the nearest bound.
//
// Battery: a full meter lasts `BatteryLife(level)` times as long as at the first level,
// before the finish line and after it. Strength: every cut refills `StrengthRefill(level)`
// times the energy it gives at the first level.
struct Upgrades {
    static constexpr int kFirstLevel = 1;
    static constexpr int kMaxLevel = 10;
    // Per level above the first.
    static constexpr float kBatteryStep = 0.1f;
    static constexpr float kStrengthStep = 0.15f;

    static int Clamp(int level);
    static float BatteryLife(int level);
    static float StrengthRefill(int level);

    // What the next level of the upgrade saved under `key` ("BattaryLevel" or
    // "StrengthLevel") gives, for its card: "Next: +10% meter life", or "Top level".
    static std::string NextLevelText(const std::string& key, int level);
};

} // namespace sawfly
