/*
 * Checks how the game controller keeps score, multiplier, stars and play state, and which events
 * it sends while doing so. Tests on Controller take the shared instance and run one frame before
 * their body; several then start a level on the fixture's HUD and compare the controller's fields
 * with the label texts. The two Startup tests build their own controller, one to go without a HUD
 * and one to set a field before start-up. Event handlers here capture locals and the events are
 * reached through static calls, so the tests remove their handlers before returning.
 */
#include "game/core/GameController.h"
#include "game/presentation/hudManager.h"
#include "game/progress/DataManager.h"
#include "game/support/GameFixture.h"
#include "game/support/HudFixture.h"

using namespace sawfly;
using sawfly::testing::HudFixture;

using Startup = sawfly::testing::GameFixture;

struct Controller : HudFixture {
    GameController* gc = nullptr;
    Controller() {
        // The base fixture is built first, so its world exists by the time the lookup creates or
        // finds the controller.
        gc = GameController::Instance();
        Frame(); // start-up hooks
    }
};

TEST_F(Controller, ScoreAddsUpAndMinusOneResets) {
    gc->StartTheGame(hud);
    gc->UpdateScore(10);
    gc->UpdateScore(15);
    EXPECT_EQ(gc->GAME_SCORE, 25);
    EXPECT_EQ(Label(hud->HUD_Score), "25");
    gc->UpdateScore(-1);
    EXPECT_EQ(gc->GAME_SCORE, 0);
    EXPECT_EQ(Label(hud->HUD_Score), "0");
}

TEST_F(Controller, MultiplierKeepsTwoDecimalsRoundingHalfToEven) {
    gc->StartTheGame(hud);
    struct Case {
        std::vector<float> steps;
        float expected;
        const char* shown;
    };
    // Halves go to the even neighbour at two decimals: 0.125 is 12.5 hundredths and becomes 0.12,
    // while 0.375 is 37.5 and becomes 0.38. Both are exact in binary, so they are true ties.
    const Case cases[] = {
        {{0.2f, 0.2f}, 0.4f, "x0.4"}, {{0.125f}, 0.12f, "x0.12"},   {{0.375f}, 0.38f, "x0.38"},
        {{0.2f, -1.f}, 0.f, "x0"},    {{0.1f, 0.2f}, 0.3f, "x0.3"},
    };
    for (const auto& c : cases) {
        // Minus one resets the multiplier, so a case does not add to the previous one's result.
        gc->UpdateScoreMultiplier(-1);
        for (float s : c.steps)
            gc->UpdateScoreMultiplier(s);
        EXPECT_EQ(gc->SCORE_MULTIPLIER, c.expected);
        EXPECT_EQ(Label(hud->HUD_Score_Multiplier), c.shown);
    }
}

TEST_F(Controller, ApplyingTheMultiplierTruncatesAndLogs) {
    gc->StartTheGame(hud);
    gc->UpdateScore(123);
    EXPECT_EQ(gc->ApplyGameMultiplier(), 0) << "multiplier 0 makes the level score 0";
    // The score has to be given again: the expected 49 is 123 × 0.4 = 49.2 cut down, which holds
    // only if applying the multiplier 0 left the score at 0.
    gc->UpdateScore(123);
    gc->UpdateScoreMultiplier(0.4f);
    EXPECT_EQ(gc->ApplyGameMultiplier(), 49);
    EXPECT_TRUE(log.Contains("123 in multiplier "));
}

TEST_F(Controller, StarsFollowLivesOnlyBeforeTheFinishLine) {
    // Indexed by lives; the values equal (lives + 1) / 2 in whole numbers, so 3 lives give 2
    // stars.
    const int stars[] = {0, 1, 1, 2, 2, 3, 3};
    for (int lives = 0; lives <= 6; ++lives) {
        gc->UpdateLives(lives);
        EXPECT_EQ(gc->STAR_COUNT, stars[lives]) << lives << " lives";
    }
    // The loop ended on 6 lives and 3 stars. One life would now give 1 star, so the 3 below shows
    // the count is frozen in this phase.
    gc->_GamePhase = GamePhase::END_GAME;
    gc->UpdateLives(1);
    EXPECT_EQ(gc->STAR_COUNT, 3);
}

TEST_F(Controller, StartCompleteAndFailSendTheirAnalyticsEvents) {
    DataManager::Instance()->data.CurrentLevel = 4;
    gc->StartTheGame(hud);
    gc->UpdateScore(120);
    // Four lives give 2 stars. This must precede the phase change, after which lives no longer
    // move the stars.
    gc->UpdateLives(4);
    gc->_GamePhase = GamePhase::END_GAME;
    gc->LevelComplete();
    EXPECT_EQ(gc->currentGameState, GameState::GAMEOVER);
    EXPECT_EQ(gc->_GamePhase, GamePhase::END_GAME) << "only the level switch brings MAIN_GAME back";
    gc->GameOver();
    using E = AnalyticsEvent;
    const std::vector<AnalyticsEvent> expected{
        E::Progression(ProgressionStatus::Start, "4"),
        E::Progression(ProgressionStatus::Complete, "Level 4", 120),
        E::Design("Level4:Win:Stars", 2),
        E::Progression(ProgressionStatus::Fail, "Level 4", 120),
        E::Design("Level4:Lose:Stars", 2),
    };
    EXPECT_EQ(analytics->events, expected);
}

TEST_F(Controller, EventsAndPanelsComeInTheirOrder) {
    std::vector<std::string> seen;
    // Just the address of key matters, as the handle that Remove needs; its value is never read.
    int key;
    GameController::START_THE_GAME().Add(&key, [&] { seen.push_back("start"); });
    // Records which panels are visible at the moment of the event, so the strings also pin down
    // whether a panel opens before or after the event is raised.
    GameController::GAME_STATE_CHANGE().Add(&key, [&](GameState s) {
        seen.push_back(std::string("state ") + GameStateName(s) +
                       (hud->HUD_LevelStats->activeSelf() ? " stars" : "") +
                       (hud->GameOverContainer->activeSelf() ? " gameover" : ""));
    });
    gc->StartTheGame(hud);
    gc->PauseTheGame(true);
    gc->PauseTheGame(true);
    gc->PauseTheGame(false);
    gc->LevelComplete();
    // Hides the stars panel again; otherwise the entry for GameOver would carry " stars" left over
    // from LevelComplete.
    hud->ResetLevelStats();
    gc->GameOver();
    GameController::START_THE_GAME().Remove(&key);
    GameController::GAME_STATE_CHANGE().Remove(&key);
    const std::vector<std::string> expected{"start",         "state PAUSE",          "state PAUSE",
                                            "state PLAYING", "state GAMEOVER stars", "state GAMEOVER"};
    EXPECT_EQ(seen, expected);
    // The last recorded entry has no " gameover", so the container is shown after the event, and
    // this line confirms that it is shown.
    EXPECT_TRUE(hud->GameOverContainer->activeSelf());
}

TEST_F(Startup, StartingWithNoHudAnywhereStillStartsTheGame) {
    auto* g = world.CreateGameObject("GameController")->AddComponent<GameController>();
    Frame();
    int starts = 0, key;
    GameController::START_THE_GAME().Add(&key, [&] { ++starts; });
    g->StartTheGame(nullptr);
    GameController::START_THE_GAME().Remove(&key);
    EXPECT_EQ(g->currentGameState, GameState::PLAYING);
    EXPECT_EQ(g->GAME_SCORE, 0);
    EXPECT_EQ(starts, 1);
}

TEST_F(Controller, ResumingFromTheTitleScreenSetsPlaying) {
    int changes = 0, key;
    GameController::GAME_STATE_CHANGE().Add(&key, [&](GameState) { ++changes; });
    gc->PauseTheGame(false);
    GameController::GAME_STATE_CHANGE().Remove(&key);
    EXPECT_EQ(gc->currentGameState, GameState::PLAYING);
    EXPECT_EQ(changes, 1);
}

TEST_F(Startup, StartUpReadsTheSavedTotalAndSwitchesHapticsWhenWanted) {
    Preferences::Current().SetFloat("CurrentScore", 340.9f);
    // Holding the hooks back lets RUMBLE_ENABLED be set before the controller's start-up code
    // reads it.
    world.BeginDeferredHooks();
    world.CreateGameObject("DataManager")->AddComponent<DataManager>();
    auto* g = world.CreateGameObject("GameController")->AddComponent<GameController>();
    g->RUMBLE_ENABLED = true;
    world.EndDeferredHooks();
    Frame();
    // 340.9 is cut down to 340; rounding would give 341.
    EXPECT_EQ(g->TOTAL_SCORE, 340);
    EXPECT_TRUE(haptics->Enabled());
    EXPECT_GE(analytics->initializeCount, 1);
}
