#include "app/author/LevelRecipe.h"

namespace sawfly {

std::vector<LevelRecipe> GameLevelRecipes() {
    std::vector<LevelRecipe> levels;
    auto add = [&](int batches, std::vector<std::string> segments, EndingType ending, float duration) {
        LevelRecipe r;
        r.sceneId = static_cast<int>(levels.size()) + 1;
        r.tileBatches = batches;
        r.segments = std::move(segments);
        r.ending = ending;
        r.duration = duration;
        levels.push_back(r);
    };
    add(1, {"Segment-Center"}, EndingType::INTERACTIVE_CLOSE_UP, 24);
    add(1, {"Segment-Center", "Segment-Left", "Segment-Center", "Segment-Right"},
        EndingType::INTERACTIVE_CLOSE_UP, 26);
    add(2, {"Segment-Weave", "Segment-Center", "Segment-Left"}, EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE,
        34);
    add(2, {"Segment-Left", "Segment-Weave", "Segment-Right", "Segment-Weave"},
        EndingType::INTERACTIVE_CLOSE_UP, 36);
    add(2, {"Segment-Right", "Segment-Center", "Segment-Weave"}, EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE,
        40);
    return levels;
}

} // namespace sawfly
