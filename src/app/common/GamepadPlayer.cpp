/*
 * Turns a pad's stick and buttons into finger gestures and Escape key events. Once per frame,
 * BeforeFrame gathers the presses, works out from the game controller and the HUD which mode the
 * screen is in, and lets that mode steer, slash, tap or move the focus. Swipes and taps share
 * gesture_, so one of them plays at a time, and presses that arrive meanwhile wait in deferred_.
 * The steering finger is held separately in steering_ and lives across frames.
 */
#include "app/common/GamepadPlayer.h"

#include "app/common/Autoplayer.h"
#include "app/common/FingerGestures.h"
#include "game/core/GameController.h"
#include "game/player/MovementScript.h"
#include "game/presentation/PauseScreen.h"
#include "game/presentation/hudManager.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonFocus.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiHitTest.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

namespace {

// The ids differ so that a held steering finger and a swipe or tap count as separate touches.
constexpr std::int64_t kSwipeFinger = 7101;
constexpr std::int64_t kSteerFinger = 7102;
constexpr std::int64_t kTapFinger = 7103;
constexpr int kLiftAfterFrames = 12; // the stick at rest this long lifts the finger
constexpr float kSteerHeight = 0.3f; // share of the screen's height where the finger rests

// Walks depth first, so a button comes before those nested in it. An inactive object ends the walk
// for its whole subtree.
void ButtonsUnder(GameObject& root, std::vector<Button*>& out) {
    if (!root.activeInHierarchy())
        return;
    if (auto* b = root.GetComponent<Button>(); b && b->IsInteractable())
        out.push_back(b);
    for (Transform* c : root.transform().children())
        ButtonsUnder(c->gameObject(), out);
}

bool Pressed(std::uint32_t presses, GamepadButton b) {
    return presses & GamepadState::MaskOf(b);
}

constexpr std::uint32_t kDpadMask =
    GamepadState::MaskOf(GamepadButton::DpadUp) | GamepadState::MaskOf(GamepadButton::DpadDown) |
    GamepadState::MaskOf(GamepadButton::DpadLeft) | GamepadState::MaskOf(GamepadButton::DpadRight);

} // namespace

GamepadPlayer::GamepadPlayer() : steering_(kSteerFinger) {}
GamepadPlayer::~GamepadPlayer() = default;

// Takes the first step at once, so the gesture begins in the frame of the press and not at the
// next BeforeFrame. Callers get here only when no gesture is playing.
void GamepadPlayer::Play(std::int64_t finger, std::vector<Vec2> path) {
    gesture_.Start(finger, std::move(path));
    gesture_.Step();
}

void GamepadPlayer::Steer(World& world, const GamepadState& pad, float dt) {
    float x = pad.axis(GamepadAxis::LeftX);
    // The rest of the travel is stretched back to 0 to 1, so speed grows from zero at the dead
    // zone's edge: 0.25 gives 0, 0.625 gives 0.5 and 1 gives 1.
    x = std::fabs(x) < kDeadZone ? 0.f : std::copysign((std::fabs(x) - kDeadZone) / (1.f - kDeadZone), x);
    // One d-pad direction overrides the stick at full tilt; both together cancel out and leave the
    // stick's value.
    if (pad.held(GamepadButton::DpadLeft) != pad.held(GamepadButton::DpadRight))
        x = pad.held(GamepadButton::DpadLeft) ? -1.f : 1.f;
    // Inside the dead zone x is exactly 0. The finger stays where it is until the twelfth still
    // frame in a row, so a short pause does not end the touch.
    if (x == 0) {
        if (steering_.down() && ++stillFrames_ >= kLiftAfterFrames)
            steering_.Lift();
        return;
    }
    stillFrames_ = 0;
    const Vec2 screen = Screen::size();
    if (!steering_.down()) {
        // From where the drone is, so the first push does not make it jump.
        share_ = 0.5f;
        if (auto* move = world.FindObjectOfType<MovementScript>())
            share_ =
                Autoplayer::FingerShareFor(move->transform().localPosition().x, move->HorizontalDragRange);
    }
    // At full tilt and 60 frames a second this adds about 0.018 of the width per frame. The clamp
    // keeps the finger on the screen, where ParseRecording demands every position to be.
    share_ = std::clamp(share_ + x * kSteerSpeed * dt, 0.02f, 0.98f);
    steering_.MoveTo(Vec2(screen.x * share_, screen.y * kSteerHeight));
}

// The sign of the reach flips with each call: on a 1080 wide screen it is 324, then -324, then 324
// again.
void GamepadPlayer::Slash(World& world) {
    const Vec2 screen = Screen::size();
    const float reach = screen.x * 0.3f * static_cast<float>(slashSide_);
    slashSide_ = -slashSide_;
    Play(kSwipeFinger, SlashPath(SlashCentre(world, screen), reach, kSwipeFrames));
}

// Needs focus_, which BeforeFrame creates first. Up is positive y, and two directions pressed in
// one frame both move the focus, in table order.
void GamepadPlayer::MoveFocus(std::uint32_t presses) {
    const std::pair<GamepadButton, Vec2> moves[] = {{GamepadButton::DpadUp, {0, 1}},
                                                    {GamepadButton::DpadDown, {0, -1}},
                                                    {GamepadButton::DpadLeft, {-1, 0}},
                                                    {GamepadButton::DpadRight, {1, 0}}};
    for (const auto& [button, direction] : moves)
        if (Pressed(presses, button))
            focus_->Move(direction);
}

// The path holds the same point twice, so the finger goes down and up without travelling. With
// nothing in focus no gesture starts.
void GamepadPlayer::TapFocused() {
    if (Button* b = focus_->focused()) {
        const Vec2 at = ButtonCentre(*b);
        Play(kTapFinger, {at, at});
    }
}

void GamepadPlayer::BeforeFrame(World& world, GamepadState& pad, float dt) {
    // Presses made while a gesture plays wait for it to end.
    std::uint32_t presses = pad.TakePresses() | deferred_;
    deferred_ = 0;
    if (presses || std::fabs(pad.axis(GamepadAxis::LeftX)) >= kDeadZone)
        used_ = true;
    // Escape is let go one call after it was pressed, so the frame in between sees it held.
    // Releasing before the Start check lets a new press follow at once.
    if (escapeDown_) {
        Input::FeedKey(KeyCode::Escape, false);
        escapeDown_ = false;
    }
    if (Pressed(presses, GamepadButton::Start)) {
        Input::FeedKey(KeyCode::Escape, true);
        escapeDown_ = true;
    }
    if (!focus_)
        focus_ = std::make_unique<ButtonFocus>(world);
    // Without a pad there is nothing to do once the last gesture and finger are done.
    if (pad.pads() == 0 && !presses && !gesture_.active() && !steering_.down()) {
        focus_->Hide();
        return;
    }

    auto* gc = GameController::Peek();
    auto* hud = hudManager::Peek();
    Mode mode = Mode::Other;
    GameObject* panel = nullptr;
    // Without a controller or HUD, or while loading, the mode stays Other: the steering finger
    // lifts and presses do nothing, apart from Start.
    if (gc && hud && !Shown(hud->LoadingScreen)) {
        if (!pauseScreen_)
            pauseScreen_ = world.FindObjectOfType<PauseScreen>();
        PauseScreen* pause = pauseScreen_.Get();
        if (pause && Shown(pause->Panel))
            panel = pause->Panel.Get();
        else if (Shown(hud->HUD_LevelStats))
            panel = hud->HUD_LevelStats.Get();
        else if (Shown(hud->GameOverContainer))
            panel = hud->GameOverContainer.Get();
        else if (Shown(hud->LastLevelPlayedContainer))
            panel = hud->LastLevelPlayedContainer.Get();
        // An open panel wins over the game state. PAUSE alone is ambiguous, so it counts as the
        // title only while the start button is shown.
        mode = panel ? Mode::Panel
               : gc->currentGameState == GameState::PAUSE
                   ? (Shown(hud->StartTheGameButton) ? Mode::Title : Mode::Other)
               : gc->currentGameState != GameState::PLAYING ? Mode::Other
               : gc->_GamePhase == GamePhase::END_GAME      ? Mode::EndGame
                                                            : Mode::Run;
    }
    // Leaving the run lifts the finger at once, without the wait that Steer gives a resting stick.
    if (mode != Mode::Run)
        steering_.Lift();

    if (gesture_.Step()) {
        // Start has already been fed as Escape in this call. Kept here, it would press Escape
        // again on the next one.
        deferred_ = presses & ~GamepadState::MaskOf(GamepadButton::Start);
    } else {
        switch (mode) {
        case Mode::Title: {
            // The d-pad brings a focus to the buttons on screen; B takes it away again.
            focus_->SetCandidates(UiButtons(world));
            // The first press only shows it where it starts (the top left).
            if (Pressed(presses, GamepadButton::B))
                titleFocus_ = false;
            else if (!titleFocus_)
                titleFocus_ = (presses & kDpadMask) != 0;
            else
                MoveFocus(presses);
            if (!Pressed(presses, GamepadButton::A))
                break;
            // A taps only when the focus was brought up by the d-pad; otherwise it falls through
            // to the swipe that starts the game.
            if (titleFocus_ && focus_->focused()) {
                TapFocused();
                break;
            }
            Play(kSwipeFinger, TitleSwipePath(Screen::size(), kSwipeFrames));
            break;
        }
        case Mode::Run:
            Steer(world, pad, dt);
            break;
        case Mode::EndGame:
            if (Pressed(presses, GamepadButton::A))
                Slash(world);
            break;
        case Mode::Panel: {
            std::vector<Button*> buttons;
            ButtonsUnder(*panel, buttons);
            focus_->SetCandidates(buttons);
            MoveFocus(presses);
            if (Pressed(presses, GamepadButton::A))
                TapFocused();
            break;
        }
        case Mode::Other:
            break;
        }
    }
    // Coming back to the title starts without a focus, so A swipes again until the d-pad is
    // pressed.
    if (mode != Mode::Title)
        titleFocus_ = false;
    if ((mode == Mode::Panel && used_) || (mode == Mode::Title && titleFocus_))
        focus_->Show();
    else
        focus_->Hide();
}

} // namespace sawfly
