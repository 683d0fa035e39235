#pragma once
#include "platform/io/StoredRange.h"

#include <string>

namespace sawfly {

enum class GameState { PLAYING = 0, PAUSE = 1, GAMEOVER = 2 };
enum class GamePhase { MAIN_GAME = 0, END_GAME = 1, META_GAME = 2, ADVERTISEMENT = 3 };
enum class MovementDirection { LEFT = -1, RIGHT = 1, STOP = 0 };
enum class EndingType {
    NOT_INTERACTIVE = 0,
    INTERACTIVE_DISTAND_CAMERA = 1,
    INTERACTIVE_CLOSE_UP = 2,
    INTERACTIVE_CLOSE_UP_BOSS_BATTLE = 3
};
template <>
inline constexpr StoredRange kStoredRange<EndingType>{
    static_cast<int>(EndingType::NOT_INTERACTIVE),
    static_cast<int>(EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE)};
enum class LevelToLoad { REPLAY = 0, NEXT = 1, MENU = 2 };
enum class SidesOFTheWorld { NORTH = 0, EAST = 1, SOUTH = 2, WEST = 3, CENTER = 4 };
enum class EndgameCuttingType { MOVE_THE_SAW = 0, ROTAT_THE_PARENT = 1 };

// The saved total score stays within 0 and this.
inline constexpr float kTotalScoreCap = 2e9f;

const char* EndingTypeName(EndingType t);
const char* GameStateName(GameState s);

// A real number as the HUD writes it: at most seven significant digits, no trailing
// zeros, "." as the decimal point (0.4 -> "0.4", 49 -> "49").
std::string FormatReal(float v);

} // namespace sawfly
