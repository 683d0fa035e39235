#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace sawfly {

class Button;
class GameObject;
class World;

// What the built-in players (the autoplayer, the pad's player) do with a finger, fed to
// Input as a person's touches would be.

// A quick swipe: the title's and the saw's, a point a frame (0.1 s).
constexpr int kSwipeFrames = 6;

// One finger's path, a point a frame: down at the first point, moved along the path, up at
// the last (a path of one point only puts the finger down).
class FingerPath {
  public:
    void Start(std::int64_t finger, std::vector<Vec2> path);
    // Feeds the next point; false when no path is under way.
    bool Step();
    bool active() const { return at_ < path_.size(); }

  private:
    std::int64_t finger_ = 0;
    std::vector<Vec2> path_;
    size_t at_ = 0;
};

// A finger that stays down and moves where it is asked (steering): down at the first place,
// moved to each new one, up when lifted.
class HeldFinger {
  public:
    explicit HeldFinger(std::int64_t finger) : finger_(finger) {}
    void MoveTo(Vec2 at);
    void Lift();
    bool down() const { return down_; }

  private:
    std::int64_t finger_;
    bool down_ = false;
    Vec2 at_{0};
};

// The title screen's swipe: up from the lower middle of `screen`, a point a frame.
std::vector<Vec2> TitleSwipePath(Vec2 screen, int frames);
// Where to swipe across the end game's saw: where the main camera shows it (kept off the
// screen's sides), else the middle of the lower half.
Vec2 SlashCentre(World& world, Vec2 screen);
// Across `centre` from -reach to +reach sideways (a negative reach runs right to left).
std::vector<Vec2> SlashPath(Vec2 centre, float reach, int frames);
// The middle of a button on the screen (the screen's middle when it has no rect).
Vec2 ButtonCentre(const Button& button);
bool Shown(const Ref<GameObject>& object);

} // namespace sawfly
