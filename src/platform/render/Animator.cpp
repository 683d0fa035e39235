/*
 * Walks an object through the states of a shared controller. The current state is held as a name
 * and looked up in the controller on each use, while the time in it, the triggers and the set
 * floats belong to this animator. Play and the transitions in Advance both switch states through
 * Enter, which sets name and time together.
 */
#include "platform/render/Animator.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Log.h"

namespace sawfly {

Animator::~Animator() {
    if (system_)
        system_->Remove(this);
}

void Animator::Awake() {
    system_ = &RenderSystem::For(world());
    system_->Add(this);
}

void Animator::VisitFields(FieldVisitor& v) {
    Field(v, "controller", controller_);
    Field(v, "speed", speed);
}

// The empty name makes the next CurrentState pick the new controller's default state. Triggers and
// set floats carry over.
void Animator::SetController(AnimatorControllerPtr c) {
    controller_.Set(std::move(c));
    current_.clear();
    time_ = 0;
}

// Settles on the default state when no name is set or the controller no longer has it, and stores
// that name even though the method is const. time_ is left as it was.
const AnimatorState* Animator::CurrentState() const {
    const AnimatorControllerPtr& c = controller_.Get();
    if (!c)
        return nullptr;
    if (!current_.empty())
        if (const AnimatorState* s = c->FindState(current_))
            return s;
    const AnimatorState* s = c->DefaultState();
    if (s)
        current_ = s->name;
    return s;
}

// Called for its side effect: it fills current_ before the first Advance.
const std::string& Animator::currentStateName() const {
    CurrentState();
    return current_;
}

bool Animator::HasState(std::string_view stateName) const {
    const AnimatorControllerPtr& c = controller_.Get();
    return c && c->FindState(stateName);
}

float Animator::ClipLength(const AnimatorState& s) const {
    const AnimationClipPtr& clip = s.clip.Get();
    return clip ? clip->length : 0.f;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = CurrentState();
    if (!s)
        return 0;
    float len = ClipLength(*s);
    return len > 0 ? time_ / len : 0.f;
}

void Animator::Enter(const AnimatorState& s, float time) {
    current_ = s.name;
    time_ = time;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const AnimatorControllerPtr& c = controller_.Get();
    const AnimatorState* s = c ? c->FindState(stateName) : nullptr;
    if (!s) {
        Log::Write("Animator.Play: no state \"" + std::string(stateName) + "\" on " + gameObject().name);
        return;
    }
    // Normalized time becomes seconds here: 0.5 of a 2 second clip starts at 1. Without a clip the
    // length is 0, so the state starts at 0.
    Enter(*s, normalizedTime * ClipLength(*s));
}

void Animator::SetTrigger(std::string_view name) {
    triggers_.emplace(name);
}

void Animator::ResetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end())
        triggers_.erase(it);
}

void Animator::SetFloat(std::string_view name, float value) {
    auto it = floats_.find(name);
    if (it == floats_.end())
        floats_.emplace(std::string(name), value);
    else
        it->second = value;
}

float Animator::GetFloat(std::string_view name) const {
    if (auto it = floats_.find(name); it != floats_.end())
        return it->second;
    if (const AnimatorControllerPtr& c = controller_.Get())
        if (auto it = c->floatDefaults.find(name); it != c->floatDefaults.end())
            return it->second;
    return 0.f;
}

void Animator::Advance(float dt) {
    AnimatorControllerPtr c = controller_.Get(); // kept alive through the clip's call
    const AnimatorState* s = CurrentState();
    if (!c || !s)
        return;

    // The first usable transition in list order wins, at most one per step. A trigger that no
    // transition can use now, or whose target is unknown, stays set for a later step.
    for (const AnimatorTransition& t : c->transitions) {
        if (t.trigger.empty() || !triggers_.count(t.trigger))
            continue;
        if (t.from != s->name && t.from != AnimatorController::kAnyState)
            continue;
        const AnimatorState* to = c->FindState(t.to);
        if (!to)
            continue;
        ResetTrigger(t.trigger);
        Enter(*to, 0);
        s = to;
        break;
    }

    float rate = speed * s->speed;
    if (!s->speedParameter.empty()) {
        bool known = floats_.count(s->speedParameter) || c->floatDefaults.count(s->speedParameter);
        rate *= known ? GetFloat(s->speedParameter) : 1.f;
    }
    // A state entered by a trigger just above already advances by this step.
    time_ += dt * rate;

    float len = ClipLength(*s);
    // A state with no clip or a zero length counts as finished at once, so a default exit time of
    // 1 fires on its first step.
    float nt = len > 0 ? time_ / len : 1.f;
    for (const AnimatorTransition& t : c->transitions) {
        if (!t.trigger.empty() || t.from != s->name || nt < t.exitTime)
            continue;
        const AnimatorState* to = c->FindState(t.to);
        if (!to || to == s)
            continue;
        // Time past the exit point is dropped: leaving a 2 second clip at 2.1 starts the next
        // state at 0, not 0.1.
        Enter(*to, 0);
        s = to;
        break;
    }

    if (AnimationClipPtr clip = s->clip.Get())
        clip->SampleAt(gameObject(), time_);
}

} // namespace sawfly
