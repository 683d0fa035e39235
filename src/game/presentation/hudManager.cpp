/*
 * Turns calls from the game and from buttons into changes of UI objects, and passes the player's
 * commands on to the game, audio, skin and save managers. UI references are tested before use, so
 * a scene may leave them unset; managers fetched with Peek() may be absent and are tested too. At
 * level end ShowStars seeds the score count that Update advances, ApplyGameMultiplier banks the
 * reward and saves, and ResetLevelStats clears the panel. playerPaused_ ties the pause methods to
 * the focus handler, and loadingHeld_ ties the real loading cover to the fake one.
 */
#include "game/presentation/hudManager.h"

#include "game/core/GameController.h"
#include "game/core/GlobalVariables.h"
#include "game/core/SceneRoles.h"
#include "game/player/PlayerScript.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/ColorManager.h"
#include "game/presentation/DroneColorManager.h"
#include "game/presentation/FloatingText.h"
#include "game/presentation/LossReason.h"
#include "game/progress/DataManager.h"
#include "game/progress/SceneLoadingController.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/ProgramExit.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace sawfly {

// An unset reference is ignored, so callers need no test of their own.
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
    // The flag stops a repeated OnEnable from adding a second handler, and lets OnDestroy call
    // OnDisable again without effect.
    if (focusListening_)
        return;
    focusListening_ = true;
    // The handler tests this reference on each call, so a focus change that arrives after the
    // object is gone does nothing.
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
    ShowTitleTotal();
    if (WebsiteButton) {
        // The control appears only when there is an address to open; without the tuning object it
        // stays hidden.
        const GlobalVariables* gv = GlobalVariables::Peek();
        Show(WebsiteButton, gv && !gv->WebsiteURL.empty());
    }
}

void hudManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape))
        TogglePause();
    if (countShown_ < countTarget_ && HUD_level_Score) {
        // The count needs ScoreCountUpTime seconds at any frame rate, but moves by at least 1 a
        // frame so that a low score finishes sooner: over 1.5 s at 0.02 s a frame, 300 adds 4 each
        // time, while 30 would add 0.4 and adds 1 instead. The min below stops it exactly on the
        // target.
        const float step =
            ScoreCountUpTime > 0 ? countTarget_ / ScoreCountUpTime * world().time().deltaTime : countTarget_;
        countShown_ = std::min(countTarget_, countShown_ + std::max(step, 1.f));
        HUD_level_Score->text = "Score: " + std::to_string(static_cast<int>(countShown_));
    }
}

void hudManager::ShowTitleTotal() {
    if (!HUD_TitleTotal)
        return;
    // Without a DataManager the title reads TOTAL 0; the cast to long long drops the fraction and
    // leaves room for totals beyond int.
    const DataManager* dm = DataManager::Peek();
    HUD_TitleTotal->text = "TOTAL " + std::to_string(dm ? static_cast<long long>(dm->data.TotalScore) : 0);
}

void hudManager::ShowHit() {
    for (const Ref<Image>& edge : DamageFlash) {
        Image* img = edge.Get();
        if (!img)
            continue;
        // A hit during an earlier flash ends that fade first; otherwise two tweens would work on
        // the same alpha while it is set back to 0.85.
        Tweens::Kill(*img);
        img->color.a = 0.85f;
        Tweens::Fade(*img, 0, 0.45f);
    }
    if (CameraShake* shake = Shaker.Get())
        shake->Shake(0.18f, 0.3f);
}

void hudManager::ShowFloatingScore(int score, Vec3 worldPosition) {
    Transform* parent = FloatingScoreParent.Get();
    Camera* cam = Camera::main(world());
    Canvas* canvas = mainCanvas.Get();
    // Nothing is created for a score of zero or less, or while the parent is inactive and the
    // label could not be seen.
    if (!parent || !cam || !canvas || score <= 0 || !parent->gameObject().activeInHierarchy())
        return;
    const Vec2 screen = Screen::size();
    const Vec3 p = cam->WorldToScreenPoint(worldPosition, screen);
    // A point level with or behind the camera has no true place on the screen.
    if (p.z <= 0)
        return;
    const float scale = canvas->GetScaleFactor(screen);
    GameObject* g = world().CreateGameObject("FloatingScore", parent);
    auto* rt = g->AddComponent<RectTransform>();
    // With both anchors in the parent's lower left corner, anchoredPosition is an offset from
    // there. Dividing by the scale factor turns pixels into canvas units: pixel 960 at scale 2
    // becomes 480.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = Vec2(p.x, p.y) / scale;
    rt->sizeDelta = {320, 110};
    auto* label = g->AddComponent<Text>();
    label->text = "+" + std::to_string(score);
    label->fontSize = 72;
    label->bold = true;
    label->color = Color(1, 0.86f, 0.25f, 1);
    // The label floats over the panel and must not catch presses meant for the controls.
    label->raycastTarget = false;
    auto* edge = g->AddComponent<Outline>();
    edge->effectColor = Color(0.1f, 0.16f, 0.25f, 0.9f);
    edge->effectDistance = {4, -4};
    g->AddComponent<FloatingText>();
}

void hudManager::EnableTitleScreen() {
    // Drops any earlier pause, so that TogglePause cannot resume it from the title.
    playerPaused_ = false;
    Show(StartTheGameButton, true);
    Show(LevelUP, SavedScoreAboveZero());
    ShowTitleTotal();
}

void hudManager::UpdateScore(float score) {
    if (HUD_Score)
        HUD_Score->text = FormatReal(score);
}

void hudManager::UpdateScoreMultiplier(float score) {
    if (HUD_Score_Multiplier)
        HUD_Score_Multiplier->text = "x" + FormatReal(score);
    // A gate that raises it makes the multiplier jump.
    if (score > lastMultiplier_)
        if (GameObject* group = ScoreMultiplierHUD.Get(); group && group->activeInHierarchy()) {
            // A pulse cut short could leave the scale between 1 and 1.3, so it is set back to 1
            // before the next begins. Two yoyo loops of 0.12 s go up and come back in 0.24 s.
            Transform& t = group->transform();
            Tweens::Kill(t);
            t.SetLocalScale(Vec3(1));
            Tweens::Scale(t, 1.3f, 0.12f).SetLoops(2, LoopType::Yoyo);
        }
    // Stored even when the group is hidden or the value fell, so the next call compares with the
    // latest value: after 3 and then 2, another 3 pulses again.
    lastMultiplier_ = score;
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

// Shows the panel for a lost level. Its texts and drone are set before the container and its
// camera go on, so it does not open with the content of an earlier loss.
void hudManager::GameOver() {
    Show(InGameHUD, false);
    const PlayerScript* ps = world().FindObjectOfType<PlayerScript>();
    const GameController* gc = GameController::Peek();
    if (HUD_GameOverReason) {
        const ILevelDescription* lg = ps ? ps->LC.Get() : nullptr;
        // A missing player or level description counts as NOT_INTERACTIVE; below, a missing
        // controller counts as MAIN_GAME and a missing player as 0 energy, so there is still a
        // reason to show.
        const EndingType ending = lg ? lg->DescribedLevel().TypeOfEnding : EndingType::NOT_INTERACTIVE;
        const GamePhase phase = gc ? gc->_GamePhase : GamePhase::MAIN_GAME;
        HUD_GameOverReason->text = LossReasonText(WhyTheLevelWasLost(phase, ending, ps ? ps->Energy : 0));
    }
    if (HUD_GameOverLevel && gc)
        HUD_GameOverLevel->text = "LEVEL " + std::to_string(gc->CurrentLevelNumber());
    if (HUD_GameOverScore && gc)
        HUD_GameOverScore->text = "SCORE " + std::to_string(gc->GAME_SCORE);
    DressGameOverDrone();
    Show(GameOverContainer, true);
    Show(GameOver_Camera, true);
}

void hudManager::DressGameOverDrone() {
    const ColorManager* colors = ColorManager::Peek();
    const DroneColorManager* drone = colors ? colors->currentDrone.Get() : nullptr;
    const DroneSkin* skin = drone && colors ? colors->GetDroneSkinByID(drone->id) : nullptr;
    // Without a skin the drone keeps the materials it has, and a skin that lacks one part leaves
    // just that part unchanged.
    if (skin) {
        if (GameOverDroid && skin->DroneBody)
            GameOverDroid->SetSharedMaterial(skin->DroneBody.Get());
        if (GameOverSaw && skin->Saw)
            GameOverSaw->SetSharedMaterial(skin->Saw.Get());
    }
    const PlayerScript* ps = world().FindObjectOfType<PlayerScript>();
    for (size_t i = 0; i < GameOverRotors.size(); ++i) {
        MeshRenderer* r = GameOverRotors[i].Get();
        if (!r)
            continue;
        if (skin && skin->rotors)
            r->SetSharedMaterial(skin->rotors.Get());
        // Rotor i shows while i is below Lives: with 2 lives left, rotors 0 and 1 are on and the
        // later ones off. Without a player they are all shown. This runs with or without a skin.
        r->gameObject().SetActive(!ps || static_cast<int>(i) < ps->Lives);
    }
}

// Opens the panel for a finished level. Stars are only switched on here, so ResetLevelStats has to
// run before the next panel, or stars from an earlier, better result would remain.
void hudManager::ShowStars(int starsCount, int) {
    Show(InGameHUD, false);
    Show(HUD_LevelStats, true);
    for (size_t i = 0; i < Stars.size(); ++i)
        if (static_cast<int>(i) < starsCount) {
            // With StarInterval at 0 the star simply appears, with no pop and no sound.
            Show(Stars[i], true);
            if (StarInterval > 0)
                PopStar(i);
        }
    auto* gc = GameController::Instance();
    countTarget_ = static_cast<float>(gc->GAME_SCORE);
    // Starting at the target when there is no count-up time makes Update's test fail, so the text
    // written below is already final.
    countShown_ = ScoreCountUpTime > 0 ? 0 : countTarget_;
    if (HUD_level_Score)
        HUD_level_Score->text = "Score: " + std::to_string(static_cast<int>(countShown_));
    if (HUD_level_Multiplier)
        HUD_level_Multiplier->text = "x: " + FormatReal(gc->SCORE_MULTIPLIER);
    if (HUD_level_FinalScore)
        HUD_level_FinalScore->text = "New Score: " + FormatReal(DataManager::Instance()->data.TotalScore);
    // A fresh panel: its reward is there to take.
    if (TakeRewardButton) {
        TakeRewardButton->interactable = true;
        // claimCaption_ is empty until the first claim; after that it puts back the wording that
        // ApplyGameMultiplier replaced.
        if (Text* caption = TakeRewardButton->gameObject().GetComponentInChildren<Text>();
            caption && !claimCaption_.empty())
            caption->text = claimCaption_;
    }
}

void hudManager::PopStar(size_t i) {
    GameObject* star = Stars[i].Get();
    if (!star)
        return;
    Transform& t = star->transform();
    Tweens::Kill(t);
    // The star is active but has no size until its delay ends. With StarInterval 0.3, star 0
    // starts to grow after 0.3 s and star 2 after 0.9 s.
    t.SetLocalScale(Vec3(0));
    Tweens::Scale(t, 1.f, 0.35f)
        .SetEase(Ease::OutBack)
        .SetDelay(StarInterval * (static_cast<float>(i) + 1))
        .OnComplete([] {
            // This runs when the tween ends, so the audio manager is looked up then and may be
            // gone.
            if (AudioManager* audio = AudioManager::Peek())
                audio->SFX_Health();
        });
}

// Undoes ShowStars: every star goes off, not just those the last result earned, so the next panel
// starts from none.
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
    // Remembered for HideFakeLoad, whose timer may run out while a real load still needs the
    // cover.
    loadingHeld_ = status;
    Show(LoadingScreen, status);
}

void hudManager::TurnOnTheUI() {
    Show(PauseButton, true);
    Show(ScoreHUD, true);
    Show(ProgressBarHUD, true);
    Show(PlayerIcon, false);
    // This hides PlayerIcon as well as the boss bar.
    SetBossHelathBar(false);
}

void hudManager::TurnOffTheUI(bool boss) {
    Show(PauseButton, false);
    Show(ScoreHUD, false);
    Show(ProgressBarHUD, false);
    // SetBossHealthValue subtracts its argument, so -1 raises the fill by a full 1 before the bar
    // is shown.
    SetBossHealthValue(-1);
    SetBossHelathBar(boss);
    // Has to follow SetBossHelathBar, which hides the icon when boss is false.
    Show(PlayerIcon, true);
}

void hudManager::SetBossHelathBar(bool status) {
    Show(BossHUD, status);
    Show(PlayerIcon, status);
}

// The argument is damage as a share of the bar: 0.25 taken from a fill of 1 leaves 0.75. The
// result is the fill read back after the change, or 0 when there is no bar.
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
    // A new run starts with no pause left to resume.
    playerPaused_ = false;
    Click();
    AudioManager::Instance()->Music_Game();
    GameController::Instance()->StartTheGame(this);
}

void hudManager::Pause(bool _pause) {
    Click();
    // TogglePause resumes only when this is set, so a PAUSE state that the game entered by itself
    // is left alone.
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
    // Regaining focus does not resume: the level stays paused until the player asks for it.
    if (hasFocus || !gc || gc->currentGameState != GameState::PLAYING)
        return;
    // Lets the pause key end this pause. The controller is called directly rather than through
    // Pause, so no button sound plays.
    playerPaused_ = true;
    gc->PauseTheGame(true);
}

void hudManager::ResetThisLevel() {
    ResetLevelStats();
    Click();
    GameController::Instance()->ResetThisLevel();
}

void hudManager::LoadNextLevel() {
    // The stars and panel go off before the controller is asked for the next level, which would
    // otherwise start beneath them.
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
    // Passing false clears the level and camera choice but keeps the total score and the upgrade
    // levels.
    DataManager::Instance()->DeleteSave(false);
    SceneLoadingController::Instance()->Reset();
}

void hudManager::ChangeSound() {
    Click();
    // The listener's volume is itself the switch. This holds the state before the press, so both
    // the volume and the sprite below take the opposite.
    const bool on = AudioListener::volume() > 0;
    AudioListener::SetVolume(on ? 0.f : 1.f);
    if (SoundHUD)
        SoundHUD->SetSprite(Assets::FindSprite(on ? SoundOFF : SoundON));
}

void hudManager::SetVibration() {
    Click();
    // The indicator's own active flag holds the setting: if VibrationON is active, this press
    // turns vibration off. An unset VibrationON reads as off.
    const bool on = !(VibrationON && VibrationON->activeSelf());
    Show(VibrationON, on);
    Show(VibrationOFF, !on);
    // The indicator is the switch: pulses follow it from now on.
    if (GameController* gc = GameController::Peek())
        gc->RUMBLE_ENABLED = on;
    Services::Haptics().SetEnabled(on);
}

void hudManager::ChangeCanvasMode() {
    Click();
    // This switches the canvas component and not its object, so the scripts on that object are not
    // deactivated with it.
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

void hudManager::OpenWebsite() {
    const GlobalVariables* gv = GlobalVariables::Peek();
    if (gv && !gv->WebsiteURL.empty())
        OpenURL(gv->WebsiteURL);
}

void hudManager::OpenURL(const std::string& URL) {
    // The click below sounds even when the address is not accepted and nothing opens.
    if (AcceptWebURL(URL))
        Services::Links().OpenURL(URL);
    Click();
}

void hudManager::ApplyGameMultiplier() {
    // The panel's button gives the reward once: a second press does nothing.
    if (TakeRewardButton) {
        TakeRewardButton->interactable = false;
        if (Text* caption = TakeRewardButton->gameObject().GetComponentInChildren<Text>()) {
            // On a repeated call the caption already reads CLAIMED, and storing that would lose
            // the wording that ShowStars has to restore.
            if (caption->text != "CLAIMED")
                claimCaption_ = caption->text;
            caption->text = "CLAIMED";
        }
    }
    auto* gc = GameController::Instance();
    // The controller's total is raised first; the label and the saved data then both copy it, and
    // SaveData comes last so that the record includes the reward.
    gc->TOTAL_SCORE += gc->ApplyGameMultiplier();
    if (HUD_level_FinalScore)
        HUD_level_FinalScore->text = "New Score: " + std::to_string(gc->TOTAL_SCORE);
    auto* dm = DataManager::Instance();
    dm->data.TotalScore = static_cast<float>(gc->TOTAL_SCORE);
    dm->SaveData();
}

void hudManager::ShowPopUPMessage(const std::string& Message, float duration) {
    // The text goes in before the popup is shown and is emptied on closing, so a popup opens with
    // its own message.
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

// Names the scene's fields for the visitor; a new one must be listed here to reach it. Run state
// such as countShown_, playerPaused_ and loadingHeld_ is left out on purpose of being set by play
// alone.
void hudManager::VisitFields(FieldVisitor& v) {
    Field(v, "mainCanvas", mainCanvas);
    Field(v, "StartTheGameButton", StartTheGameButton);
    Field(v, "LevelUP", LevelUP);
    Field(v, "InGameHUD", InGameHUD);
    // The two sound icons are held as strings and not as references, so they are passed as assets
    // of kind Sprite; ChangeSound finds the sprite by that string.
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
    Field(v, "HUD_GameOverReason", HUD_GameOverReason);
    Field(v, "HUD_GameOverLevel", HUD_GameOverLevel);
    Field(v, "HUD_GameOverScore", HUD_GameOverScore);
    Field(v, "GameOverRotors", GameOverRotors);
    Field(v, "GameOverSaw", GameOverSaw);
    Field(v, "WebsiteButton", WebsiteButton);
    Field(v, "HUD_TitleTotal", HUD_TitleTotal);
    Field(v, "DamageFlash", DamageFlash);
    Field(v, "Shaker", Shaker);
    Field(v, "FloatingScoreParent", FloatingScoreParent);
    Field(v, "ScoreCountUpTime", ScoreCountUpTime);
    Field(v, "StarInterval", StarInterval);
}

} // namespace sawfly
