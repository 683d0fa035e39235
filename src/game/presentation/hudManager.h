#pragma once
#include "game/core/GameHud.h"
#include "game/core/GameTypes.h"
#include "game/core/Singleton.h"

#include <memory>
#include <string>
#include <vector>

namespace sawfly {

class Canvas;
class Text;
class Image;
class Slider;
class Button;
class MeshRenderer;
class Material;
class CameraShake;

// The game's screen overlay: title screen, in-game read-outs, level-end panels and controls.
class hudManager : public Singleton<hudManager>, public GameHud {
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
    // The game-over panel's lines: why the level was lost, which level, the score.
    Ref<Text> HUD_GameOverReason;
    Ref<Text> HUD_GameOverLevel;
    Ref<Text> HUD_GameOverScore;
    // The game-over drone's rotors, first to last propeller, and its saw: dressed in the
    // player's skin, a rotor shown for each propeller the drone still had.
    std::vector<Ref<MeshRenderer>> GameOverRotors;
    Ref<MeshRenderer> GameOverSaw;
    // The title screen's www control, shown only with the tuning's WebsiteURL.
    Ref<GameObject> WebsiteButton;
    // The saved total on the title screen: what the upgrade cards spend.
    Ref<Text> HUD_TitleTotal;
    // The red edges that flash when a hit costs a propeller, and the camera shake with it.
    std::vector<Ref<Image>> DamageFlash;
    Ref<CameraShake> Shaker;
    // Where the floating "+N" of a cut goes (the in-game panel).
    Ref<Transform> FloatingScoreParent;
    // Seconds the stars panel's score takes to count up to the level score (0: at once);
    // the stars pop in one after another, StarInterval apart, each with a sound.
    float ScoreCountUpTime = 0;
    float StarInterval = 0;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

    // Driven by the game.
    void EnableTitleScreen();
    void UpdateScore(float score) override;
    void UpdateScoreMultiplier(float score) override;
    void UpdateProgressBar(float fillNumber) override;
    void UpdateEnergyConsumption(float fillNumber) override;
    void UpdateEnergyConsumptionColor(Color32 _fillColor) override;
    void GameOver() override;
    void ShowStars(int starsCount, int level) override;
    void ResetLevelStats();
    void SetSceneIDInfo(const std::string& _sceneID, EndingType _cameraType);
    void LastLevelPlayed();
    void SetLoadingScreenStatus(bool status);
    void TurnOnTheUI() override;
    void TurnOffTheUI(bool boss) override;
    void SetBossHelathBar(bool status);
    float SetBossHealthValue(float _value) override;
    void SetBossIconColor(Color colorBoss);
    void SetGameOverDroneMaterial(std::shared_ptr<Material> replace);
    void Play();

    // Bound to controls.
    void Pause(bool _pause);
    void ResetThisLevel();
    void LoadNextLevel();
    // Closes the stats panel and asks the program to end (ProgramExit).
    void ExitTheGame();
    void ApplyGameMultiplier();
    void ResetAndRestart();
    void ChangeSound();
    void SetVibration();
    void ChangeCanvasMode();
    void ChangeCameraMode();
    void ChangeGameSkin();
    void ChangeDroneSkin();
    void OpenURL(const std::string& URL);
    // The tuning's WebsiteURL.
    void OpenWebsite();
    void ShowPopUPMessage(const std::string& Message, float duration);
    void ClosePopUPMessage();
    // The loading cover for fakeLoadInterval seconds, with the title music. Hiding it leaves
    // a cover that a level load put up.
    void ShowFakeLoad();
    void HideFakeLoad();

    // Feedback: a hit (red edges and a camera shake), and a cut's "+N" rising from where
    // the figure was in the world.
    void ShowHit();
    void ShowFloatingScore(int score, Vec3 worldPosition);

    // The desktop's pause key and the pause control: pauses a level in play, resumes one
    // the player paused. Does nothing on the title screen or after a level has ended.
    void TogglePause();
    // The window lost (false) or regained (true) focus: a level in play pauses.
    void OnApplicationFocus(bool hasFocus);

  private:
    static void Show(const Ref<GameObject>& go, bool on);
    bool SavedScoreAboveZero() const;
    static void Click();
    void DressGameOverDrone();
    void ShowTitleTotal();
    void PopStar(size_t index);
    float countShown_ = 0, countTarget_ = 0; // the stars panel's score as it counts up
    float lastMultiplier_ = 0;
    std::string claimCaption_;  // the reward control's caption before it was claimed
    bool playerPaused_ = false; // paused by TogglePause or a focus loss, so resumable
    bool focusListening_ = false;
    bool loadingHeld_ = false; // a real load shows the cover; a fake load does not hide it
};

} // namespace sawfly
