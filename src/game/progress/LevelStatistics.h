/*
 * Groups numbers about a level into three plain records that start at zero and hold no logic. The
 * records do not refer to each other, so a value found in more than one, such as the score or the
 * scene number, is set separately in each.
 */
#pragma once

namespace sawfly {

// Per-level statistics records. Declared for the analytics side; nothing fills them yet.
struct LevelData {
    int Scene_ID = 0;
    int StarsAchieved = 0;
    int Lives = 0;
    int PowerUpFound = 0;
    int AnimalCanged = 0;
    int FencesCreatedCount = 0;
    int FencesDestroyedCount = 0;
    int LevelScore = 0;

    LevelData() = default;
    // Takes eight ints in field order, so the compiler cannot catch two swapped arguments.
    LevelData(int _sceneID, int _starsAchieved, int _lives, int _powerUpFound, int _animalCaged,
              int _fencesCreated, int _fencesDestroyed, int _levelScore)
        : Scene_ID(_sceneID), StarsAchieved(_starsAchieved), Lives(_lives), PowerUpFound(_powerUpFound),
          AnimalCanged(_animalCaged), FencesCreatedCount(_fencesCreated),
          FencesDestroyedCount(_fencesDestroyed), LevelScore(_levelScore) {}
};

struct LevelAnalytics {
    float TimeInLevel = 0;
    float AchievedStarsCount = 0;
    bool PlayerFailedTheLevel = false;
    int LevelScore = 0;
    int SceneID = 0;

    LevelAnalytics() = default;
    // The scene number comes first here although its field is last, and the two floats side by
    // side can be swapped unnoticed.
    LevelAnalytics(int sceneID, float tInL, float asc, bool playerFailedStatus, int _score)
        : TimeInLevel(tInL), AchievedStarsCount(asc), PlayerFailedTheLevel(playerFailedStatus),
          LevelScore(_score), SceneID(sceneID) {}
};

class LevelAnalyticsClass {
  public:
    float TotalTimeInLevel = 0;
    float TimeUntilFirstSuccess = 0;
    float TimeUntil3Stars = 0;
    int AttemptsTill_1_star = 0;
    int AttemptsTill_3_star = 0;
    int TotalAttempts = 0;
    int TotalFailAttempts = 0;
    int MaximumLevelScore = 0;
    int AverageLevelScore = 0;
    int TotalGrindedPoints = 0;
    int SceneID = 0;
};

} // namespace sawfly
