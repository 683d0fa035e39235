#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace sawfly {

// Buttons and axes of a gamepad, named by their place on the pad (A is the bottom face
// button: cross on some pads).
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// What the attached gamepads hold down, together (two pads are one), as a backend feeds it.
// Sticks run from -1 to 1 (x right, y down), triggers from 0 to 1. Presses are counted as
// they come, so a press and release between two reads is still seen once by the next
// TakePresses. Not tied to a frame: the reader decides when to look.
class GamepadState {
  public:
    void SetButton(GamepadButton b, bool down);
    void SetAxis(GamepadAxis a, float value); // clamped to -1..1
    // The last pad went: everything lets go.
    void ReleaseAll();
    void SetConnected(int pads) { pads_ = pads; }

    bool held(GamepadButton b) const { return (held_ >> Bit(b)) & 1u; }
    float axis(GamepadAxis a) const { return axes_[static_cast<std::size_t>(a)]; }
    int pads() const { return pads_; }
    // The buttons pressed since the last call, as a mask of 1 << button; clears them.
    std::uint32_t TakePresses();
    // Reads `other` into this one, as one more pad: its held buttons join, its presses are
    // taken from it, each stick is the one pushed further, and its pads count.
    void Add(GamepadState& other);
    static constexpr std::uint32_t MaskOf(GamepadButton b) { return 1u << Bit(b); }

  private:
    static constexpr unsigned Bit(GamepadButton b) { return static_cast<unsigned>(b); }
    std::uint32_t held_ = 0, presses_ = 0;
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes_{};
    int pads_ = 0;
};

} // namespace sawfly
