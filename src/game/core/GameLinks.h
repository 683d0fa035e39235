#pragma once
#include <functional>

namespace sawfly {

// The few things the game's state asks of the layers above it: the saved progress record
// and the level loader. The game wires them once, where it registers its components
// (RegisterGameComponents); an unwired link reads as no progress and loads nothing.
struct GameLinks {
    // The saved progress record's current level and total score, or null without one.
    std::function<int()> CurrentLevel;
    std::function<float*()> TotalScore;
    // The level loader's reload and advance.
    std::function<void()> ReloadCurrentLevel;
    std::function<void(int)> LoadNextLevel;

    static GameLinks& Get();
};

} // namespace sawfly
