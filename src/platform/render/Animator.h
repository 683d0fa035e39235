#pragma once
#include "platform/render/AnimatorController.h"
#include "platform/scene/Component.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace sawfly {

class RenderSystem;

// Plays the states of an animator controller on its object. Advanced once per frame after
// the frame updates and timed routines, before the late updates (see RenderSystem), on game
// time: first a set trigger moves along a transition leaving the current state, then the
// state's time advances by frame time x speed x state speed (x its speed parameter), then
// an exit-time transition may fire, then the state's clip poses the object.
class Animator : public Component {
    SAWFLY_COMPONENT(Animator)
  public:
    ~Animator() override;

    AnimatorControllerPtr controller() const { return controller_.Get(); }
    void SetController(AnimatorControllerPtr c);

    float speed = 1;

    // Switches to the state now, at that normalized time. An unknown state logs a line.
    void Play(std::string_view stateName, float normalizedTime = 0);
    // A trigger stays set until a transition uses it (or it is reset).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const { return triggers_.count(name) != 0; }
    // Unset floats read the controller's default, else 0. A state's speed parameter that was
    // never set and has no default counts as 1.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value) { SetFloat(name, value ? 1.f : 0.f); }
    bool GetBool(std::string_view name) const { return GetFloat(name) != 0.f; }

    bool HasState(std::string_view stateName) const;
    bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
    // The default state until something else plays.
    const std::string& currentStateName() const;
    // Seconds in the current state (scaled by its speed).
    float stateTime() const { return time_; }
    // State time over clip length; keeps growing past 1 (the integer part counts loops).
    float normalizedTime() const;

    // One step of `dt` seconds of game time.
    void Advance(float dt);

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

  private:
    const AnimatorState* CurrentState() const;
    void Enter(const AnimatorState& s, float time);
    float ClipLength(const AnimatorState& s) const;

    AssetRef<AnimatorController> controller_;
    mutable std::string current_;
    float time_ = 0;
    std::map<std::string, float, std::less<>> floats_;
    std::set<std::string, std::less<>> triggers_;
    RenderSystem* system_ = nullptr;
};

} // namespace sawfly
