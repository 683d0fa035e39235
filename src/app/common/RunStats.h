#pragma once
#include "game/core/GameTypes.h"

#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace sawfly {

class World;
class PlayerScript;

// What a level's end left behind, for the summary and the dump.
struct LevelResult {
    int level = 0;
    EndingType ending = EndingType::NOT_INTERACTIVE;
    bool won = false;
    int stars = 0;
    int score = 0;
    float seconds = 0; // game time from the title swipe to the end
    int livesLost = 0; // propellers lost on the way (those regained do not count back)
};

// Counts what the game itself does not: figures cut and pickups taken in the current level,
// and the result of every level that ended. Listens to the game's events while it lives.
class RunStats {
  public:
    struct Pickups {
        int health = 0, hazard = 0, gate = 0, door = 0;
    };

    RunStats();
    ~RunStats();
    RunStats(const RunStats&) = delete;
    RunStats& operator=(const RunStats&) = delete;

    int cuts() const { return cuts_; }
    const Pickups& pickups() const { return pickups_; }
    const std::vector<LevelResult>& results() const { return results_; }
    // After every frame: counts the propellers lost in it.
    void AfterFrame(const World& world);

  private:
    void OnLevelEnd();
    void CountLives(const World& world);

    bool levelOpen_ = false; // started and not yet ended
    double startedAt_ = 0;
    Ref<PlayerScript> player_;
    int lives_ = -1; // the drone's lives at the last look; -1: not yet seen
    int livesLost_ = 0;
    int cuts_ = 0;
    Pickups pickups_;
    std::vector<LevelResult> results_;
};

// The game's state as one JSON object (keys in a fixed order, numbers rounded so that two
// runs of the same game give the same text).
std::string StateJson(const World& world, const RunStats& stats, bool withResults);

// The current level's build index and ending, or 0 and NOT_INTERACTIVE without one.
int CurrentLevel(const World& world);
EndingType CurrentEnding(const World& world);

} // namespace sawfly
