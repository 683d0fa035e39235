#include "app/author/LevelRecipe.h"

namespace sawfly {

std::vector<LevelRecipe> GameLevelRecipes() {
    std::vector<LevelRecipe> levels;
    auto add = [&](int batches, std::vector<std::string> segments, EndingType ending,
                   float duration) -> LevelRecipe& {
        LevelRecipe r;
        r.sceneId = static_cast<int>(levels.size()) + 1;
        r.tileBatches = batches;
        r.segments = std::move(segments);
        r.ending = ending;
        r.duration = duration;
        levels.push_back(r);
        return levels.back();
    };
    // Figures thicken from level to level: more per place, on more tiles; hazards come closer
    // together and gates more often.
    auto& one =
        add(3, {"Segment-Center", "Segment-Center", "Segment-Weave"}, EndingType::INTERACTIVE_CLOSE_UP, 60);
    one.enemyTimeMin = 34, one.enemyTimeMax = 52;
    one.enemyTileFrequency = 3, one.enemyMaxNumber = 3, one.healthEvery = 4, one.hazardEvery = 5;
    one.gateTiles = {5, 13, 22}, one.wallTiles = {4, 15, 25};
    auto& two = add(2, {"Segment-Center", "Segment-Left", "Segment-Center", "Segment-Right"},
                    EndingType::INTERACTIVE_CLOSE_UP, 42);
    two.enemyTimeMin = 32, two.enemyTimeMax = 50;
    two.enemyTileFrequency = 2, two.enemyMaxNumber = 3, two.healthEvery = 4, two.hazardEvery = 3;
    two.gateTiles = {4, 9, 15}, two.wallTiles = {3, 12};
    auto& three = add(2, {"Segment-Weave", "Segment-Center", "Segment-Left"},
                      EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE, 46);
    three.enemyTimeMin = 30, three.enemyTimeMax = 48;
    three.enemyTileFrequency = 2, three.enemyMaxNumber = 4, three.healthEvery = 4, three.hazardEvery = 3;
    three.gateTiles = {5, 11, 16}, three.wallTiles = {4, 12};
    auto& four = add(2, {"Segment-Left", "Segment-Weave", "Segment-Right", "Segment-Weave"},
                     EndingType::INTERACTIVE_CLOSE_UP, 48);
    four.enemyTimeMin = 28, four.enemyTimeMax = 46;
    four.enemyTileFrequency = 2, four.enemyMaxNumber = 5, four.healthEvery = 3, four.hazardEvery = 2;
    four.gateTiles = {4, 9, 14}, four.wallTiles = {6, 13};
    auto& five = add(2, {"Segment-Right", "Segment-Center", "Segment-Weave"},
                     EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE, 52);
    five.enemyTimeMin = 26, five.enemyTimeMax = 44;
    five.enemyTileFrequency = 1, five.enemyMaxNumber = 5, five.healthEvery = 3, five.hazardEvery = 2;
    five.gateTiles = {3, 8, 12}, five.wallTiles = {5, 11}, five.rouletteDeck = true;
    return levels;
}

} // namespace sawfly
