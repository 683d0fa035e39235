#pragma once
#include "game/core/LevelInfo.h"

#include <string>
#include <vector>

namespace sawfly {

// What a level scene is built from: the authoring operations do the rest.
struct LevelRecipe {
    int sceneId = 1;
    int tiles = 10; // laid ten at a time by InstantiateATIle; the surplus of the last ten goes
    // The path segment each tile takes, by name (cycled over the tiles).
    std::vector<std::string> segments{"Segment-Center"};
    int enemyTileFrequency = 3;
    int enemyMaxNumber = 3;
    // > 0: figures beyond this many a tile (on average over the track) are taken away again.
    float figuresPerTile = 0;
    // Pickups: a health pickup on every healthEvery-th tile, a hazard on every hazardEvery-th
    // (0: none); multiplier gates and bridges on the listed tiles; one figure in crystalShare
    // carries a crystal (in percent).
    int healthEvery = 0;
    int hazardEvery = 0;
    // > 0: every this-many-th hazard stands where the tile's route runs, where a drone that is
    // not steered flies; the others take a lane at random.
    int middleHazardEvery = 0;
    std::vector<int> gateTiles;
    std::vector<int> wallTiles;
    int crystalShare = 30;
    // Points of each figure's path: how far along the track it walks before it stops.
    int pathPoints = 8;
    // The roulette deck of doors (with its accelerator gates) before the finish line.
    bool rouletteDeck = false;
    // The level's description, stored in the main scene's tuning.
    EndingType ending = EndingType::NOT_INTERACTIVE;
    float duration = 30;
    float bossHitMin = 2, bossHitMax = 4;
    float bossLifeDecrease = 0.1f;
    float enemyTimeMin = 12, enemyTimeMax = 18;
};

// The game's levels in play order.
std::vector<LevelRecipe> GameLevelRecipes();

} // namespace sawfly
