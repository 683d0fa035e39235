#pragma once
#include "game/core/GameTypes.h"
#include "game/core/Singleton.h"

#include <string>
#include <vector>

namespace sawfly {

class Canvas;
class Text;
class Image;
class Slider;
class Button;
class MeshRenderer;

// The game's screen overlay: title screen, in-game read-outs, level-end panels and controls.
class hudManager : public Singleton<hudManager> {
    SAWFLY_COMPONENT(hudManager)
public:
    Ref<Canvas> mainCanvas;
    Ref<GameObject> StartTheGameButton;
    Ref<GameObject> LevelUP;
    Ref<GameObject> InGameHUD;
    std::string SoundON;
    std::string SoundOFF;
    Ref<Image> SoundHUD;
    Ref<Text> HUD_Score;
    Ref<Text> HUD_Score_Multiplier;
    Ref<Text> HUD_SceneID;
    Ref<Text> HUD_CameraType;
    Ref<Slider> progressBar;
    Ref<Image> consumptionProgressBarFillImage;
    Ref<GameObject> GameOverContainer;
    Ref<GameObject> LastLevelPlayedContainer;
    Ref<MeshRenderer> GameOverDroid;
    Ref<GameObject> HUD_LevelStats;
    std::vector<Ref<GameObject>> Stars;
    Ref<Text> HUD_levelinfo;
    Ref<Text> HUD_level_Score;
    Ref<Text> HUD_level_Multiplier;
    Ref<Text> HUD_level_FinalScore;
    Ref<Button> TakeRewardButton;
    Ref<Button> ContinueButton;
    Ref<GameObject> HUD_popUP;
    Ref<Text> HUD_popMessage;
    Ref<GameObject> LoadingScreen;
    float fakeLoadInterval = 0.5f;
    Ref<GameObject> VibrationON;
    Ref<GameObject> VibrationOFF;
    Ref<GameObject> GameOver_Camera;
    Ref<GameObject> BossHUD;
    Ref<Image> BossHealthBar;
    Ref<GameObject> PlayerIcon;
    Ref<Image> BossIcon;
    Ref<GameObject> PauseButton;
    Ref<GameObject> ScoreHUD;
    Ref<GameObject> ScoreMultiplierHUD;
    Ref<GameObject> ProgressBarHUD;

    void Start() override;
    void VisitFields(FieldVisitor& v) override;

    // Driven by the game.
    void EnableTitleScreen();
    void UpdateScore(float score);
    void UpdateScoreMultiplier(float score);
    void UpdateProgressBar(float fillNumber);
    void UpdateEnergyConsumption(float fillNumber);
    void UpdateEnergyConsumptionColor(Color32 _fillColor);
    void GameOver();
    void ShowStars(int starsCount, int level);
    void ResetLevelStats();
    void SetSceneIDInfo(const std::string& _sceneID, EndingType _cameraType);
    void LastLevelPlayed();
    void SetLoadingScreenStatus(bool status);
    void TurnOnTheUI();
    void TurnOffTheUI(bool boss);
    void SetBossHelathBar(bool status);
    float SetBossHealthValue(float _value);
    void SetBossIconColor(Color colorBoss);

    // Bound to controls.
    void ApplyGameMultiplier();
    void ShowPopUPMessage(const std::string& Message, float duration);
    void ClosePopUPMessage();
    void ShowFakeLoad();
    void HideFakeLoad();

private:
    static void Show(const Ref<GameObject>& go, bool on);
    bool SavedScoreAboveZero() const;
};

} // namespace sawfly
