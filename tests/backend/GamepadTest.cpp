// The game played from a gamepad: an SDL virtual game controller (no device needed) held
// by the window's backend, its events handed to the game as a player's pad would be.
#include "app/common/GameSession.h"
#include "backend/sdl/SdlBackend.h"
#include "game/core/GameController.h"
#include "game/player/MovementScript.h"
#include "game/presentation/PauseScreen.h"
#include "game/presentation/hudManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/input/SwipeDetector.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonFocus.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include "support/GlRequired.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

// A pad as SDL's virtual joystick driver makes one: the standard controller's buttons and
// axes, and a rumble motor that counts what it is asked.
struct VirtualPad {
    // joystick is the opened handle and index the device number SDL gave the pad; nullptr and -1
    // mean there is none.
    SDL_Joystick* joystick = nullptr;
    int index = -1;
    int rumbles = 0;
    Uint16 lastLow = 0, lastHigh = 0;

    // Describes the pad, registers it with SDL and opens it. If opening fails, index stays set, so
    // Detach can still remove the device.
    bool Attach() {
        SDL_VirtualJoystickDesc d;
        SDL_zero(d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        // Buttons are numbered from 0, so the count is one more than the last one used; the d-pad
        // counts as buttons here.
        d.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        d.name = "sawfly test pad";
        // SDL hands this pointer back to the rumble callback, so the pad must stay at the same
        // address while it is attached.
        d.userdata = this;
        d.Rumble = [](void* self, Uint16 low, Uint16 high) {
            auto* pad = static_cast<VirtualPad*>(self);
            ++pad->rumbles;
            pad->lastLow = low;
            pad->lastHigh = high;
            // Zero tells SDL that the rumble succeeded.
            return 0;
        };
        index = SDL_JoystickAttachVirtualEx(&d);
        if (index < 0)
            return false;
        joystick = SDL_JoystickOpen(index);
        return joystick != nullptr;
    }
    // Closes the handle before removing the device, and resets both fields, so a second call does
    // nothing. The rumble test relies on that: it detaches the pad itself and TearDown detaches it
    // again.
    void Detach() {
        if (joystick)
            SDL_JoystickClose(joystick);
        joystick = nullptr;
        if (index >= 0)
            SDL_JoystickDetachVirtual(index);
        index = -1;
    }
    // SDL applies a virtual button or axis at its next joystick update, so a change reaches the
    // game with the next polled frame.
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    }
    // x runs from -1 (left) to 1 (right) and becomes -32767 to 32767; a larger value would not fit
    // the 16-bit axis.
    void Stick(float x) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767));
    }
};

// Owns the window, the game and the pad for one test. Tests change the pad's state and then run
// frames, because polling and stepping the game both happen in Frames.
struct Gamepad : ::testing::Test {
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<GameSession> session;
    VirtualPad pad;
    // The process id keeps test processes running side by side out of each other's saved data.
    fs::path data = fs::temp_directory_path() / ("sawfly-gamepad-" + std::to_string(getpid()));

    void SetUp() override {
        // SDL reads the driver when video starts, so this has to come before the backend opens.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // A hidden window never has the keyboard's focus; pads talk to it all the same.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // Process ids come round again, so data left by an earlier run is cleared before the game
        // can load it.
        fs::remove_all(data);
        backend = std::make_unique<SdlBackend>();
        SdlBackendOptions bo;
        bo.window.hidden = true;
        bo.window.vsync = false;
        bo.audio = false;
        if (!backend->Open(bo))
            SAWFLY_WITHOUT_GL(backend->error());
        ASSERT_TRUE(pad.Attach()) << SDL_GetError();
        ProgramOptions o;
        o.headless = true; // fixed steps, and levels load in lockstep
        o.seed = 4;
        o.dataDir = data.string();
        o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
        session = std::make_unique<GameSession>(o);
        // The size is copied into the callback, which gives the game's Screen the same pixels as
        // the drawable while the world is being set up.
        const Vec2 screen = backend->drawableSize();
        ASSERT_TRUE(session->Start([screen](World&) { Screen::SetSize(int(screen.x), int(screen.y)); }))
            << session->error();
        // Played undrawn; a test attaches the world to draw it.
        session->SetGamepad(&backend->gamepad());
        // The first poll lets the backend take up the pad, which the next check counts.
        Frames(1);
        ASSERT_EQ(backend->gamepad().pads(), 1);
    }
    // The session was given a pointer to the backend's gamepad, so it is destroyed while the
    // backend still exists. The data directory goes last, once nothing of the game is left to use
    // it.
    void TearDown() override {
        pad.Detach();
        if (backend)
            backend->Detach();
        session.reset();
        backend.reset();
        fs::remove_all(data);
    }
    // Events are polled before the game steps, so a button set by a test is seen in the same
    // frame. The step is fixed: 60 frames are one second of game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            backend->PollEvents();
            session->Frame(1.f / 60);
        }
    }
    // The condition is tested before each frame, so one that already holds costs no frames. It is
    // asked once more at the end and should therefore have no side effects. The default limit is
    // ten seconds of game time.
    template <class F> bool RunUntil(F until, int limit = 600) {
        for (int i = 0; i < limit && !until(); ++i)
            Frames(1);
        return until();
    }
    // Holds the button for one frame and releases it for one, so each press takes two frames and
    // the next press of the same button is a new one.
    void Press(SDL_GameControllerButton b) {
        pad.Button(b, true);
        Frames(1);
        pad.Button(b, false);
        Frames(1);
    }
    static GameState State() { return GameController::Instance()->currentGameState; }
    // A null reference counts as not shown, so callers can ask before the object exists.
    static bool Shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
    GameObject* PausePanel() {
        auto* p = session->world().FindObjectOfType<PauseScreen>();
        return p ? p->Panel.Get() : nullptr;
    }
    // Gives nullptr both when there is no focus object and when it holds no button. The answer is
    // the focus at this moment, so tests ask again after each press.
    const Button* Focused() {
        return session->gamepadPlayer().focus() ? session->gamepadPlayer().focus()->focused() : nullptr;
    }
    // From the title: A starts the level.
    void StartTheLevel() {
        // Peek may give nullptr while the game is still loading, so the condition checks for it
        // and the wait goes on.
        ASSERT_TRUE(RunUntil([] {
            auto* hud = hudManager::Peek();
            return hud && Shown(hud->StartTheGameButton) && !Shown(hud->LoadingScreen);
        })) << session->Summary();
        Frames(20);
        // The title counts as PAUSE too, so the state alone does not tell it from the pause panel.
        ASSERT_EQ(State(), GameState::PAUSE);
        Press(SDL_CONTROLLER_BUTTON_A);
        // A starts a swipe that needs several frames, so PLAYING is given up to 30 frames, half a
        // second, to arrive.
        ASSERT_TRUE(RunUntil([] { return State() == GameState::PLAYING; }, 30)) << session->Summary();
    }
};

} // namespace

TEST_F(Gamepad, ASwipesTheTitleAndTheStickSteersTheDroneBothWays) {
    StartTheLevel();
    auto* move = session->world().FindObjectOfType<MovementScript>();
    ASSERT_NE(move, nullptr);
    const float start = move->transform().localPosition().x;
    pad.Stick(1);
    Frames(30);
    const float right = move->transform().localPosition().x;
    EXPECT_GT(right, start + 0.5f) << "the drone went from " << start << " to " << right;
    // Let go: the drone settles where the finger left it.
    pad.Stick(0);
    Frames(30);
    const float settled = move->transform().localPosition().x;
    // After the stick is let go the drone may still catch up to the right, but it must not drift
    // back.
    EXPECT_GE(settled, right);
    Frames(30);
    EXPECT_NEAR(move->transform().localPosition().x, settled, 0.05f);
    EXPECT_EQ(Input::touchCount(), 0) << "the finger lifts once the stick is at rest";
    // The d-pad steers too.
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    // Held for 45 frames, three quarters of a second, against the 30 of the stick.
    Frames(45);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    Frames(2);
    EXPECT_LT(move->transform().localPosition().x, settled - 0.5f);
    EXPECT_EQ(State(), GameState::PLAYING);
}

TEST_F(Gamepad, StartPausesAndResumesAndTheDpadMovesAVisibleFocusThatAPresses) {
    StartTheLevel();
    Press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_EQ(State(), GameState::PAUSE);
    ASSERT_TRUE(PausePanel() && PausePanel()->activeInHierarchy());
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(State(), GameState::PLAYING);
    EXPECT_FALSE(PausePanel()->activeInHierarchy());

    Press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_EQ(State(), GameState::PAUSE);
    Frames(1);
    // The focus starts on the panel's top button; the d-pad walks the column.
    ASSERT_NE(Focused(), nullptr);
    // Names rather than pointers are compared, so the order of the column is what the test fixes:
    // Resume, Menu, Quit.
    EXPECT_EQ(Focused()->gameObject().name, "ResumeButton");
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused()->gameObject().name, "MenuButton");
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused()->gameObject().name, "QuitButton");
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused()->gameObject().name, "QuitButton") << "nothing below: it stays";

    // The frame is drawn around the focused button, over everything else.
    backend->Attach(session->world());
    // Render draws the world without stepping the game, so the focus is still on QuitButton.
    backend->Render();
    const std::vector<Color32> px = backend->ReadPixels();
    const Rect r = Focused()->GetComponent<RectTransform>()->GetScreenRect();
    const int w = static_cast<int>(backend->drawableSize().x);
    // Same layout as the picture: rows count from the bottom, and fractions are cut off.
    auto at = [&](float x, float y) {
        return px[static_cast<size_t>(static_cast<int>(y) * w + static_cast<int>(x))];
    };
    const Color32 frame = Color32::FromColor(ButtonFocus::kFrameColor);
    // The distance from the button's edge to the middle of the frame's stroke. With a gap of 4 and
    // a frame of 6 it would be 4 + 3 = 7 pixels.
    const float out = ButtonFocus::kGapPixels + ButtonFocus::kFramePixels * 0.5f;
    // One point at the middle of each side: above, below, left and right. They lie in the middle
    // of the stroke, so the colour has to match exactly.
    for (Vec2 p : {Vec2(r.center().x, r.yMax() + out), Vec2(r.center().x, r.y - out),
                   Vec2(r.x - out, r.center().y), Vec2(r.xMax() + out, r.center().y)})
        EXPECT_EQ(at(p.x, p.y), frame) << p.x << "," << p.y;
    // A picture is saved just when the variable names a path; the checks do not depend on it.
    if (const char* shot = std::getenv("SAWFLY_GAMEPAD_SHOT"))
        backend->SaveScreenshot(shot);

    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(Focused()->gameObject().name, "ResumeButton");
    Press(SDL_CONTROLLER_BUTTON_A);
    Frames(2);
    EXPECT_EQ(State(), GameState::PLAYING) << "A pressed RESUME";
    EXPECT_EQ(Focused(), nullptr) << "no panel, no focus";
}

TEST_F(Gamepad, OnTheTitleTheDpadFocusesItsButtonsAPressesThemAndBGivesTheStartBack) {
    // The same wait as StartTheLevel, but A is not pressed, so the title stays up.
    ASSERT_TRUE(RunUntil([] {
        auto* hud = hudManager::Peek();
        return hud && Shown(hud->StartTheGameButton) && !Shown(hud->LoadingScreen);
    })) << session->Summary();
    Frames(20);
    EXPECT_EQ(Focused(), nullptr) << "no focus until the d-pad asks for one";
    // The frame is looked up by name at each call, because it may not exist before the first
    // focus; a missing one counts as hidden.
    auto frameShown = [&] {
        GameObject* frame = session->world().Find("ButtonFocus");
        return frame && frame->activeInHierarchy();
    };
    // The first press shows the focus on the top-left control without moving it.
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused()->gameObject().name, "Help");
    EXPECT_TRUE(frameShown());
    Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_EQ(Focused()->gameObject().name, "Sound");
    // A presses the control in focus, and the title stays.
    ASSERT_GT(AudioListener::volume(), 0.f);
    Press(SDL_CONTROLLER_BUTTON_A);
    Frames(2);
    EXPECT_EQ(AudioListener::volume(), 0.f) << "A pressed the sound control";
    // With a control in focus, A must not also swipe the title away.
    EXPECT_EQ(State(), GameState::PAUSE);
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused()->gameObject().name, "Vibration");
    // Down the column to the overlay's switch in the corner, on a canvas of its own: with the
    // overlay off, only the switch is left to focus.
    for (int i = 0; i < 6 && Focused()->gameObject().name != "CanvasMode"; ++i)
        Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    // The loop ends on reaching the switch or after six presses; this tells the two apart.
    ASSERT_EQ(Focused()->gameObject().name, "CanvasMode");
    Canvas* overlay = hudManager::Instance()->mainCanvas.Get();
    Press(SDL_CONTROLLER_BUTTON_A);
    Frames(2);
    EXPECT_FALSE(overlay->enabled());
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(Focused()->gameObject().name, "CanvasMode");
    // The switch works both ways: the first A turned the overlay off, this one turns it on again.
    Press(SDL_CONTROLLER_BUTTON_A);
    Frames(2);
    EXPECT_TRUE(overlay->enabled());
    // B takes the focus away; A starts the level again.
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_FALSE(frameShown());
    // With no focus left, A is the title's swipe again.
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(RunUntil([] { return State() == GameState::PLAYING; }, 30)) << session->Summary();
    EXPECT_EQ(AudioListener::volume(), 0.f) << "the sound stays off";
}

TEST_F(Gamepad, TheLastLevelsPanelIsPressedThroughTheFocus) {
    StartTheLevel();
    Frames(10); // the title's swipe is over
    auto* hud = hudManager::Instance();
    // Calls the hud directly to bring up the panel without playing through the levels. The frame
    // after it lets the focus find the panel's button.
    hud->LastLevelPlayed();
    Frames(1);
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused()->gameObject().name, "RestartButton");
    Press(SDL_CONTROLLER_BUTTON_A);
    Frames(2);
    EXPECT_FALSE(Shown(hud->LastLevelPlayedContainer)) << "A pressed PLAY AGAIN";
}

TEST_F(Gamepad, AInTheEndGameSwipesAcrossTheSawEachTimeTheOtherWay) {
    StartTheLevel();
    // The finish line's transition, cut short: the phase is all the pad reads.
    GameController::Instance()->_GamePhase = GamePhase::END_GAME;
    std::vector<SwipeDirection> swipes;
    // The listener holds a reference to the local vector and is keyed by this, so it has to be
    // removed under the same key before the test returns.
    SwipeDetector::OnSwipe().Add(this, [&](const SwipeData& s) { swipes.push_back(s.Direction); });
    Press(SDL_CONTROLLER_BUTTON_A);
    // Ten frames let the first swipe finish before the second begins.
    Frames(10);
    Press(SDL_CONTROLLER_BUTTON_A);
    Frames(10);
    SwipeDetector::OnSwipe().Remove(this);
    EXPECT_EQ(swipes, (std::vector<SwipeDirection>{SwipeDirection::Right, SwipeDirection::Left}));
}

TEST_F(Gamepad, RumbleGoesToThePad) {
    backend->Attach(session->world()); // the window's rumble becomes the world's haptics
    // Haptics are switched on here so that the test does not hang on the saved setting.
    Services::Haptics().SetEnabled(true);
    Services::Haptics().Heavy();
    EXPECT_EQ(pad.rumbles, 1);
    const RumbleShape heavy = ShapeOf(HapticPulse::Heavy);
    // SDL's motor strengths run from 0 to 65535; dividing brings them back to the 0 to 1 of the
    // shape. The tolerance covers rounding to whole steps.
    EXPECT_NEAR(pad.lastLow / 65535.f, heavy.lowFrequency, 0.01f);
    EXPECT_NEAR(pad.lastHigh / 65535.f, heavy.highFrequency, 0.01f);
    // The pad goes: the pulse goes nowhere, and nothing is left held.
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Frames(1);
    EXPECT_TRUE(backend->gamepad().held(GamepadButton::A));
    pad.Detach();
    // The backend learns that the pad is gone when it polls, so a frame has to pass first.
    Frames(1);
    EXPECT_EQ(backend->gamepad().pads(), 0);
    // No release was ever sent for A, so it is the pad's removal that must clear it.
    EXPECT_FALSE(backend->gamepad().held(GamepadButton::A));
    Services::Haptics().Heavy();
    EXPECT_EQ(pad.rumbles, 1);
}
