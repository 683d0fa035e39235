/*
 * Drives the HUD's methods directly and compares labels, fill amounts and panel visibility with
 * expected values. The reward tests also set up the game controller and the data manager, because
 * the HUD computes the new total from their fields and writes it back to the preferences. Since
 * these objects hold shared state, each test assigns the scores it depends on before calling the
 * HUD.
 */
#include "game/core/GameController.h"
#include "game/progress/DataManager.h"
#include "game/support/HudFixture.h"

#include <cmath>

using namespace sawfly;
using Hud = sawfly::testing::HudFixture;

TEST_F(Hud, ReadoutsUseTheGamesNumberFormat) {
    hud->UpdateScoreMultiplier(0.4f);
    EXPECT_EQ(Label(hud->HUD_Score_Multiplier), "x0.4");
    hud->UpdateScore(49);
    EXPECT_EQ(Label(hud->HUD_Score), "49");
    hud->UpdateScore(1234.5f);
    EXPECT_EQ(Label(hud->HUD_Score), "1234.5");
    hud->UpdateEnergyConsumption(1.5f);
    // Fill amounts are clamped to 0..1: 1.5 reads back as 1, and -0.5 below reads back as 0.
    EXPECT_EQ(hud->consumptionProgressBarFillImage->fillAmount(), 1.f);
    hud->UpdateEnergyConsumption(-0.5f);
    EXPECT_EQ(hud->consumptionProgressBarFillImage->fillAmount(), 0.f);
    hud->SetSceneIDInfo("4", EndingType::INTERACTIVE_CLOSE_UP);
    EXPECT_EQ(Label(hud->HUD_SceneID), "4");
    EXPECT_EQ(Label(hud->HUD_levelinfo), "4");
    EXPECT_EQ(Label(hud->HUD_CameraType), "INTERACTIVE_CLOSE_UP");
}

TEST_F(Hud, StarsShowUpToTheCount) {
    // Going from 2 stars to 0 and then to 3 shows that the reset clears the earlier stars, as a
    // leftover star would fail the zero round.
    for (int count : {2, 0, 3}) {
        hud->ResetLevelStats();
        hud->ShowStars(count, 1);
        EXPECT_TRUE(Shown(hud->HUD_LevelStats));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Shown(hud->Stars[i]), i < count) << count << " stars, star " << i;
    }
}

TEST_F(Hud, StarsPanelAndRewardTexts) {
    auto* gc = GameController::Instance();
    auto* dm = DataManager::Instance();
    // The saved total and the controller's total are set alike, so the sum comes out the same
    // whichever of them it starts from.
    dm->data.TotalScore = 40;
    gc->TOTAL_SCORE = 40;
    gc->GAME_SCORE = 100;
    gc->SCORE_MULTIPLIER = 0.5f;
    hud->ShowStars(3, 1);
    EXPECT_EQ(Label(hud->HUD_level_Score), "Score: 100");
    EXPECT_EQ(Label(hud->HUD_level_Multiplier), "x: 0.5");
    EXPECT_EQ(Label(hud->HUD_level_FinalScore), "New Score: 40");
    hud->ApplyGameMultiplier();
    // 40 + 100 * 0.5 = 90.
    EXPECT_EQ(gc->TOTAL_SCORE, 90);
    EXPECT_EQ(Label(hud->HUD_level_FinalScore), "New Score: 90");
    hud->ApplyGameMultiplier(); // taken twice: multiplied again
    // The first call leaves the game score multiplied, at 50, so the second adds 50 * 0.5 = 25 to
    // 90.
    EXPECT_EQ(gc->TOTAL_SCORE, 115);
    EXPECT_EQ(Preferences::Current().GetFloat("CurrentScore"), 115.f);
}

TEST_F(Hud, EndingsSwapTheInGameGroupsForTheBossBar) {
    // With false the boss bar stays hidden while the pause button goes; with true, further down,
    // the boss bar appears and starts full.
    hud->TurnOffTheUI(false);
    EXPECT_FALSE(Shown(hud->BossHUD));
    EXPECT_TRUE(Shown(hud->PlayerIcon));
    EXPECT_FALSE(Shown(hud->PauseButton));
    hud->TurnOnTheUI();
    EXPECT_FALSE(Shown(hud->BossHUD));
    EXPECT_FALSE(Shown(hud->PlayerIcon));
    EXPECT_TRUE(Shown(hud->ScoreHUD));
    hud->TurnOffTheUI(true);
    EXPECT_TRUE(Shown(hud->BossHUD));
    EXPECT_EQ(hud->BossHealthBar->fillAmount(), 1.f);
    hud->BossHealthBar->SetFillAmount(0.3f);
    // The argument is a loss taken off the fill and the result is clamped: 0.3 - 0.5 gives 0, and
    // then a loss of -1 gives 0 + 1 = 1.
    EXPECT_EQ(hud->SetBossHealthValue(0.5f), 0.f);
    EXPECT_EQ(hud->SetBossHealthValue(-1), 1.f);
}

TEST_F(Hud, FirstDelayedCloseHidesALaterPopUp) {
    hud->ShowPopUPMessage("first", 3);
    Frame(60); // 1 s
    hud->ShowPopUPMessage("second", 3);
    // 60 + 119 = 179 frames, about 2.98 s after the first message. Two more frames pass its 3 s,
    // while the second message has had only about 2 s of its own.
    Frame(119); // just under 3 s since the first
    EXPECT_TRUE(Shown(hud->HUD_popUP));
    EXPECT_EQ(Label(hud->HUD_popMessage), "second");
    Frame(2);
    EXPECT_FALSE(Shown(hud->HUD_popUP));
    EXPECT_EQ(Label(hud->HUD_popMessage), "");
}

TEST_F(Hud, GameOverSwapsThePanels) {
    hud->InGameHUD->SetActive(true);
    hud->GameOver();
    EXPECT_FALSE(Shown(hud->InGameHUD));
    EXPECT_TRUE(Shown(hud->GameOverContainer));
    EXPECT_TRUE(Shown(hud->GameOver_Camera));
}

// The upgrade cards spend the same total that the reward adds to.
TEST_F(Hud, ARewardAfterAnUpgradeAddsToTheSpentTotal) {
    auto* gc = GameController::Instance();
    auto* dm = DataManager::Instance();
    dm->data.TotalScore = 340;
    dm->SaveData();
    gc->Start();                                                 // reads the total at start-up
    // 340 - 100 leaves 240 in the data manager, while the controller still holds the 340 it read
    // at start-up.
    dm->data.TotalScore = std::trunc(dm->data.TotalScore) - 100; // as a card buys
    dm->SaveData();
    gc->GAME_SCORE = 100;
    gc->SCORE_MULTIPLIER = 0.5f;
    hud->ApplyGameMultiplier();
    // 240 + 100 * 0.5 = 290. Adding to the controller's stale 340 would give 390 and hand the
    // spent 100 back.
    EXPECT_EQ(Label(hud->HUD_level_FinalScore), "New Score: 290");
    EXPECT_EQ(Preferences::Current().GetFloat("CurrentScore"), 290.f);
    EXPECT_EQ(gc->TOTAL_SCORE, 290);
}
