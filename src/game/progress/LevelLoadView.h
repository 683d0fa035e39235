#pragma once
#include <functional>

namespace sawfly {

// What a level load shows on screen: the loading cover, the title screen, the end of the
// levels, and the in-game cameras it forgets. The presentation fills these in where the
// game registers its components (RegisterGameComponents); the loader calls down through
// them and an unwired step does nothing.
struct LevelLoadView {
    std::function<void(bool)> SetLoadingScreenStatus;
    std::function<void()> LastLevelPlayed;
    std::function<void()> TurnOnTheUI;
    std::function<void()> EnableTitleScreen;
    std::function<void()> ClearInGameCameras;

    static LevelLoadView& Get();
};

} // namespace sawfly
