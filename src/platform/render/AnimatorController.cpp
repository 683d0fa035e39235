/*
 * Builds and searches the lists that animators play from. States are found by name with a linear
 * scan, so the first of two equal names wins, and transitions keep the order they were added in,
 * which is the order Animator tries them.
 */
#include "platform/render/AnimatorController.h"

namespace sawfly {

AnimatorState& AnimatorController::AddState(std::string stateName, AnimationClipPtr clip, float speed,
                                            std::string speedParameter) {
    AnimatorState s;
    s.name = std::move(stateName);
    s.clip.Set(std::move(clip));
    s.speed = speed;
    s.speedParameter = std::move(speedParameter);
    states.push_back(std::move(s));
    // The reference points into the vector, so adding another state can invalidate it.
    return states.back();
}

AnimatorState& AnimatorController::AddState(std::string stateName, std::string clipName, float speed,
                                            std::string speedParameter) {
    // The typed null pointer selects the clip overload; the name is set on the stored state
    // afterwards.
    AnimatorState& s = AddState(std::move(stateName), AnimationClipPtr{}, speed, std::move(speedParameter));
    s.clip.SetName(std::move(clipName));
    return s;
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string trigger, std::string to) {
    transitions.push_back({std::move(from), std::move(trigger), std::move(to), 1});
    return *this;
}

AnimatorController& AnimatorController::AddExitTransition(std::string from, std::string to, float exitTime) {
    // The empty trigger is what marks an exit-time transition.
    transitions.push_back({std::move(from), {}, std::move(to), exitTime});
    return *this;
}

const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    for (auto& s : states)
        if (s.name == stateName)
            return &s;
    return nullptr;
}

// An empty or unknown defaultState falls back to the first state; null means there are none.
const AnimatorState* AnimatorController::DefaultState() const {
    if (const AnimatorState* s = FindState(defaultState))
        return s;
    return states.empty() ? nullptr : &states.front();
}

} // namespace sawfly
