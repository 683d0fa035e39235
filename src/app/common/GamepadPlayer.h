#pragma once
#include "app/common/FingerGestures.h"
#include "platform/input/Gamepad.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sawfly {

class ButtonFocus;
class PauseScreen;
class World;

// Plays the game from a gamepad through the same input a finger uses, so recordings and
// replays hold it like any touch:
//  - in a level, the left stick (or the d-pad) moves a held finger sideways, as fast as it
//    is pushed, from where the drone is; the finger lifts a moment after the stick lets go;
//  - A swipes the title screen up, and swipes across the saw in the end game (each swipe
//    the other way);
//  - Start is Esc: it pauses a level in play and resumes it;
//  - on a panel (pause, stars, game over, last level) the d-pad moves a visible focus
//    between its buttons and A taps the one in focus. The focus shows once the pad has
//    been used;
//  - on the title screen the d-pad brings that focus to the buttons on screen (settings,
//    help, upgrades, the overlay's switch), and A taps the one in focus instead of
//    starting; B takes the focus away, so that A starts again.
class GamepadPlayer {
  public:
    GamepadPlayer();
    ~GamepadPlayer();

    // Called once per frame, before the frame runs, with the frame's time step.
    void BeforeFrame(World& world, GamepadState& pad, float dt);

    // The button the panel focus is on, or null.
    const ButtonFocus* focus() const { return focus_.get(); }

    static constexpr float kDeadZone = 0.25f;
    static constexpr float kSteerSpeed = 1.1f; // shares of the screen's width a second at full tilt

  private:
    enum class Mode { Other, Title, Run, EndGame, Panel };
    void Steer(World& world, const GamepadState& pad, float dt);
    void Play(std::int64_t finger, std::vector<Vec2> path);
    void Slash(World& world);
    void MoveFocus(std::uint32_t presses); // along the d-pad's presses
    void TapFocused();

    std::unique_ptr<ButtonFocus> focus_;
    Ref<PauseScreen> pauseScreen_;
    FingerPath gesture_;
    std::uint32_t deferred_ = 0; // presses kept while a gesture plays
    bool used_ = false;
    bool titleFocus_ = false; // the title's buttons are in focus, so A presses rather than starts
    bool escapeDown_ = false;
    HeldFinger steering_;
    int stillFrames_ = 0;
    float share_ = 0.5f;
    int slashSide_ = 1;
};

} // namespace sawfly
