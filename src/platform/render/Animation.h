#pragma once
#include "platform/render/Assets.h"
#include "platform/scene/Component.h"

#include <functional>
#include <vector>

namespace sawfly {

class RenderSystem;

// Plays one clip on its object, without states: Play starts it from the beginning; a clip
// that does not loop stops at its end and calls the finished handlers. Advanced with the
// animators (see RenderSystem).
class Animation : public Component {
    SAWFLY_COMPONENT(Animation)
  public:
    ~Animation() override;

    AnimationClipPtr clip() const { return clip_.Get(); }
    void SetClip(AnimationClipPtr c) { clip_.Set(std::move(c)); }
    bool playAutomatically = false;
    float speed = 1;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    // Called when a clip that does not loop reaches its end (not stored).
    std::vector<std::function<void()>> onFinished;

    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void VisitFields(FieldVisitor& v) override;

  private:
    AssetRef<AnimationClip> clip_;
    float time_ = 0;
    bool playing_ = false;
    RenderSystem* system_ = nullptr;
};

} // namespace sawfly
