/*
 * Runs a level from start to end: StartTheGame clears the score and multiplier, play adds to them,
 * and LevelComplete or GameOver closes the level. Each change is passed on to the HUD if there is
 * one, and changes of state are announced through two events. The saved total score and the level
 * loader are reached through GameLinks, whose unset functions are tested before each call because
 * calling an empty std::function throws.
 */
#include "game/core/GameController.h"

#include "game/core/GameLinks.h"
#include "platform/io/Fields.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sawfly {

namespace {
// Each event starts with one handler that does nothing.
const int kNoOp = 0;

// The world's events, each with its no-op handler from the start.
struct StartTheGameEvent {
    StaticEvent<> event;
    StartTheGameEvent() {
        event.Add(&kNoOp, [] {});
    }
};
struct GameStateChangeEvent {
    StaticEvent<GameState> event;
    GameStateChangeEvent() {
        event.Add(&kNoOp, [](GameState) {});
    }
};
} // namespace

// Kept by RunLocal like the singleton slots, so handlers go with the running world and not with
// the whole process.
StaticEvent<>& GameController::START_THE_GAME() {
    return RunLocal<StartTheGameEvent>().event;
}

StaticEvent<GameState>& GameController::GAME_STATE_CHANGE() {
    return RunLocal<GameStateChangeEvent>().event;
}

// A single process-wide set, built on the first call.
GameLinks& GameLinks::Get() {
    static GameLinks links;
    return links;
}

namespace {
float* SavedTotalScore() {
    auto& read = GameLinks::Get().TotalScore;
    return read ? read() : nullptr;
}
} // namespace

// Without a record, or with NaN in it, the total reads as 0. The clamp comes before the cast
// because casting an out-of-range value to int is undefined; 2.7 reads as 2 and -2.7 as -2.
TotalScoreValue::operator int() const {
    const float* saved = SavedTotalScore();
    if (!saved || std::isnan(*saved))
        return 0;
    double whole = std::trunc(static_cast<double>(*saved));
    return static_cast<int>(
        std::clamp<double>(whole, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Without a progress record the value is dropped. No cap is applied here; operator+= clamps before
// it assigns.
TotalScoreValue& TotalScoreValue::operator=(int value) {
    if (float* saved = SavedTotalScore())
        *saved = static_cast<float>(value);
    return *this;
}

TotalScoreValue& TotalScoreValue::operator+=(int value) {
    // In a wider type, so that a reward near the cap cannot overflow; saved within the cap.
    double sum = static_cast<double>(static_cast<int>(*this)) + value;
    // A total of 1,999,999,872 plus 500 is saved as 2,000,000,000, which still fits an int.
    return *this = static_cast<int>(std::clamp<double>(sum, std::numeric_limits<int>::min(), kTotalScoreCap));
}

void GameController::Start() {
    GAME_SCORE = 0;
    Services::Analytics().Initialize();
    // With RUMBLE_ENABLED false the haptics setting is left as it is, not switched off.
    if (RUMBLE_ENABLED)
        Services::Haptics().SetEnabled(true);
}

int GameController::CurrentLevelNumber() const {
    auto& read = GameLinks::Get().CurrentLevel;
    return read ? read() : 0;
}

// The HUD must be in place first, because the resets below also redraw it. STAR_COUNT and
// _GamePhase are not reset here.
void GameController::StartTheGame(GameHud* _hud) {
    // A HUD already held is kept and the one passed in is ignored.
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
    // Invoked last, so handlers find the state PLAYING and the score and multiplier already
    // cleared.
    START_THE_GAME().Invoke();
}

// The value -1 is a reset signal, so it can never be added as points; other values, negative ones
// included, are added.
void GameController::UpdateScore(int score) {
    if (score == -1)
        GAME_SCORE = 0;
    else
        GAME_SCORE += score;
    if (HUD)
        HUD->UpdateScore(static_cast<float>(GAME_SCORE));
}

// Adds a step, or resets to 0 when given -1. The sum is rounded to hundredths so that repeated
// steps do not gather float error: 0.2 + 0.2 becomes 40, then 0.4.
void GameController::UpdateScoreMultiplier(float score) {
    float s = score == -1.f ? 0.f : SCORE_MULTIPLIER + score;
    float p = s * 100.f;
    double whole = std::nearbyint(static_cast<double>(p)); // ties to even
    SCORE_MULTIPLIER = static_cast<float>(whole) / 100.f;
    if (HUD)
        HUD->UpdateScoreMultiplier(SCORE_MULTIPLIER);
}

// Overwrites the score with the product, cut toward zero: 150 at 0.4 becomes 60. A second call
// would multiply again and give 24. The HUD is not told; the caller gets the new score.
int GameController::ApplyGameMultiplier() {
    float m = SCORE_MULTIPLIER * static_cast<float>(GAME_SCORE);
    Log::Debug(std::to_string(GAME_SCORE) + " in multiplier ");
    GAME_SCORE = static_cast<int>(std::trunc(m));
    return GAME_SCORE;
}

void GameController::LevelComplete() {
    // Set before anything else, so that code run from the calls below already sees the level as
    // ended; CutterMethod stops crediting cuts on this state.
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
    // Here handlers run before the HUD's panel call, while LevelComplete shows the stars first.
    GAME_STATE_CHANGE().Invoke(GameState::GAMEOVER);
    if (HUD)
        HUD->GameOver();
}

// The current state is not checked, so a call after the level has ended replaces GAMEOVER.
void GameController::PauseTheGame(bool _pause) {
    currentGameState = _pause ? GameState::PAUSE : GameState::PLAYING;
    GAME_STATE_CHANGE().Invoke(currentGameState);
}

void GameController::UpdateLives(int lives) {
    // Outside the main game the stars stay as they were last set.
    if (_GamePhase != GamePhase::MAIN_GAME)
        return;
    // Two lives make a star, rounded up: 6 or 5 lives give 3, 1 gives 1 and 0 gives 0.
    STAR_COUNT = static_cast<int>(std::ceil(lives * 0.5));
}

void GameController::ResetThisLevel() {
    if (auto& reload = GameLinks::Get().ReloadCurrentLevel)
        reload();
}
void GameController::LoadNextLevel() {
    if (auto& advance = GameLinks::Get().LoadNextLevel)
        advance(0);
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
    // Without a HUD the answer is 1, whatever health was passed.
    return HUD ? HUD->SetBossHealthValue(_health) : 1.f;
}

// Only the settings are visited; score, state and stars belong to the run.
void GameController::VisitFields(FieldVisitor& v) {
    Field(v, "RUMBLE_ENABLED", RUMBLE_ENABLED);
    Field(v, "DefaultEnergyColor", DefaultEnergyColor);
}

} // namespace sawfly
