#include "app/common/KeyboardPad.h"

#include "platform/input/Input.h"

#include <initializer_list>

namespace sawfly {

void KeyboardPad::Read(GamepadState& into) const {
    struct Binding {
        GamepadButton button;
        std::initializer_list<KeyCode> keys;
    };
    static const Binding bindings[] = {
        {GamepadButton::DpadLeft, {KeyCode::LeftArrow, KeyCode::A}},
        {GamepadButton::DpadRight, {KeyCode::RightArrow, KeyCode::D}},
        {GamepadButton::DpadUp, {KeyCode::UpArrow, KeyCode::W}},
        {GamepadButton::DpadDown, {KeyCode::DownArrow, KeyCode::S}},
        {GamepadButton::A, {KeyCode::Space, KeyCode::Return}},
        {GamepadButton::B, {KeyCode::Escape}},
    };
    for (const Binding& b : bindings) {
        bool held = false, pressed = false;
        for (KeyCode k : b.keys) {
            held = held || Input::GetKey(k);
            pressed = pressed || Input::GetKeyDown(k);
        }
        // A fresh press counts even when another of its keys was held, or it is let go already.
        if (pressed)
            into.SetButton(b.button, false);
        into.SetButton(b.button, held || pressed);
        if (!held)
            into.SetButton(b.button, false);
    }
    // A keyboard is always there.
    into.SetConnected(1);
}

} // namespace sawfly
