#include "app/author/LevelRecipe.h"

#include "content/TrackContent.h"

#include <cmath>

namespace sawfly {

namespace {

constexpr EndingType kCloseUp = EndingType::INTERACTIVE_CLOSE_UP;
constexpr EndingType kBoss = EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE;
constexpr EndingType kNoCourse = EndingType::NOT_INTERACTIVE;

const std::string C = "Segment-Center", L = "Segment-Left", R = "Segment-Right", W = "Segment-Weave";

// One line a level. The track grows a level at a time and is flown a little faster each time;
// figures walk faster and stand further apart (the meter asks for more of them), hazards come
// closer together and health further apart; a boss every third level punches more often and takes more
// slashes. The meter (see the tuning in SceneAuthor) runs dry on a level flown without cuts.
struct Row {
    int tiles;
    float speed; // track units a second
    std::vector<std::string> segments;
    EndingType ending;
    int enemyEvery, enemyMax;
    float figuresPerTile; // what is left of them
    int healthEvery, hazardEvery;
    int middleHazardEvery; // every this-many-th hazard stands on the route
    std::vector<int> gates, walls;
    float enemyTimeMin, enemyTimeMax;
    float bossHitMin = 2, bossHitMax = 4, bossLifeDecrease = 0.1f;
    bool deck = false;
};

} // namespace

std::vector<LevelRecipe> GameLevelRecipes() {
    // clang-format off
    const std::vector<Row> rows{
        // tiles speed segments          ending     figures     health hazard (middle) gates       bridges               walk      boss hits, slash
        {18, 4.4f, {C, W, C, C},       kCloseUp,  1, 3, 1.15f, 4, 2, 1, {5, 11},                 {4, 13},               36, 54},
        {19, 4.5f, {C, L, C, R},       kCloseUp,  1, 3, 1.15f, 4, 2, 1, {4, 9, 15},              {3, 12},               34, 52},
        {22, 4.6f, {W, C, L},          kBoss,     1, 3, 1.25f, 4, 3, 2, {5, 11, 16},             {4, 12},               33, 50, 2.0f, 3.0f, 0.1f},
        {28, 4.7f, {C, W, C, R},       kCloseUp,  1, 3, 1.10f, 5, 2, 1, {4, 9, 14, 20},          {6, 13, 24},           32, 48},
        {30, 4.8f, {C, R, C, W},       kCloseUp,  1, 3, 1.05f, 5, 2, 1, {3, 8, 12, 19, 25},      {5, 11, 18},           30, 46},
        {37, 4.9f, {C, W, L, W, R},    kBoss,     1, 3, 1.05f, 5, 2, 2, {4, 10, 17, 23, 29},     {6, 15, 27},           29, 45, 1.6f, 2.4f, 0.06f},
        {39, 5.0f, {W, R, W, L},       kCloseUp,  1, 3, 1.00f, 6, 2, 2, {5, 11, 18, 25, 32},     {7, 14, 22, 30},       28, 43},
        {46, 5.1f, {L, C, R, C, W},    kCloseUp,  1, 3, 1.00f, 6, 2, 2, {4, 10, 16, 23, 28, 36}, {8, 19, 31, 40},       27, 42},
        {52, 5.2f, {W, W, C, R, L},    kBoss,     1, 3, 1.00f, 6, 2, 2, {5, 12, 19, 26, 33, 40}, {7, 16, 24, 37},       26, 40, 2.2f, 3.2f, 0.05f},
        {58, 5.3f, {R, W, L, W, C},    kCloseUp,  1, 3, 0.80f, 8, 2, 2, {4, 11, 17, 24, 31, 40}, {9, 20, 29, 42},       25, 38},
        {65, 5.4f, {C, L, W, R, W, C}, kCloseUp,  1, 3, 1.00f, 8, 2, 2, {5, 12, 18, 25, 32, 44}, {8, 17, 27, 39, 50},   24, 37},
        {72, 5.5f, {W, L, W, R, C, W}, kBoss,     1, 3, 1.00f, 8, 2, 2, {4, 10, 16, 22, 28, 34, 46, 58}, {7, 19, 31, 43, 52, 61}, 23, 35, 2.2f, 3.2f, 0.0425f, true},
    };
    // clang-format on
    std::vector<LevelRecipe> levels;
    for (const Row& row : rows) {
        LevelRecipe r;
        r.sceneId = static_cast<int>(levels.size()) + 1;
        r.tiles = row.tiles;
        r.segments = row.segments;
        r.ending = row.ending;
        // To a tenth of a second.
        r.duration =
            std::round(static_cast<float>(row.tiles) * TrackSizes::kTileLength / row.speed * 10.f) / 10.f;
        r.enemyTileFrequency = row.enemyEvery;
        r.enemyMaxNumber = row.enemyMax;
        r.figuresPerTile = row.figuresPerTile;
        r.healthEvery = row.healthEvery;
        r.hazardEvery = row.hazardEvery;
        r.middleHazardEvery = row.middleHazardEvery;
        r.gateTiles = row.gates;
        r.wallTiles = row.walls;
        r.enemyTimeMin = row.enemyTimeMin;
        r.enemyTimeMax = row.enemyTimeMax;
        r.bossHitMin = row.bossHitMin;
        r.bossHitMax = row.bossHitMax;
        r.bossLifeDecrease = row.bossLifeDecrease;
        r.rouletteDeck = row.deck;
        levels.push_back(r);
    }
    return levels;
}

} // namespace sawfly
