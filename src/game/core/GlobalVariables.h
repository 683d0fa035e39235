#pragma once
#include "game/core/LevelInfo.h"
#include "game/core/Singleton.h"

#include <string>

namespace sawfly {

// Tuning values and the per-level descriptions.
class GlobalVariables : public Singleton<GlobalVariables> {
    SAWFLY_COMPONENT(GlobalVariables)
  public:
    Ref<Transform> LeftBorder;
    Ref<Transform> RightBorder;
    bool WidthHardcoded = false;
    float WorldWidthInUnits = 0;
    int TargetFrameRate = 60;
    int PlayerStartLives = 6;
    float MAXMIMUM_ENERGY = 1;
    float EnergyDepleteRate = 0.0005f;
    float EndgameEnergyDepleteRate = 0.001f;
    float EnergyReplenishRate = 0.05f;
    int ExceedingLifeScore = 0;
    int CrystalScore = 0;
    int EnemyCuttingScore = 0;
    float ScoreBonusMultiplierPerTube = 0.2f;
    // The game's page, opened by the title screen's www control; empty hides the control.
    std::string WebsiteURL;
    std::vector<LevelInfo> LevelDescriptions;

    void CreationStep() override;
    void VisitFields(FieldVisitor& v) override;

    // The description of level scene `sceneId` (counted from 1), or nullptr when missing.
    const LevelInfo* DescriptionOf(int sceneId) const;
};

} // namespace sawfly
