#pragma once
#include "platform/render/Assets.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sawfly {

// A named state of an animator: the clip it plays and how fast.
struct AnimatorState {
    std::string name;
    AssetRef<AnimationClip> clip; // none: the state holds the pose still
    float speed = 1;
    // When set, the float parameter of that name multiplies the speed too.
    std::string speedParameter;
};

// State A --trigger--> state B. `from` kAnyState leaves any state. Without a trigger the
// transition fires when the state's normalized time reaches `exitTime`.
struct AnimatorTransition {
    std::string from;
    std::string trigger;
    std::string to;
    float exitTime = 1;
};

// The states and transitions shared by every animator that names this controller.
class AnimatorController {
  public:
    static constexpr const char* kAnyState = "Any State";

    AnimatorController() = default;
    explicit AnimatorController(std::string name) : name(std::move(name)) {}

    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState; // empty: the first state
    std::map<std::string, float, std::less<>> floatDefaults;

    AnimatorState& AddState(std::string stateName, AnimationClipPtr clip, float speed = 1,
                            std::string speedParameter = {});
    // By clip name, resolved through Assets when first played.
    AnimatorState& AddState(std::string stateName, std::string clipName, float speed = 1,
                            std::string speedParameter = {});
    AnimatorController& AddTransition(std::string from, std::string trigger, std::string to);
    AnimatorController& AddExitTransition(std::string from, std::string to, float exitTime = 1);

    const AnimatorState* FindState(std::string_view stateName) const;
    const AnimatorState* DefaultState() const;
};

} // namespace sawfly
