/*
 * Runs a single clip on a clock of its own: Play rewinds it, and each Advance moves it, poses the
 * object and checks for the end.
 */
#include "platform/render/Animation.h"

#include "platform/render/RenderSystem.h"

namespace sawfly {

Animation::~Animation() {
    if (system_)
        system_->Remove(this);
}

void Animation::Awake() {
    system_ = &RenderSystem::For(world());
    system_->Add(this);
}

void Animation::OnEnable() {
    if (playAutomatically)
        Play();
}

void Animation::VisitFields(FieldVisitor& v) {
    Field(v, "clip", clip_);
    Field(v, "playAutomatically", playAutomatically);
    Field(v, "speed", speed);
}

void Animation::Play() {
    playing_ = clip_.Get() != nullptr;
    time_ = 0;
}

void Animation::Stop() {
    playing_ = false;
}

void Animation::Advance(float dt) {
    if (!playing_)
        return;
    AnimationClipPtr c = clip_.Get();
    if (!c) {
        playing_ = false;
        return;
    }
    time_ += dt * speed;
    // time_ may overshoot the length; SampleAt clamps it, so the last pose is exactly the end
    // pose.
    bool ended = !c->loop && time_ >= c->length;
    c->SampleAt(gameObject(), time_);
    if (!ended)
        return;
    // Cleared before the handlers run, so a handler that calls Play again is not undone.
    playing_ = false;
    auto handlers = onFinished; // a handler may change the list
    for (auto& h : handlers)
        if (h)
            h();
}

} // namespace sawfly
