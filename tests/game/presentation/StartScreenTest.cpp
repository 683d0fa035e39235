/*
 * Feeds touch drags through the input step and checks that a swipe, but not a tap, moves the game
 * from the title to play. The start component sits on the HUD's title element and stops reacting
 * once that element is hidden, until the title is shown again. The last test puts a swipe relay
 * beside a counting consumer and checks what is passed on.
 */
#include "game/presentation/PresentationFixture.h"
#include "game/presentation/StartTheGame.h"
#include "game/presentation/SwipeLogger.h"
#include "platform/input/SwipeDetector.h"

using namespace sawfly;

namespace {

// The title menu is the HUD's start element; play shows the HUD's in-game panel.
struct StartScreen : sawfly::testing::PresentationFixture {
    StartTheGame* start = nullptr;
    StartScreen() {
        // The HUD's own title element is used, so hiding it on start also switches off the
        // component that listens for the swipe.
        GameObject* title = hud->StartTheGameButton.Get();
        world.BeginDeferredHooks();
        start = title->AddComponent<StartTheGame>();
        start->TitleMenu = title;
        start->InGame = hud->InGameHUD;
        world.EndDeferredHooks();
    }
};

// Counts what reaches it.
struct Consumer : Component, ISwipeEvents {
    SAWFLY_COMPONENT(Consumer)
    std::vector<SwipeDirection> swipes;
    int clicks = 0;
    void ExecuteSwipe(SwipeData d) override { swipes.push_back(d.Direction); }
    void ExecuteClick() override { ++clicks; }
};

// Drags start here, and a larger y counts as up, so a move from 960 to 1400 is an upward swipe.
const Vec2 kCentre{540, 960};

} // namespace

TEST_F(StartScreen, ASwipeInAnyDirectionStartsPlay) {
    struct Case {
        Vec2 to;
        const char* name;
    };
    for (Case c : {Case{{540, 1400}, "up"}, Case{{540, 500}, "down"}, Case{{100, 960}, "left"},
                   Case{{980, 960}, "right"}}) {
        // Each round puts back what the round before changed; without the title shown and the game
        // paused, the next swipe would start nothing.
        hud->StartTheGameButton->SetActive(true);
        hud->InGameHUD->SetActive(false);
        GameController::Instance()->currentGameState = GameState::PAUSE;
        starts = 0;
        Drag(kCentre, c.to);
        EXPECT_EQ(State(), GameState::PLAYING) << c.name;
        EXPECT_EQ(starts, 1) << c.name;
        EXPECT_FALSE(Shown(hud->StartTheGameButton)) << c.name;
        EXPECT_TRUE(Shown(hud->InGameHUD)) << c.name;
        EXPECT_TRUE(Shown(hud->PauseButton)) << c.name; // the in-game groups are on
        EXPECT_EQ(Label(hud->HUD_Score), "0") << c.name;
    }
}

TEST_F(StartScreen, ATapDoesNotStart) {
    // A tap is a drag with no travel, so it reaches the detector as a click.
    Tap(kCentre);
    Frame(10);
    EXPECT_EQ(State(), GameState::PAUSE);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(Shown(hud->StartTheGameButton));
}

TEST_F(StartScreen, SecondSwipeFindsTheTitleGoneAndTheNextLevelListensAgain) {
    Drag(kCentre, {540, 1500});
    // The first swipe has hidden the title, so this one has no listener there and the count stays
    // at 1.
    Drag(kCentre, {540, 1500});
    EXPECT_EQ(starts, 1);
    // The level loader's reset shows the title again.
    GameController::Instance()->currentGameState = GameState::PAUSE;
    hud->EnableTitleScreen();
    Drag(kCentre, {900, 960});
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(State(), GameState::PLAYING);
}

TEST_F(StartScreen, SwipeReachesEveryRelayWhileAStartScreenIsOff) {
    GameObject* g = world.CreateGameObject("Saw");
    // The consumer shares the relay's object, which is where the relay delivers its events.
    auto* consumer = g->AddComponent<Consumer>();
    auto* relay = g->AddComponent<SwipeLogger>();
    Drag(kCentre, {540, 1500}); // starts play and reaches the relay
    Drag(kCentre, {100, 960});
    Tap(kCentre);
    EXPECT_EQ(starts, 1);
    // The swipe that starts play is delivered too, so hiding the title during that event does not
    // cut off other listeners.
    EXPECT_EQ(consumer->swipes, (std::vector<SwipeDirection>{SwipeDirection::Up, SwipeDirection::Left}));
    EXPECT_EQ(consumer->clicks, 1);
    // Disabled once, deaf for good.
    relay->SetEnabled(false);
    // Switching the relay back on does not make it listen again, so the count below stays at 2.
    relay->SetEnabled(true);
    Drag(kCentre, {540, 300});
    EXPECT_EQ(consumer->swipes.size(), 2u);
}
