#pragma once
#include "game/core/GameTypes.h"

#include <string>
#include <vector>

namespace sawfly {

class World;

// What a level's end left behind, for the summary and the dump.
struct LevelResult {
    int level = 0;
    EndingType ending = EndingType::NOT_INTERACTIVE;
    bool won = false;
    int stars = 0;
    int score = 0;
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

  private:
    void OnLevelEnd();

    bool levelOpen_ = false; // started and not yet ended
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
