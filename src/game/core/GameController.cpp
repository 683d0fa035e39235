#include "game/core/GameController.h"

#include "game/presentation/hudManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/SceneLoadingController.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sawfly {

namespace {
// Each event starts with one handler that does nothing.
const int kNoOp = 0;
} // namespace

StaticEvent<>& GameController::START_THE_GAME() {
    static StaticEvent<>* ev = [] {
        auto* e = new StaticEvent<>();
        e->Add(&kNoOp, [] {});
        return e;
    }();
    return *ev;
}

StaticEvent<GameState>& GameController::GAME_STATE_CHANGE() {
    static StaticEvent<GameState>* ev = [] {
        auto* e = new StaticEvent<GameState>();
        e->Add(&kNoOp, [](GameState) {});
        return e;
    }();
    return *ev;
}

TotalScoreValue::operator int() const {
    DataManager* dm = DataManager::Instance();
    if (!dm || std::isnan(dm->data.TotalScore))
        return 0;
    double whole = std::trunc(static_cast<double>(dm->data.TotalScore));
    return static_cast<int>(
        std::clamp<double>(whole, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

TotalScoreValue& TotalScoreValue::operator=(int value) {
    if (DataManager* dm = DataManager::Instance())
        dm->data.TotalScore = static_cast<float>(value);
    return *this;
}

TotalScoreValue& TotalScoreValue::operator+=(int value) {
    // In a wider type, so that a reward near the cap cannot overflow; saved within the cap.
    double sum = static_cast<double>(static_cast<int>(*this)) + value;
    return *this = static_cast<int>(
               std::clamp<double>(sum, std::numeric_limits<int>::min(), DataManager::kMaxTotalScore));
}

void GameController::Start() {
    GAME_SCORE = 0;
    Services::Analytics().Initialize();
    if (RUMBLE_ENABLED)
        Services::Haptics().SetEnabled(true);
}

int GameController::CurrentLevelNumber() const {
    return DataManager::Instance()->data.CurrentLevel;
}

void GameController::StartTheGame(hudManager* _hud) {
    if (!HUD)
        HUD = _hud;
    if (HUD)
        HUD->TurnOnTheUI();
    SCORE_MULTIPLIER = 0;
    GAME_SCORE = 0;
    UpdateScore(-1);
    if (HUD) {
        HUD->UpdateScoreMultiplier(0);
        HUD->UpdateEnergyConsumption(1);
    }
    UpdateEnergyConsumptionColor(DefaultEnergyColor);
    currentGameState = GameState::PLAYING;
    Services::Analytics().ProgressionEvent(ProgressionStatus::Start, std::to_string(CurrentLevelNumber()),
                                           std::nullopt);
    START_THE_GAME().Invoke();
}

void GameController::UpdateScore(int score) {
    if (score == -1)
        GAME_SCORE = 0;
    else
        GAME_SCORE += score;
    if (HUD)
        HUD->UpdateScore(static_cast<float>(GAME_SCORE));
}

void GameController::UpdateScoreMultiplier(float score) {
    float s = score == -1.f ? 0.f : SCORE_MULTIPLIER + score;
    float p = s * 100.f;
    double whole = std::nearbyint(static_cast<double>(p)); // ties to even
    SCORE_MULTIPLIER = static_cast<float>(whole) / 100.f;
    if (HUD)
        HUD->UpdateScoreMultiplier(SCORE_MULTIPLIER);
}

int GameController::ApplyGameMultiplier() {
    float m = SCORE_MULTIPLIER * static_cast<float>(GAME_SCORE);
    Log::Write(std::to_string(GAME_SCORE) + " in multiplier ");
    GAME_SCORE = static_cast<int>(std::trunc(m));
    return GAME_SCORE;
}

void GameController::LevelComplete() {
    currentGameState = GameState::GAMEOVER;
    UpdateEnergyConsumptionColor(DefaultEnergyColor);
    int n = CurrentLevelNumber();
    auto& analytics = Services::Analytics();
    analytics.ProgressionEvent(ProgressionStatus::Complete, "Level " + std::to_string(n), GAME_SCORE);
    analytics.DesignEvent("Level" + std::to_string(n) + ":Win:Stars", static_cast<float>(STAR_COUNT));
    if (HUD)
        HUD->ShowStars(STAR_COUNT, n);
    GAME_STATE_CHANGE().Invoke(GameState::GAMEOVER);
}

void GameController::GameOver() {
    currentGameState = GameState::GAMEOVER;
    UpdateEnergyConsumptionColor(DefaultEnergyColor);
    int n = CurrentLevelNumber();
    auto& analytics = Services::Analytics();
    analytics.ProgressionEvent(ProgressionStatus::Fail, "Level " + std::to_string(n), GAME_SCORE);
    analytics.DesignEvent("Level" + std::to_string(n) + ":Lose:Stars", static_cast<float>(STAR_COUNT));
    GAME_STATE_CHANGE().Invoke(GameState::GAMEOVER);
    if (HUD)
        HUD->GameOver();
}

void GameController::PauseTheGame(bool _pause) {
    currentGameState = _pause ? GameState::PAUSE : GameState::PLAYING;
    GAME_STATE_CHANGE().Invoke(currentGameState);
}

void GameController::UpdateLives(int lives) {
    if (_GamePhase != GamePhase::MAIN_GAME)
        return;
    STAR_COUNT = static_cast<int>(std::ceil(lives * 0.5));
}

void GameController::ResetThisLevel() {
    SceneLoadingController::Instance()->ReloadCurrentLevel();
}
void GameController::LoadNextLevel() {
    SceneLoadingController::Instance()->LoadNextLevel(0);
}

void GameController::UpdateHuDProgress(float progress) {
    if (HUD)
        HUD->UpdateProgressBar(progress);
}
void GameController::UpdateHuDScore(float score) {
    if (HUD)
        HUD->UpdateScore(score);
}
void GameController::UpdateHuDScoreMultiplier(float score) {
    if (HUD)
        HUD->UpdateScoreMultiplier(score);
}
void GameController::UpdateEnergyConsumption(float _progress) {
    if (HUD)
        HUD->UpdateEnergyConsumption(_progress);
}
void GameController::UpdateEnergyConsumptionColor(Color32 c) {
    if (HUD)
        HUD->UpdateEnergyConsumptionColor(c);
}
void GameController::TurnOffTheUI(bool boss) {
    if (HUD)
        HUD->TurnOffTheUI(boss);
}
float GameController::DecreaseBossHealthUI(float _health) {
    return HUD ? HUD->SetBossHealthValue(_health) : 1.f;
}

void GameController::VisitFields(FieldVisitor& v) {
    Field(v, "RUMBLE_ENABLED", RUMBLE_ENABLED);
    Field(v, "DefaultEnergyColor", DefaultEnergyColor);
}

} // namespace sawfly
