/*
 * Exercises HUD buttons the way a player does. Each test builds a button whose binding names an
 * operation, presses it, then reads what the HUD, the click sound or the exit request shows. Timed
 * effects are checked by stepping frames, 60 to the second, to just before and just after their
 * end. A test that skips Press and calls the HUD directly checks the loading cover alone.
 */
#include "game/presentation/HudControlBinding.h"
#include "game/presentation/PresentationFixture.h"
#include "platform/services/ProgramExit.h"
#include "platform/ui/Button.h"

using namespace sawfly;

namespace {

struct MenuControls : sawfly::testing::PresentationFixture {
    // The cover starts hidden, so a later sighting of it can only come from the operation under
    // test.
    MenuControls() { hud->LoadingScreen->SetActive(false); }

    HudControlBinding* Control(const std::string& operation, const std::string& argument = {}) {
        GameObject* g = world.CreateGameObject("Control " + operation);
        // The binding's fields are filled in while its hooks are held back, so its start-up code
        // already sees the operation and argument.
        world.BeginDeferredHooks();
        g->AddComponent<Button>();
        auto* binding = g->AddComponent<HudControlBinding>();
        binding->operation = operation;
        binding->argument = argument;
        world.EndDeferredHooks();
        return binding;
    }
    static void Press(HudControlBinding* c) { ASSERT_TRUE(c->GetComponent<Button>()->Press()); }
};

TEST_F(MenuControls, QuitClosesTheStatsPanelAndAsksTheProgramToEnd) {
    hud->ShowStars(3, 1);
    ASSERT_TRUE(Shown(hud->Stars[2]));
    EXPECT_FALSE(ProgramExit::Requested());
    Press(Control("ExitTheGame"));
    EXPECT_TRUE(ProgramExit::Requested());
    EXPECT_TRUE(Clicked());
    EXPECT_FALSE(Shown(hud->HUD_LevelStats));
    for (auto& star : hud->Stars)
        EXPECT_FALSE(Shown(star));
}

TEST_F(MenuControls, HelpShowsItsMessageForItsDuration) {
    HudControlBinding* help = Control("ShowPopUPMessage", "DRAG TO STEER");
    help->duration = 4;
    Press(help);
    EXPECT_TRUE(Shown(hud->HUD_popUP));
    EXPECT_EQ(Label(hud->HUD_popMessage), "DRAG TO STEER");
    // 235 frames are about 3.92 s; the 6 that follow make 241, about 4.02 s, so the two checks
    // bracket the 4 s duration.
    Frame(235); // just under 4 s
    EXPECT_TRUE(Shown(hud->HUD_popUP));
    Frame(6);
    EXPECT_FALSE(Shown(hud->HUD_popUP));
    EXPECT_EQ(Label(hud->HUD_popMessage), "");
}

TEST_F(MenuControls, FollowUpOperationsRunInOrderAfterTheFirst) {
    // A control that swaps the vibration indicator, then puts up the fake loading cover.
    HudControlBinding* c = Control("SetVibration");
    c->then = {"ShowFakeLoad", "SetVibration"};
    Press(c);
    // SetVibration runs first and again as the last follow-up, and two swaps bring the indicator
    // back to shown.
    EXPECT_TRUE(Shown(hud->VibrationON)) << "swapped twice";
    EXPECT_TRUE(Shown(hud->LoadingScreen));
    Frame(27); // fakeLoadInterval 0.5 s
    EXPECT_TRUE(Shown(hud->LoadingScreen));
    Frame(5);
    EXPECT_FALSE(Shown(hud->LoadingScreen));

    HudControlBinding* bad = Control("SetVibration");
    bad->then = {"SelfDestruct"};
    // Control() has already let the start-up hooks run with an empty list, so Awake is called by
    // hand to have the new follow-up checked and logged.
    bad->Awake();
    EXPECT_TRUE(log.Contains("SelfDestruct"));
    Press(bad); // the known part still runs
    EXPECT_FALSE(Shown(hud->VibrationON));
}

TEST_F(MenuControls, FakeLoadLeavesTheCoverOfARealLoad) {
    hud->SetLoadingScreenStatus(true); // a level on its way
    hud->ShowFakeLoad();
    // 60 frames are twice the 0.5 s fake interval, so the fake load has had time to end and must
    // have left the real cover up.
    Frame(60);
    EXPECT_TRUE(Shown(hud->LoadingScreen)) << "the level has not arrived";
    hud->SetLoadingScreenStatus(false);
    EXPECT_FALSE(Shown(hud->LoadingScreen));
    // Without a load in flight the fake cover goes by itself.
    hud->ShowFakeLoad();
    EXPECT_TRUE(Shown(hud->LoadingScreen));
    Frame(32);
    EXPECT_FALSE(Shown(hud->LoadingScreen));
}

} // namespace
