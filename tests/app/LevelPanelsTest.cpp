// The panels at a level's end, used through touches on the game's own overlay: the stars
// panel's reward and next-level buttons, the game-over panel's retry.
#include "app/common/GameSession.h"
#include "game/core/GameController.h"
#include "game/level/LevelGenerator.h"
#include "game/presentation/hudManager.h"
#include "game/progress/SceneLoadingController.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

// Plays a headless session to a level's end and presses the panels' buttons with fed touches, then
// reads the outcome from the game's singletons and the preference store. RunUntil steps the
// session until a panel or scene is there, SwipeTitle starts a level, and Tap presses a button at
// its centre. The one test is a chain in which each part builds on the level, total and panels
// left by the part before, so its steps cannot be reordered. ButtonNamed searches a panel depth
// first and gives null when no button has the name.
Button* ButtonNamed(GameObject& root, const std::string& name) {
    // A matching name without a Button on it does not end the search; its children are still
    // tried.
    if (root.name == name)
        if (auto* b = root.GetComponent<Button>())
            return b;
    for (Transform* c : root.transform().children())
        if (Button* b = ButtonNamed(c->gameObject(), name))
            return b;
    return nullptr;
}

struct LevelPanels : ::testing::Test {
    fs::path data = fs::temp_directory_path() / ("sawfly-panels-" + std::to_string(getpid()));
    std::unique_ptr<GameSession> session;

    void SetUp() override {
        // Saved progress left in the folder would change the starting level and total, and the
        // test counts on level 1 and a total of 0.
        fs::remove_all(data);
        ProgramOptions o;
        o.headless = true;
        o.seed = 5;
        o.dataDir = data.string();
        o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
        session = std::make_unique<GameSession>(o);
        ASSERT_TRUE(session->Start()) << session->error();
    }
    void TearDown() override {
        session.reset();
        fs::remove_all(data);
    }
    // These look the singletons up on each call instead of keeping references, and they need the
    // session that SetUp has started.
    GameController& gc() { return *GameController::Instance(); }
    hudManager& hud() { return *hudManager::Instance(); }
    SceneLoadingController& loader() { return *SceneLoadingController::Instance(); }
    PreferenceStore& store() { return Preferences::Current(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            session->Frame(1.f / 60);
    }
    template <class F> bool RunUntil(F until, int limit = 600) {
        for (int i = 0; i < limit && !until(); ++i)
            session->Frame(1.f / 60);
        return until();
    }
    static bool Shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
    // A finger down on the button and up again a frame later.
    void Tap(Button& b) {
        // The rectangle is read at the moment of the tap, so the button must already be shown and
        // laid out. One at x 100 with a width of 200 is touched at x 200.
        Rect r = b.GetComponent<RectTransform>()->GetScreenRect();
        Vec2 at(r.x + r.width / 2, r.y + r.height / 2);
        Input::FeedTouchDown(31, at);
        session->Frame(1.f / 60);
        Input::FeedTouchUp(31, at);
        session->Frame(1.f / 60);
    }
    // The title swipe: the level plays.
    void SwipeTitle() {
        // A swipe made under the loading screen would be too early, so the helper waits for it to
        // go and then lets 20 more frames pass.
        ASSERT_TRUE(RunUntil([&] { return Shown(hud().StartTheGameButton) && !Shown(hud().LoadingScreen); }));
        Frames(20);
        Vec2 s = Screen::size(), at(s.x * 0.5f, s.y * 0.3f);
        Input::FeedTouchDown(32, at);
        // Six steps of 0.05 take the finger from 0.3 to 0.6 of the screen's height, with a frame
        // between them so that the movement is spread over time. The lift below is at the last
        // position and adds no movement.
        for (int i = 1; i <= 6; ++i) {
            session->Frame(1.f / 60);
            Input::FeedTouchMove(32, at + Vec2(0, s.y * 0.05f * static_cast<float>(i)));
        }
        Input::FeedTouchUp(32, at + Vec2(0, s.y * 0.3f));
        session->Frame(1.f / 60);
        ASSERT_TRUE(RunUntil([&] { return gc().currentGameState == GameState::PLAYING; }, 30));
    }
    LevelGenerator* Generator() { return session->world().FindObjectOfType<LevelGenerator>(); }
};

} // namespace

TEST_F(LevelPanels, TheRewardIsCreditedOncePerLevelThenNextLevelAndRetryGoWhereTheyShould) {
    SwipeTitle();
    ASSERT_EQ(loader().CurrentActiveLevel, 1);
    // The reward is score times multiplier: 100 * 0.5 = 50. The total starts at 0, so a second
    // credit would show as 100.
    gc().GAME_SCORE = 100;
    gc().SCORE_MULTIPLIER = 0.5f;
    gc().LevelComplete();
    ASSERT_TRUE(RunUntil([&] { return Shown(hud().HUD_LevelStats); }));
    // The reference is used again for the second reward, two level loads later, so the test relies
    // on the hud and its button outliving the levels.
    Button& reward = *hud().TakeRewardButton;
    ASSERT_TRUE(reward.IsInteractable());
    Tap(reward);
    Tap(reward); // a double press
    EXPECT_EQ(gc().TOTAL_SCORE, 50) << "credited once";
    EXPECT_EQ(store().GetFloat("CurrentScore"), 50.f);
    EXPECT_FALSE(reward.IsInteractable());
    EXPECT_EQ(hud().HUD_level_FinalScore->text, "New Score: 50");

    // Next level: the played level goes, the next one waits behind its title screen with a
    // fresh score, and the saved level moves on.
    Tap(*hud().ContinueButton);
    // The level number alone could change before the new scene's objects exist, so the generator
    // is waited for as well.
    ASSERT_TRUE(RunUntil([&] { return loader().CurrentActiveLevel == 2 && Generator(); }));
    EXPECT_EQ(store().GetInt("CurrentLevel"), 2);
    EXPECT_EQ(gc().currentGameState, GameState::PAUSE);
    EXPECT_EQ(gc()._GamePhase, GamePhase::MAIN_GAME);
    EXPECT_EQ(gc().GAME_SCORE, 0);
    EXPECT_EQ(gc().SCORE_MULTIPLIER, 0.f);
    EXPECT_TRUE(Shown(hud().StartTheGameButton)) << "the title screen";
    EXPECT_FALSE(Shown(hud().HUD_LevelStats));
    EXPECT_EQ(session->world().SceneByBuildIndex(1), nullptr) << "level 1 is unloaded";

    // Lost: retry brings a fresh copy of the same level; the saved level and total stay.
    SwipeTitle();
    // Keeps hold of the played level's generator without keeping it alive: the wait below needs it
    // to read as gone. Otherwise Generator() could find the old copy and the wait would end before
    // the retry had loaded anything.
    Ref<LevelGenerator> played(Generator());
    gc().GameOver();
    ASSERT_TRUE(RunUntil([&] { return Shown(hud().GameOverContainer); }));
    Button* retry = ButtonNamed(*hud().GameOverContainer, "RetryButton");
    ASSERT_NE(retry, nullptr);
    Tap(*retry);
    ASSERT_TRUE(RunUntil([&] { return !played && Generator() && !Shown(hud().LoadingScreen); }));
    EXPECT_EQ(loader().CurrentActiveLevel, 2);
    EXPECT_EQ(store().GetInt("CurrentLevel"), 2);
    EXPECT_EQ(gc().currentGameState, GameState::PAUSE);
    EXPECT_FALSE(Shown(hud().GameOverContainer));
    EXPECT_TRUE(Shown(hud().StartTheGameButton));
    EXPECT_EQ(gc().TOTAL_SCORE, 50);

    // The next won level's panel offers its own reward.
    SwipeTitle();
    gc().GAME_SCORE = 30;
    // 30 * 2 = 60 on top of the 50 already saved makes 110; a double credit would make 170.
    gc().SCORE_MULTIPLIER = 2;
    gc().LevelComplete();
    ASSERT_TRUE(RunUntil([&] { return Shown(hud().HUD_LevelStats); }));
    ASSERT_TRUE(reward.IsInteractable());
    Tap(reward);
    Tap(reward);
    EXPECT_EQ(gc().TOTAL_SCORE, 110);
    EXPECT_EQ(store().GetFloat("CurrentScore"), 110.f);
}
