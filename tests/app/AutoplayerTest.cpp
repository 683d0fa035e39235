// The autoplayer inside a session: it starts levels by the title swipe and leaves them
// through their panels as a player would.
#include "app/common/GameSession.h"
#include "game/core/GameController.h"
#include "game/presentation/hudManager.h"
#include "game/progress/SceneLoadingController.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

// Runs a headless autoplay session on a data folder of its own, named by process id so that test
// processes running side by side do not share progress. Open comes first in a test: until then
// `session` is null and there is no game for gc() or Level() to reach.
struct AutoplaySession : ::testing::Test {
    fs::path data = fs::temp_directory_path() / ("sawfly-autoplay-" + std::to_string(getpid()));
    std::unique_ptr<GameSession> session;

    void Open(int levels) {
        // Progress saved by an earlier run could change the first level and the total, so each
        // session starts from an empty folder.
        fs::remove_all(data);
        ProgramOptions o;
        o.headless = true;
        o.autoplay = true;
        o.levels = levels;
        o.seed = 4;
        o.dataDir = data.string();
        o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
        session = std::make_unique<GameSession>(o);
        ASSERT_TRUE(session->Start()) << session->error();
    }
    void TearDown() override {
        // The session is destroyed before its folder is removed, so that it is not still using
        // files there.
        session.reset();
        fs::remove_all(data);
    }
    GameController& gc() { return *GameController::Instance(); }
    // Frames until `until` holds; false after `limit` frames.
    template <class F> bool RunUntil(F until, int limit = 600) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // default limit of 600 frames at 1/60 s is ten seconds of game time.
        for (int i = 0; i < limit; ++i) {
            if (until())
                return true;
            session->Frame(1.f / 60);
        }
        // One more look, for a condition that came true in the very last frame.
        return until();
    }
    int Level() { return SceneLoadingController::Instance()->CurrentActiveLevel; }
};

} // namespace

TEST(Autoplayer, TheFingerMapsLinearlyOntoTheSidewaysRange) {
    // The share is 0.5 + x / (2 * range): for x = 1.5 and range 3 that is 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(Autoplayer::FingerShareFor(0, 3), 0.5f);
    EXPECT_FLOAT_EQ(Autoplayer::FingerShareFor(-1.5f, 3), 0.25f);
    EXPECT_FLOAT_EQ(Autoplayer::FingerShareFor(1.5f, 3), 0.75f);
    // Never the very edge, where a window border or a notch would take the touch.
    EXPECT_FLOAT_EQ(Autoplayer::FingerShareFor(9, 3), 0.98f);
    // Unclamped, -9 would give 0.5 - 1.5 = -1, which is off the screen.
    EXPECT_FLOAT_EQ(Autoplayer::FingerShareFor(-9, 3), 0.02f);
}

TEST(Autoplayer, PlansTheLaneTowardPrizesAndAwayFromHazards) {
    using O = Autoplayer::LaneObject;
    // An object is written as sideways position, distance ahead and worth, where a negative worth
    // is a hazard. {2, 5, 1} is a prize 2 to the right and 5 ahead.
    struct Case {
        const char* what;
        std::vector<O> ahead;
        float current;
        float lo, hi; // the lane chosen lies within
    } cases[] = {
        {"nothing ahead: stay", {}, 1.2f, 1.1f, 1.3f},
        {"a figure to the right", {{2, 5, 1}}, 0, 1.8f, 2.2f},
        {"the nearer of two figures", {{-2, 3, 1}, {2, 20, 1}}, 0, -2.2f, -1.8f},
        {"two figures side by side beat one", {{1.5f, 6, 1}, {2.f, 6, 1}, {-2, 6, 1}}, 0, 1.4f, 2.1f},
        {"a hazard on the only figure", {{1, 5, 1}, {1, 5, -3}}, 1, -3.f, -0.2f},
        {"a hazard straight ahead: step aside", {{0, 4, -3}}, 0, -3.f, -1.f},
        {"just out of reach: the edge", {{3.4f, 5, 1}}, 0, 2.8f, 3.f},
        {"far out of reach: stay", {{9, 5, 1}}, 0.5f, 0.4f, 0.6f},
    };
    for (const Case& c : cases) {
        // The lane may go from -3 to 3. A prize at 3.4 still draws it to the edge, but one at 9
        // leaves it where it was. The cases give bounds, not exact lanes, so the planner can be
        // tuned without rewriting them.
        float lane = Autoplayer::PlanLane(c.ahead, 3, c.current);
        EXPECT_GE(lane, c.lo) << c.what;
        EXPECT_LE(lane, c.hi) << c.what;
    }
}

TEST_F(AutoplaySession, AWonLevelTakesTheRewardOnceAndGoesOnToTheNext) {
    Open(2);
    ASSERT_TRUE(RunUntil([&] { return gc().currentGameState == GameState::PLAYING; }));
    EXPECT_EQ(Level(), 1);
    // The score is set by hand and the level ended directly, so the result does not hang on how
    // well the autoplayer flies. The reward is 100 * 0.5 = 50; taken twice it would show as 100 in
    // the total.
    gc().GAME_SCORE = 100;
    gc().SCORE_MULTIPLIER = 0.5f;
    gc().LevelComplete();
    ASSERT_TRUE(RunUntil([&] { return gc().currentGameState == GameState::PLAYING && Level() == 2; }));
    EXPECT_EQ(gc().TOTAL_SCORE, 50) << "the reward is taken once";
    EXPECT_EQ(session->autoplayer().levelsLeft(), 1);
    ASSERT_EQ(session->stats().results().size(), 1u);
    EXPECT_TRUE(session->stats().results()[0].won);
    EXPECT_EQ(session->stats().results()[0].score, 100) << "the level's score before the multiplier";
    EXPECT_FALSE(session->Finished());

    // A lost level is retried, and the second level's end finishes a two-level run. It
    // earns no stars, though every propeller is left.
    ASSERT_EQ(gc().STAR_COUNT, 3);
    // Ending the level by hand while all three stars still stand shows that the zero below comes
    // from the loss and not from the star count.
    gc().GameOver();
    ASSERT_TRUE(RunUntil([&] { return session->Finished(); }));
    ASSERT_EQ(session->stats().results().size(), 2u);
    EXPECT_FALSE(session->stats().results()[1].won);
    EXPECT_EQ(session->stats().results()[1].stars, 0);
    EXPECT_NE(session->Summary().find(" lost 0 stars "), std::string::npos) << session->Summary();
    EXPECT_EQ(session->stats().results()[1].level, 2);
    // A finished session can still be stepped: up to 120 more frames let the autoplayer get
    // through the lost panel. The return value is dropped because the next check reports the state
    // itself. The level must still be 2, as a loss does not advance it.
    RunUntil([&] { return gc().currentGameState == GameState::PAUSE; }, 120);
    EXPECT_EQ(gc().currentGameState, GameState::PAUSE) << "the retry went through";
    EXPECT_EQ(Level(), 2);
    std::string dump = session->StateJson();
    // These searches match raw text, so they depend on the order of the fields and on there being
    // no spaces in the dump.
    EXPECT_NE(dump.find("\"results\":[{\"level\":1,\"ending\":"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"outcome\":\"lost\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"outcome\":\"lost\",\"stars\":0,"), std::string::npos) << dump;
}

TEST_F(AutoplaySession, APauseInPlayIsResumedThroughItsPanel) {
    Open(0);
    ASSERT_TRUE(RunUntil([&] { return gc().currentGameState == GameState::PLAYING; }));
    Input::FeedFocus(false); // the window loses focus: the game pauses
    // A frame between the two focus changes lets the game act on the loss before the focus is
    // back.
    session->Frame(1.f / 60);
    Input::FeedFocus(true);
    session->Frame(1.f / 60);
    // The returned focus alone does not resume play; the game is still paused here, which leaves
    // that to the autoplayer.
    ASSERT_EQ(gc().currentGameState, GameState::PAUSE);
    EXPECT_TRUE(RunUntil([&] { return gc().currentGameState == GameState::PLAYING; }, 120));
    EXPECT_EQ(session->autoplayer().levelsStarted(), 1) << "resumed, not restarted";
}

// Three levels one after another through the panels: each won level's reward (its score
// times its multiplier) is in the saved total by the time the next level starts, and the
// levels come in order, a lost one again.
TEST_F(AutoplaySession, ThreeLevelsPlayInOrderAndEachWinIsSavedBeforeTheNext) {
    Open(3);
    std::vector<int> started;
    size_t ended = 0;
    int expectedTotal = 0;
    // The guard is 43200 frames, twelve minutes of game time, so a run that gets stuck fails below
    // instead of looping on.
    for (int i = 0; i < 60 * 60 * 12 && !session->Finished(); ++i) {
        // Taken before the frame, so that the change into play is noticed in the frame where it
        // happens.
        const bool wasPlaying = gc().currentGameState == GameState::PLAYING;
        session->Frame(1.f / 60);
        if (session->stats().results().size() > ended) {
            ended = session->stats().results().size();
            // The score and multiplier are read in the frame the result appears, before the next
            // level can replace them. Each win is cut to a whole number on its own: 33 * 0.5
            // counts as 16.
            if (session->stats().results().back().won)
                expectedTotal +=
                    static_cast<int>(static_cast<float>(gc().GAME_SCORE) * gc().SCORE_MULTIPLIER);
        }
        if (!wasPlaying && gc().currentGameState == GameState::PLAYING) {
            started.push_back(Level());
            EXPECT_EQ(Preferences::Current().GetFloat("CurrentScore"), static_cast<float>(expectedTotal))
                << "saved before level " << Level() << " starts";
            EXPECT_EQ(Preferences::Current().GetInt("CurrentLevel"), Level());
        }
    }
    ASSERT_TRUE(session->Finished());
    ASSERT_EQ(session->stats().results().size(), 3u);
    int expected = 1;
    // Start k belongs to result k, and only a win raises the level expected next: won, lost, won
    // gives starts at 1, 2, 2.
    for (size_t k = 0; k < started.size(); ++k) {
        EXPECT_EQ(started[k], expected) << "start " << k;
        if (k < session->stats().results().size() && session->stats().results()[k].won)
            ++expected;
    }
    // Without a single win the totals would agree at 0 and the saving would go untested.
    EXPECT_GT(expectedTotal, 0) << "the wins were rewarded";
    EXPECT_EQ(Preferences::Current().GetFloat("CurrentScore"), static_cast<float>(expectedTotal));
}
