#pragma once
#include "game/core/GameTypes.h"
#include "platform/math/Math.h"

namespace sawfly {

// What the game's state shows on screen. The HUD carries it and hands itself to
// GameController::StartTheGame; the controller only ever calls down through it.
class GameHud {
  public:
    virtual ~GameHud() = default;
    virtual void TurnOnTheUI() = 0;
    virtual void TurnOffTheUI(bool boss) = 0;
    virtual void UpdateScore(float score) = 0;
    virtual void UpdateScoreMultiplier(float score) = 0;
    virtual void UpdateProgressBar(float fillNumber) = 0;
    virtual void UpdateEnergyConsumption(float fillNumber) = 0;
    virtual void UpdateEnergyConsumptionColor(Color32 _fillColor) = 0;
    virtual void ShowStars(int starsCount, int level) = 0;
    virtual void GameOver() = 0;
    virtual float SetBossHealthValue(float _value) = 0;
};

} // namespace sawfly
