/*
 * Registers the tuning singleton, applies its frame rate to the world, works out the playfield
 * width and looks up level descriptions by scene number.
 */
#include "game/core/GlobalVariables.h"

namespace sawfly {

void GlobalVariables::CreationStep() {
    Singleton::CreationStep();
    world().targetFrameRate = TargetFrameRate;
    // Measured once, at creation: borders at x -3 and 3, otherwise level, give 6. With the width
    // hardcoded or a border missing, WorldWidthInUnits keeps its stored value.
    if (!WidthHardcoded && LeftBorder && RightBorder)
        WorldWidthInUnits = glm::distance(LeftBorder->position(), RightBorder->position());
}

const LevelInfo* GlobalVariables::DescriptionOf(int sceneId) const {
    // With three descriptions, ids 1 to 3 map to indexes 0 to 2, while 0 and 4 give nullptr. The
    // pointer returned goes stale if the vector is resized.
    if (sceneId < 1 || sceneId > static_cast<int>(LevelDescriptions.size()))
        return nullptr;
    return &LevelDescriptions[static_cast<size_t>(sceneId - 1)];
}

void GlobalVariables::VisitFields(FieldVisitor& v) {
    Field(v, "LeftBorder", LeftBorder);
    Field(v, "RightBorder", RightBorder);
    Field(v, "WidthHardcoded", WidthHardcoded);
    Field(v, "WorldWidthInUnits", WorldWidthInUnits);
    Field(v, "TargetFrameRate", TargetFrameRate);
    Field(v, "PlayerStartLives", PlayerStartLives);
    Field(v, "MAXMIMUM_ENERGY", MAXMIMUM_ENERGY);
    Field(v, "EnergyDepleteRate", EnergyDepleteRate);
    Field(v, "EndgameEnergyDepleteRate", EndgameEnergyDepleteRate);
    Field(v, "EnergyReplenishRate", EnergyReplenishRate);
    Field(v, "ExceedingLifeScore", ExceedingLifeScore);
    Field(v, "CrystalScore", CrystalScore);
    Field(v, "EnemyCuttingScore", EnemyCuttingScore);
    Field(v, "ScoreBonusMultiplierPerTube", ScoreBonusMultiplierPerTube);
    Field(v, "WebsiteURL", WebsiteURL);
    Field(v, "LevelDescriptions", LevelDescriptions);
}

} // namespace sawfly
