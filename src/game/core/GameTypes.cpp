/*
 * Turns enum values and real numbers into text, independent of the locale.
 */
#include "game/core/GameTypes.h"

#include <charconv>

namespace sawfly {

const char* EndingTypeName(EndingType t) {
    switch (t) {
    case EndingType::NOT_INTERACTIVE:
        return "NOT_INTERACTIVE";
    case EndingType::INTERACTIVE_DISTAND_CAMERA:
        return "INTERACTIVE_DISTAND_CAMERA";
    case EndingType::INTERACTIVE_CLOSE_UP:
        return "INTERACTIVE_CLOSE_UP";
    case EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE:
        return "INTERACTIVE_CLOSE_UP_BOSS_BATTLE";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new enumerator is not handled.
    return "";
}

const char* GameStateName(GameState s) {
    switch (s) {
    case GameState::PLAYING:
        return "PLAYING";
    case GameState::PAUSE:
        return "PAUSE";
    case GameState::GAMEOVER:
        return "GAMEOVER";
    }
    return "";
}

std::string FormatReal(float v) {
    if (v == 0)
        return "0"; // also for -0
    char buf[32];
    // Seven digits hide float noise: 0.6f, really 0.60000002, gives "0.6", and 10000000 ends as
    // "1E+07". The longest results take 13 characters, so the buffer cannot run out.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    std::string s(buf, r.ptr);
    // to_chars writes "1e+07"; the game writes exponents in upper case.
    for (char& c : s)
        if (c == 'e')
            c = 'E';
    return s;
}

} // namespace sawfly
