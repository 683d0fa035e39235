#include "game/presentation/hudManager.h"

#include "game/core/GameController.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/ColorManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/SceneLoadingController.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/ProgramExit.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace sawfly {

void hudManager::Show(const Ref<GameObject>& go, bool on) {
    if (go)
        go->SetActive(on);
}

bool hudManager::SavedScoreAboveZero() const {
    return DataManager::Instance()->data.TotalScore > 0;
}

void hudManager::Click() {
    AudioManager::Instance()->SFX_Button();
}

void hudManager::OnEnable() {
    if (focusListening_)
        return;
    focusListening_ = true;
    Ref<hudManager> self(this);
    Input::FocusChanged().Add(this, [self](bool focused) {
        if (self)
            self->OnApplicationFocus(focused);
    });
}

void hudManager::OnDisable() {
    if (!focusListening_)
        return;
    focusListening_ = false;
    Input::FocusChanged().Remove(this);
}

void hudManager::OnDestroy() {
    OnDisable();
}

void hudManager::Start() {
    Show(LevelUP, SavedScoreAboveZero());
}

void hudManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape))
        TogglePause();
}

void hudManager::EnableTitleScreen() {
    playerPaused_ = false;
    Show(StartTheGameButton, true);
    Show(LevelUP, SavedScoreAboveZero());
}

void hudManager::UpdateScore(float score) {
    if (HUD_Score)
        HUD_Score->text = FormatReal(score);
}

void hudManager::UpdateScoreMultiplier(float score) {
    if (HUD_Score_Multiplier)
        HUD_Score_Multiplier->text = "x" + FormatReal(score);
}

void hudManager::UpdateProgressBar(float fillNumber) {
    if (progressBar)
        progressBar->SetValue(fillNumber);
}

void hudManager::UpdateEnergyConsumption(float fillNumber) {
    if (consumptionProgressBarFillImage)
        consumptionProgressBarFillImage->SetFillAmount(fillNumber);
}

void hudManager::UpdateEnergyConsumptionColor(Color32 c) {
    if (consumptionProgressBarFillImage)
        consumptionProgressBarFillImage->color = c.ToColor();
}

void hudManager::GameOver() {
    Show(InGameHUD, false);
    Show(GameOverContainer, true);
    Show(GameOver_Camera, true);
}

void hudManager::ShowStars(int starsCount, int) {
    Show(InGameHUD, false);
    Show(HUD_LevelStats, true);
    for (size_t i = 0; i < Stars.size(); ++i)
        if (static_cast<int>(i) < starsCount)
            Show(Stars[i], true);
    auto* gc = GameController::Instance();
    if (HUD_level_Score)
        HUD_level_Score->text = "Score: " + std::to_string(gc->GAME_SCORE);
    if (HUD_level_Multiplier)
        HUD_level_Multiplier->text = "x: " + FormatReal(gc->SCORE_MULTIPLIER);
    if (HUD_level_FinalScore)
        HUD_level_FinalScore->text = "New Score: " + FormatReal(DataManager::Instance()->data.TotalScore);
    // A fresh panel: its reward is there to take.
    if (TakeRewardButton)
        TakeRewardButton->interactable = true;
}

void hudManager::ResetLevelStats() {
    Show(HUD_LevelStats, false);
    for (auto& s : Stars)
        Show(s, false);
}

void hudManager::SetSceneIDInfo(const std::string& _sceneID, EndingType _cameraType) {
    if (HUD_levelinfo)
        HUD_levelinfo->text = _sceneID;
    if (HUD_SceneID)
        HUD_SceneID->text = _sceneID;
    if (HUD_CameraType)
        HUD_CameraType->text = EndingTypeName(_cameraType);
}

void hudManager::LastLevelPlayed() {
    Show(LastLevelPlayedContainer, true);
}

void hudManager::SetLoadingScreenStatus(bool status) {
    loadingHeld_ = status;
    Show(LoadingScreen, status);
}

void hudManager::TurnOnTheUI() {
    Show(PauseButton, true);
    Show(ScoreHUD, true);
    Show(ProgressBarHUD, true);
    Show(PlayerIcon, false);
    SetBossHelathBar(false);
}

void hudManager::TurnOffTheUI(bool boss) {
    Show(PauseButton, false);
    Show(ScoreHUD, false);
    Show(ProgressBarHUD, false);
    SetBossHealthValue(-1);
    SetBossHelathBar(boss);
    Show(PlayerIcon, true);
}

void hudManager::SetBossHelathBar(bool status) {
    Show(BossHUD, status);
    Show(PlayerIcon, status);
}

float hudManager::SetBossHealthValue(float _value) {
    if (!BossHealthBar)
        return 0;
    BossHealthBar->SetFillAmount(BossHealthBar->fillAmount() - _value);
    return BossHealthBar->fillAmount();
}

void hudManager::SetBossIconColor(Color colorBoss) {
    if (BossIcon)
        BossIcon->color = colorBoss;
}

void hudManager::SetGameOverDroneMaterial(std::shared_ptr<Material> replace) {
    if (GameOverDroid)
        GameOverDroid->SetMaterial(std::move(replace));
}

void hudManager::Play() {
    playerPaused_ = false;
    Click();
    AudioManager::Instance()->Music_Game();
    GameController::Instance()->StartTheGame(this);
}

void hudManager::Pause(bool _pause) {
    Click();
    playerPaused_ = _pause;
    GameController::Instance()->PauseTheGame(_pause);
}

void hudManager::TogglePause() {
    auto* gc = GameController::Instance();
    if (gc->currentGameState == GameState::PLAYING)
        Pause(true);
    else if (gc->currentGameState == GameState::PAUSE && playerPaused_)
        Pause(false);
}

void hudManager::OnApplicationFocus(bool hasFocus) {
    auto* gc = GameController::Peek();
    if (hasFocus || !gc || gc->currentGameState != GameState::PLAYING)
        return;
    playerPaused_ = true;
    gc->PauseTheGame(true);
}

void hudManager::ResetThisLevel() {
    ResetLevelStats();
    Click();
    GameController::Instance()->ResetThisLevel();
}

void hudManager::LoadNextLevel() {
    ResetLevelStats();
    Click();
    GameController::Instance()->LoadNextLevel();
}

void hudManager::ExitTheGame() {
    ResetLevelStats();
    Click();
    // On the desktop the quit control ends the program after this frame.
    ProgramExit::Request();
}

void hudManager::ResetAndRestart() {
    DataManager::Instance()->DeleteSave(false);
    SceneLoadingController::Instance()->Reset();
}

void hudManager::ChangeSound() {
    Click();
    const bool on = AudioListener::volume() > 0;
    AudioListener::SetVolume(on ? 0.f : 1.f);
    if (SoundHUD)
        SoundHUD->SetSprite(Assets::FindSprite(on ? SoundOFF : SoundON));
}

void hudManager::SetVibration() {
    Click();
    const bool on = VibrationON && VibrationON->activeSelf();
    Show(VibrationON, !on);
    Show(VibrationOFF, on);
}

void hudManager::ChangeCanvasMode() {
    Click();
    if (mainCanvas)
        mainCanvas->SetEnabled(!mainCanvas->enabled());
}

void hudManager::ChangeCameraMode() {
    CameraManager::Instance()->ChangeCameraMode(-1);
}

void hudManager::ChangeGameSkin() {
    Click();
    ColorManager::Instance()->ChangeGameSkin();
}

void hudManager::ChangeDroneSkin() {
    Click();
    ColorManager::Instance()->ChangeDroneSkin();
}

void hudManager::OpenURL(const std::string& URL) {
    if (AcceptWebURL(URL))
        Services::Links().OpenURL(URL);
    Click();
}

void hudManager::ApplyGameMultiplier() {
    // The panel's button gives the reward once: a second press does nothing.
    if (TakeRewardButton)
        TakeRewardButton->interactable = false;
    auto* gc = GameController::Instance();
    gc->TOTAL_SCORE += gc->ApplyGameMultiplier();
    if (HUD_level_FinalScore)
        HUD_level_FinalScore->text = "New Score: " + std::to_string(gc->TOTAL_SCORE);
    auto* dm = DataManager::Instance();
    dm->data.TotalScore = static_cast<float>(gc->TOTAL_SCORE);
    dm->SaveData();
}

void hudManager::ShowPopUPMessage(const std::string& Message, float duration) {
    if (HUD_popMessage)
        HUD_popMessage->text = Message;
    Show(HUD_popUP, true);
    Invoke("ClosePopUPMessage", duration, [this] { ClosePopUPMessage(); });
}

void hudManager::ClosePopUPMessage() {
    Show(HUD_popUP, false);
    if (HUD_popMessage)
        HUD_popMessage->text = "";
}

void hudManager::ShowFakeLoad() {
    Show(LoadingScreen, true);
    Invoke("HideFakeLoad", fakeLoadInterval, [this] { HideFakeLoad(); });
    AudioManager::Instance()->Music_Title();
}

void hudManager::HideFakeLoad() {
    // A level still loading keeps its cover until it arrives.
    if (!loadingHeld_)
        Show(LoadingScreen, false);
}

void hudManager::VisitFields(FieldVisitor& v) {
    Field(v, "mainCanvas", mainCanvas);
    Field(v, "StartTheGameButton", StartTheGameButton);
    Field(v, "LevelUP", LevelUP);
    Field(v, "InGameHUD", InGameHUD);
    v.Asset("SoundON", SoundON, AssetKindOf<Sprite>());
    v.Asset("SoundOFF", SoundOFF, AssetKindOf<Sprite>());
    Field(v, "SoundHUD", SoundHUD);
    Field(v, "HUD_Score", HUD_Score);
    Field(v, "HUD_Score_Multiplier", HUD_Score_Multiplier);
    Field(v, "HUD_SceneID", HUD_SceneID);
    Field(v, "HUD_CameraType", HUD_CameraType);
    Field(v, "progressBar", progressBar);
    Field(v, "consumptionProgressBarFillImage", consumptionProgressBarFillImage);
    Field(v, "GameOverContainer", GameOverContainer);
    Field(v, "LastLevelPlayedContainer", LastLevelPlayedContainer);
    Field(v, "GameOverDroid", GameOverDroid);
    Field(v, "HUD_LevelStats", HUD_LevelStats);
    Field(v, "Stars", Stars);
    Field(v, "HUD_levelinfo", HUD_levelinfo);
    Field(v, "HUD_level_Score", HUD_level_Score);
    Field(v, "HUD_level_Multiplier", HUD_level_Multiplier);
    Field(v, "HUD_level_FinalScore", HUD_level_FinalScore);
    Field(v, "TakeRewardButton", TakeRewardButton);
    Field(v, "ContinueButton", ContinueButton);
    Field(v, "HUD_popUP", HUD_popUP);
    Field(v, "HUD_popMessage", HUD_popMessage);
    Field(v, "LoadingScreen", LoadingScreen);
    Field(v, "fakeLoadInterval", fakeLoadInterval);
    Field(v, "VibrationON", VibrationON);
    Field(v, "VibrationOFF", VibrationOFF);
    Field(v, "GameOver_Camera", GameOver_Camera);
    Field(v, "BossHUD", BossHUD);
    Field(v, "BossHealthBar", BossHealthBar);
    Field(v, "PlayerIcon", PlayerIcon);
    Field(v, "BossIcon", BossIcon);
    Field(v, "PauseButton", PauseButton);
    Field(v, "ScoreHUD", ScoreHUD);
    Field(v, "ScoreMultiplierHUD", ScoreMultiplierHUD);
    Field(v, "ProgressBarHUD", ProgressBarHUD);
}

} // namespace sawfly
