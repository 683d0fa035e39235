#pragma once
#include "game/core/GameHud.h"
#include "game/core/GameTypes.h"
#include "game/core/Singleton.h"
#include "platform/scene/StaticEvent.h"

namespace sawfly {

// The total score over all levels. It lives in the saved progress record only, so the
// reward, the upgrade cards and the HUD share one value: this reads it truncated toward
// zero and writes it back there.
class TotalScoreValue {
  public:
    operator int() const;
    TotalScoreValue& operator=(int value);
    TotalScoreValue& operator+=(int value);
};

// Owns the state of a running level: state and phase, score, multiplier, stars.
class GameController : public Singleton<GameController> {
    SAWFLY_COMPONENT(GameController)
  public:
    bool RUMBLE_ENABLED = false;
    static StaticEvent<>& START_THE_GAME();
    static StaticEvent<GameState>& GAME_STATE_CHANGE();

    Ref<GameHud> HUD;
    GameState currentGameState = GameState::PAUSE;
    GamePhase _GamePhase = GamePhase::MAIN_GAME;
    Color32 DefaultEnergyColor{255, 255, 255, 255};
    float LevelLengthInSeconds = 0;
    float SCORE_MULTIPLIER = 0;
    int GAME_SCORE = 0;
    TotalScoreValue TOTAL_SCORE;
    int STAR_COUNT = 3;

    void Start() override;
    void VisitFields(FieldVisitor& v) override;

    void StartTheGame(GameHud* _hud);
    void UpdateScore(int score);
    void UpdateScoreMultiplier(float score);
    int ApplyGameMultiplier();
    void LevelComplete();
    void GameOver();
    void PauseTheGame(bool _pause);
    void UpdateLives(int lives);
    void ResetThisLevel();
    void LoadNextLevel();

    // Forwarded to the HUD.
    void UpdateHuDProgress(float progress);
    void UpdateHuDScore(float score);
    void UpdateHuDScoreMultiplier(float score);
    void UpdateEnergyConsumption(float _progress);
    void UpdateEnergyConsumptionColor(Color32 _consumptionColor);
    void TurnOffTheUI(bool boss);
    float DecreaseBossHealthUI(float _health);
    // The number of the level on screen, counted from 1.
    int CurrentLevelNumber() const;
};

} // namespace sawfly
