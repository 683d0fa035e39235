/*
 * Checks the overlay's controls from the press of a button, a key or a change of focus through to
 * the state it leaves behind. Buttons reach the HUD through a binding that holds the operation as
 * text, so these tests cover the lookup by name as well as the operation itself. The pause tests
 * also compare the recorded state events, which shows that a change was announced and that it was
 * announced once.
 */
#include "game/presentation/HudControlBinding.h"
#include "game/presentation/PresentationFixture.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/loading/Instantiate.h"
#include "platform/loading/PlatformComponents.h"
#include "platform/services/LinkRecorder.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"

using namespace sawfly;
using Controls = sawfly::testing::PresentationFixture;

namespace {

// A control of the overlay: a button with its operation bound by name.
Button* MakeControl(World& world, const std::string& operation, const std::string& argument = {}) {
    GameObject* g = world.CreateGameObject("Control " + operation);
    // The hooks wait until operation and argument are filled in, since the binding looks up its
    // operation as they run. Without the deferral it would see an empty name.
    world.BeginDeferredHooks();
    auto* b = g->AddComponent<Button>();
    auto* binding = g->AddComponent<HudControlBinding>();
    binding->operation = operation;
    binding->argument = argument;
    world.EndDeferredHooks();
    return b;
}

} // namespace

TEST_F(Controls, SoundTogglesTheListenerAndThePictureAndComesBack) {
    Button* sound = MakeControl(world, "ChangeSound");
    ASSERT_TRUE(sound->Press());
    EXPECT_TRUE(Clicked());
    EXPECT_EQ(AudioListener::volume(), 0.f);
    EXPECT_EQ(hud->SoundHUD->sprite(), soundOff);
    ASSERT_TRUE(sound->Press());
    EXPECT_EQ(AudioListener::volume(), 1.f);
    EXPECT_EQ(hud->SoundHUD->sprite(), soundOn);
    // Any volume above 0 counts as on.
    AudioListener::SetVolume(0.3f);
    // From 0.3 the toggle goes to 0 and not up to 1, so a partly lowered volume is treated as
    // sound that can be switched off.
    hud->ChangeSound();
    EXPECT_EQ(AudioListener::volume(), 0.f);
}

TEST_F(Controls, VibrationSwapsItsIndicatorOnly) {
    Services::Haptics().SetEnabled(true);
    Button* vibration = MakeControl(world, "SetVibration");
    vibration->Press();
    EXPECT_FALSE(Shown(hud->VibrationON));
    EXPECT_TRUE(Shown(hud->VibrationOFF));
    EXPECT_TRUE(Clicked());
    vibration->Press();
    EXPECT_TRUE(Shown(hud->VibrationON));
    EXPECT_FALSE(Shown(hud->VibrationOFF));
    EXPECT_TRUE(Services::Haptics().Enabled());
}

TEST_F(Controls, CanvasModeSwitchesTheOverlayOffAndOn) {
    Button* canvas = MakeControl(world, "ChangeCanvasMode");
    canvas->Press();
    EXPECT_FALSE(hud->mainCanvas->enabled());
    canvas->Press();
    EXPECT_TRUE(hud->mainCanvas->enabled());
}

TEST_F(Controls, BindingSurvivesACopyAndHidesItsPanel) {
    RegisterPlatformComponents();
    RegisterGameComponents();
    GameObject* panel = world.CreateGameObject("Panel");
    Button* original = MakeControl(world, "SetVibration");
    original->gameObject().transform().SetParent(&panel->transform());
    // The reference points at the panel that holds the button. In the copy it has to point at the
    // copied panel, or pressing the copy would hide the original.
    original->GetComponent<HudControlBinding>()->hideOnClick.push_back(panel);
    // The copy is wired from its stored fields alone; its reference stays inside the copy.
    GameObject* copy = Instantiate(*panel);
    Button* button = copy->GetComponentInChildren<Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button, original);
    button->Press();
    EXPECT_FALSE(Shown(hud->VibrationON));
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(Controls, UnknownOperationIsLoggedAndDoesNothing) {
    Button* b = MakeControl(world, "SelfDestruct");
    // The name is reported while the control is being set up, before any press.
    EXPECT_TRUE(log.Contains("SelfDestruct"));
    b->Press();
    EXPECT_TRUE(Shown(hud->VibrationON));
}

TEST_F(Controls, LinksOpenOnlyForTheWeb) {
    auto links = std::make_unique<LinkRecorder>();
    // Ownership moves to Services on the next line, so this plain pointer is valid only until
    // SetLinks replaces the recorder at the end of the test.
    LinkRecorder* rec = links.get();
    Services::SetLinks(std::move(links));
    struct Case {
        const char* url;
        bool opened;
    };
    for (Case c : {Case{"https://example.org/sawfly", true}, Case{"http://example.org", true},
                   Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"", false}}) {
        // Emptied for each case so that the count below belongs to this address alone.
        rec->opened.clear();
        MakeControl(world, "OpenURL", c.url)->Press();
        EXPECT_EQ(rec->opened.size(), c.opened ? 1u : 0u) << c.url;
        // The click is heard even when the address is refused; only the opening is held back.
        EXPECT_TRUE(Clicked()) << c.url;
    }
    Services::SetLinks(nullptr);
}

TEST_F(Controls, EscapePausesAndResumesOnlyALevelInPlay) {
    // Press and release each get a frame of their own, so the next call counts as a new key press
    // and not as a key still held.
    auto escape = [&] {
        Input::FeedKey(KeyCode::Escape, true);
        Frame();
        Input::FeedKey(KeyCode::Escape, false);
        Frame();
    };
    escape(); // title screen: stays paused, no event
    EXPECT_EQ(State(), GameState::PAUSE);
    EXPECT_TRUE(stateEvents.empty());

    hud->Play();
    EXPECT_EQ(State(), GameState::PLAYING);
    escape();
    EXPECT_EQ(State(), GameState::PAUSE);
    escape();
    EXPECT_EQ(State(), GameState::PLAYING);
    // Only the pause and the resume are recorded; starting through Play adds no entry.
    EXPECT_EQ(stateEvents, (std::vector<GameState>{GameState::PAUSE, GameState::PLAYING}));

    GameController::Instance()->GameOver();
    escape(); // a finished level is not resumed
    EXPECT_EQ(State(), GameState::GAMEOVER);
}

TEST_F(Controls, LosingFocusPausesPlayOnce) {
    Input::FeedFocus(false); // on the title screen: nothing
    Frame();
    Input::FeedFocus(true);
    Frame();
    EXPECT_TRUE(stateEvents.empty());

    hud->Play();
    Input::FeedFocus(false);
    Frame();
    EXPECT_EQ(State(), GameState::PAUSE);
    // Already paused, so a second loss of focus must neither resume the game nor announce another
    // pause; the single event counted below depends on it.
    hud->OnApplicationFocus(false); // the program telling it again changes nothing
    Input::FeedFocus(true);
    Frame();
    EXPECT_EQ(State(), GameState::PAUSE); // the player resumes
    EXPECT_EQ(stateEvents.size(), 1u);
    // Regaining focus left the game paused, so it takes this explicit toggle to resume play.
    hud->TogglePause();
    EXPECT_EQ(State(), GameState::PLAYING);
}
