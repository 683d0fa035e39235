/*
 * Holds one level's ending, length, boss timing and enemy speeds, and lists them for the field
 * visitor under their stored names.
 */
#pragma once
#include "game/core/GameTypes.h"
#include "platform/io/Fields.h"

#include <memory>
#include <vector>

namespace sawfly {

// Per-level description. A copy shares its speed-range array with the original.
struct LevelInfo {
    EndingType TypeOfEnding = EndingType::NOT_INTERACTIVE;
    float LevelDuration = 0;
    float BossHitTimeIntervalMAX = 0;
    float BossHitTimeIntervalMIN = 0;
    float BossLifeMeterDecreaseRate = 0;
    // Each newly built description gets its own array of two zeros. After a copy, a write through
    // either one shows in both, so assign a new array to separate them.
    std::shared_ptr<std::vector<float>> EnemyMoveSpeedRange = std::make_shared<std::vector<float>>(2, 0.f);

    void VisitFields(FieldVisitor& v) {
        Field(v, "TypeOfEnding", TypeOfEnding);
        Field(v, "LevelDuration", LevelDuration);
        Field(v, "BossHitTimeIntervalMAX", BossHitTimeIntervalMAX);
        Field(v, "BossHitTimeIntervalMIN", BossHitTimeIntervalMIN);
        Field(v, "BossLifeMeterDecreaseRate", BossLifeMeterDecreaseRate);
        Field(v, "EnemyMoveSpeedRange", EnemyMoveSpeedRange);
    }
};

} // namespace sawfly
