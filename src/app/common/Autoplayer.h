#pragma once
#include "app/common/FingerGestures.h"
#include "app/common/PlayerModel.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace sawfly {

class World;
class hudManager;
class Button;
class Component;
class PlayerScript;
class Scene;

// A built-in player that uses the game as a person would, through touches fed to Input:
// it swipes the title screen, holds a finger down to steer the drone toward figures,
// crystals, gates and health and away from hazards, swipes across the saw in the end
// game, and leaves each level through its panel (reward and next level, or retry). It
// reads the scene to decide where to touch and never calls the game's code.
//
// It plays as the player model of its skill says (PlayerModel): the expert sees the whole
// track ahead and reacts at once; the human skills react to what the main camera shows,
// after their delay, with their aim, misses and finger speed; `idle` does nothing after the
// title swipe, `sweep` strokes a finger left and right across the screen without looking.
// The same seed gives the same touches.
class Autoplayer {
  public:
    // `levels` > 0: done once that many levels have ended and been left through their panel.
    // Done too once the game says the last level was played: there is nothing left to play.
    explicit Autoplayer(int levels = 0, PlayerSkill skill = PlayerSkill::expert);

    // The seed of the player's own choices (what it misses, how far off it aims).
    void Seed(std::uint32_t seed);
    const PlayerModel& model() const { return model_; }

    // Called once per frame, before the frame runs.
    void BeforeFrame(World& world);

    // False: the panels (pause, reward and next level, retry) are left to someone else, a
    // page's test say, which taps them itself.
    bool leavesPanels = true;

    int levelsStarted() const { return levelsStarted_; }
    int levelsLeft() const { return levelsLeft_; }
    bool done() const { return noMoreLevels_ || (levels_ > 0 && levelsLeft_ >= levels_); }
    // The last level was won and left: the game shows that no level follows.
    bool noMoreLevels() const { return noMoreLevels_; }

    // Something on the track ahead, in the rig's frame: x sideways, z ahead. A positive
    // weight draws the drone, a negative one keeps it away.
    struct LaneObject {
        float x = 0, z = 0, weight = 0;
    };
    // The sideways destination within ±`range` that best meets what lies ahead: near things
    // count more than far ones, hazards more than prizes, and a small pull keeps the drone
    // where it is (`current`) when nothing calls.
    static float PlanLane(const std::vector<LaneObject>& ahead, float range, float current);

    // Where the steering finger should be for a sideways destination `localX` in a range of
    // ±`range`, as a share of the screen's width (the game maps the finger linearly).
    static float FingerShareFor(float localX, float range);

  private:
    struct Sighting {
        Ref<Component> what;
        enum Kind { Figure, Gate, Health, Hazard, Door } kind;
    };
    // What a human player made of a thing when it first came into view.
    struct Noticed {
        int seenAt = 0;      // the frame it came into view
        int reactAt = 0;     // the first frame it is acted on
        bool missed = false; // never acted on
        float offset = 0;    // sideways error of where it is believed to be
    };
    // Whether `c` is acted on this frame, and where it is believed to be (rig frame).
    bool Perceive(World& world, const Sighting& s, Vec3& local);
    void Sweep();
    float Uniform(); // 0..1
    float Normal();  // mean 0, deviation 1
    void Scout(World& world);
    void Title(World& world, hudManager& hud);
    void Run(World& world);
    void EndGame(World& world);
    void Panels(World& world, hudManager& hud);
    void Play(std::int64_t finger, std::vector<Vec2> path);
    void Tap(Button& button);
    bool StepGesture(); // true while a gesture is under way

    enum class Mode { Loading, Title, Run, EndGame, Panels };
    PlayerModel model_;
    std::mt19937 rng_{1};
    std::unordered_map<std::uint64_t, Noticed> noticed_;
    int frame_ = 0;
    float fingerShare_ = 0.5f; // where the human steering finger is, as a share of the width
    int swipeIn_ = 0;          // frames to the next end-game swipe
    int sweepSide_ = 1;
    Mode mode_ = Mode::Loading;
    FingerPath gesture_;
    Ref<PlayerScript> player_;
    std::vector<Sighting> sightings_;
    Scene* scoutedLevel_ = nullptr;
    int scoutIn_ = 0;
    HeldFinger steering_;
    int waitFrames_ = 0;
    int swipeSide_ = 1;
    bool rewardTaken_ = false;
    int levelsStarted_ = 0;
    int levels_ = 0;
    int levelsLeft_ = 0; // levels ended and left through their panel
    bool noMoreLevels_ = false;
    Button* leaving_ = nullptr; // the panel control being tapped, to count when it lifts
};

} // namespace sawfly
