// The desktop keyboard plays as a pad does: keys fed to the game's input, read between frames.
#include "app/common/GameSession.h"
#include "game/core/GameController.h"
#include "game/player/MovementScript.h"
#include "game/presentation/PauseScreen.h"
#include "game/presentation/hudManager.h"
#include "platform/input/Input.h"
#include "platform/input/SwipeDetector.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonFocus.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

// Drives a headless GameSession with key events fed into Input and reads the result from the
// focused button's name, the drone's position, the swipes and the game state. SetUp brings each
// test to a ready title screen over a fresh data folder with a fixed seed. Tap and Hold feed a key
// and then step frames, because the session has to run before the game can answer; the checks come
// after those frames.
struct Keyboard : ::testing::Test {
    fs::path data = fs::temp_directory_path() / ("sawfly-keyboard-" + std::to_string(getpid()));
    std::unique_ptr<GameSession> session;

    void SetUp() override {
        fs::remove_all(data);
        ProgramOptions o;
        o.headless = true;
        o.seed = 6;
        o.dataDir = data.string();
        o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
        session = std::make_unique<GameSession>(o);
        ASSERT_TRUE(session->Start()) << session->error();
        session->SetKeyboard(true);
        // The title is ready when its start button shows and the loading screen is gone. The hud
        // is tested for null first, as the wait may begin before there is one.
        ASSERT_TRUE(RunUntil([] {
            auto* hud = hudManager::Peek();
            return hud && Shown(hud->StartTheGameButton) && !Shown(hud->LoadingScreen);
        })) << session->Summary();
        Frames(20);
    }
    void TearDown() override {
        // The session ends before its folder is removed, so that it is not still using the files.
        session.reset();
        fs::remove_all(data);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            session->Frame(1.f / 60);
    }
    // The condition is tried before each frame, so one that already holds costs no frame, and once
    // more after the last, so one met by frame 600 still counts. At 1/60 second a frame, 600
    // frames are ten seconds of play.
    template <class F> bool RunUntil(F until, int limit = 600) {
        for (int i = 0; i < limit && !until(); ++i)
            Frames(1);
        return until();
    }
    // Down and up before the next frame: a tap quicker than a frame.
    void Tap(KeyCode k) {
        Input::FeedKey(k, true);
        Input::FeedKey(k, false);
        Frames(2);
    }
    void Hold(KeyCode k, int frames) {
        Input::FeedKey(k, true);
        Frames(frames);
        Input::FeedKey(k, false);
        Frames(1);
    }
    static bool Shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
    static GameState State() { return GameController::Instance()->currentGameState; }
    // An empty name stands both for no focus object and for a focus with nothing in it.
    std::string Focused() {
        const ButtonFocus* f = session->gamepadPlayer().focus();
        return f && f->focused() ? f->focused()->gameObject().name : "";
    }
    float DroneX() {
        return session->world().FindObjectOfType<MovementScript>()->transform().localPosition().x;
    }
};

} // namespace

TEST_F(Keyboard, SpaceStartsTheArrowsAndADSteerLikeAHeldFingerAndEnterSlashes) {
    // An arrow on the title brings the focus, Esc takes it away, and Space starts.
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Help");
    Tap(KeyCode::Escape);
    EXPECT_EQ(Focused(), "");
    Tap(KeyCode::Space);
    ASSERT_TRUE(RunUntil([] { return State() == GameState::PLAYING; }, 30)) << session->Summary();
    Frames(10);

    const float start = DroneX();
    Hold(KeyCode::RightArrow, 30);
    const float right = DroneX();
    EXPECT_GT(right, start + 0.5f) << "from " << start << " to " << right;
    Frames(30);
    EXPECT_EQ(Input::touchCount(), 0) << "the finger lifts once the key is let go";
    const float settled = DroneX();
    Hold(KeyCode::A, 45);
    EXPECT_LT(DroneX(), settled - 0.5f) << "A steers left";
    Frames(20);

    // In the end game Enter and Space swipe across the saw, each time the other way.
    GameController::Instance()->_GamePhase = GamePhase::END_GAME;
    std::vector<SwipeDirection> swipes;
    // The listener holds a reference to the local vector, so it has to be removed before the test
    // returns.
    SwipeDetector::OnSwipe().Add(this, [&](const SwipeData& s) { swipes.push_back(s.Direction); });
    Tap(KeyCode::Return);
    Frames(10);
    Tap(KeyCode::Space);
    Frames(10);
    SwipeDetector::OnSwipe().Remove(this);
    // The order matters as much as the count: Return, pressed first, gives Right, and Space then
    // gives Left.
    EXPECT_EQ(swipes, (std::vector<SwipeDirection>{SwipeDirection::Right, SwipeDirection::Left}));
}

TEST_F(Keyboard, EscPausesAndTheArrowsAndEnterWorkThePausePanel) {
    Tap(KeyCode::Return);
    ASSERT_TRUE(RunUntil([] { return State() == GameState::PLAYING; }, 30)) << session->Summary();
    Frames(10);
    Tap(KeyCode::Escape);
    ASSERT_EQ(State(), GameState::PAUSE);
    EXPECT_EQ(Focused(), "ResumeButton") << "the keys have been used: the focus shows";
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "MenuButton");
    // W has to move the focus up as the up arrow would, back from MenuButton to ResumeButton.
    Tap(KeyCode::W);
    EXPECT_EQ(Focused(), "ResumeButton");
    Tap(KeyCode::Return);
    Frames(2);
    EXPECT_EQ(State(), GameState::PLAYING) << "Enter pressed RESUME";
    // Esc resumes as well, as ever.
    Tap(KeyCode::Escape);
    ASSERT_EQ(State(), GameState::PAUSE);
    Tap(KeyCode::Escape);
    EXPECT_EQ(State(), GameState::PLAYING);
}
