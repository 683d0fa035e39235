#pragma once
#include <functional>
#include <memory>
#include <string>

namespace sawfly {

class GameObject;

// A procedural animation: poses an object (typically by setting its children's local
// transforms) for a time in seconds. Clips are registered by name in Assets, so scene
// files and animator controllers can name them.
struct AnimationClip {
    using Sampler = std::function<void(GameObject& target, float time)>;

    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop, Sampler sample)
        : name(std::move(name)), length(length), loop(loop), sample(std::move(sample)) {}

    std::string name;
    float length = 1; // seconds
    bool loop = true;
    Sampler sample;

    // Poses `target` at `time` seconds: wrapped when looping, clamped to the length otherwise.
    void SampleAt(GameObject& target, float time) const;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

} // namespace sawfly
