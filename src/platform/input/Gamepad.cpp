/*
 * Merges button and axis changes into one pad state, with held buttons and unread presses kept as
 * separate bit masks.
 */
#include "platform/input/Gamepad.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

void GamepadState::SetButton(GamepadButton b, bool down) {
    if (b == GamepadButton::Count)
        return;
    const std::uint32_t m = MaskOf(b);
    // Only a change from up to down counts, so repeated downs of a held button add no press.
    if (down && !(held_ & m))
        presses_ |= m;
    held_ = down ? held_ | m : held_ & ~m;
}

void GamepadState::SetAxis(GamepadAxis a, float value) {
    if (a == GamepadAxis::Count)
        return;
    axes_[static_cast<std::size_t>(a)] = std::clamp(value, -1.f, 1.f);
}

void GamepadState::ReleaseAll() {
    held_ = 0;
    axes_.fill(0);
}

std::uint32_t GamepadState::TakePresses() {
    std::uint32_t p = presses_;
    presses_ = 0;
    return p;
}

void GamepadState::Add(GamepadState& other) {
    held_ |= other.held_;
    presses_ |= other.TakePresses();
    // The larger magnitude wins with its sign kept: 0.3 and -0.8 give -0.8.
    for (std::size_t i = 0; i < axes_.size(); ++i)
        if (std::abs(other.axes_[i]) > std::abs(axes_[i]))
            axes_[i] = other.axes_[i];
    pads_ += other.pads_;
}

} // namespace sawfly
