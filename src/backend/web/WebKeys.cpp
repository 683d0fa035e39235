/*
 * Turns the browser's name for a physical key into a KeyCode, by arithmetic for letters, digits
 * and function keys and by a table for the rest. The length checks keep longer names that share a
 * prefix out of the arithmetic.
 */
#include "backend/web/WebKeys.h"

#include <utility>

namespace sawfly {

KeyCode WebKeyOf(std::string_view code) {
    // Relies on KeyCode listing A to Z, Alpha0 to Alpha9 and F1 to F12 in unbroken runs: "KeyD"
    // gives A plus 3.
    auto offset = [](KeyCode first, int n) { return static_cast<KeyCode>(static_cast<int>(first) + n); };
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return offset(KeyCode::A, code[3] - 'A');
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return offset(KeyCode::Alpha0, code[5] - '0');
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        int n = 0;
        for (char c : code.substr(1)) {
            if (c < '0' || c > '9')
                return KeyCode::None;
            n = n * 10 + (c - '0');
        }
        // "F12" reads as 1, then 12, and gives F1 plus 11; "F0" and "F13" give None.
        return n >= 1 && n <= 12 ? offset(KeyCode::F1, n - 1) : KeyCode::None;
    }
    static constexpr std::pair<std::string_view, KeyCode> named[] = {
        {"Escape", KeyCode::Escape},           {"Enter", KeyCode::Return},
        {"NumpadEnter", KeyCode::Return},      {"Space", KeyCode::Space},
        {"Backspace", KeyCode::Backspace},     {"Tab", KeyCode::Tab},
        {"ArrowLeft", KeyCode::LeftArrow},     {"ArrowRight", KeyCode::RightArrow},
        {"ArrowUp", KeyCode::UpArrow},         {"ArrowDown", KeyCode::DownArrow},
        {"ShiftLeft", KeyCode::LeftShift},     {"ShiftRight", KeyCode::RightShift},
        {"ControlLeft", KeyCode::LeftControl}, {"ControlRight", KeyCode::RightControl},
    };
    for (const auto& [name, key] : named)
        if (name == code)
            return key;
    return KeyCode::None;
}

} // namespace sawfly
