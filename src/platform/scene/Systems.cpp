/*
 * Keeps the systems that serve one world and calls them phase by phase. Joining records a system
 * once, with ownership if it was adopted, while subscriptions list the phases it hears. Run may be
 * nested, and while it is active subscriptions are blanked rather than erased, and ended systems
 * are kept until FreeEnded.
 */
#include "platform/scene/Systems.h"

#include "platform/scene/World.h"

#include <algorithm>

namespace sawfly {

FrameSystem::~FrameSystem() {
    if (served_)
        served_->systems().Leave(this);
}

void SystemRegistry::Join(FrameSystem* s) {
    if (s->served_ == &world_)
        return;
    s->served_ = &world_;
    entries_.push_back({s, nullptr});
}

void SystemRegistry::Adopt(std::unique_ptr<FrameSystem> s) {
    FrameSystem* raw = s.get();
    Join(raw);
    for (Entry& e : entries_)
        if (e.system == raw)
            e.owned = std::move(s);
}

void SystemRegistry::Subscribe(FramePhase phase, FrameSystem* s) {
    if (!s)
        return;
    Join(s);
    subscriptions_.push_back({phase, s});
}

void SystemRegistry::Unsubscribe(FrameSystem* s) {
    for (auto it = subscriptions_.begin(); it != subscriptions_.end();) {
        if (it->system != s) {
            ++it;
        } else if (running_ > 0) {
            // Erasing here would shift the entries under Run's index and make it skip one.
            it->system = nullptr;
            holes_ = true;
            ++it;
        } else {
            it = subscriptions_.erase(it);
        }
    }
}

void SystemRegistry::Run(FramePhase phase) {
    ++running_;
    // The size is read anew each step, so a system subscribed during the pass is still called in
    // it if the phase matches. The entry is copied because OnPhase may grow the vector.
    for (size_t i = 0; i < subscriptions_.size(); ++i) {
        Subscription s = subscriptions_[i];
        if (s.system && s.phase == phase)
            s.system->OnPhase(world_, phase);
    }
    // Only the outermost Run sweeps the blanks, as an outer loop still relies on its index.
    if (--running_ == 0 && holes_) {
        holes_ = false;
        std::erase_if(subscriptions_, [](const Subscription& s) { return !s.system; });
    }
}

void SystemRegistry::End(FrameSystem* s) {
    if (!s || s->served_ != &world_)
        return;
    Unsubscribe(s);
    auto it = std::find_if(entries_.begin(), entries_.end(), [s](const Entry& e) { return e.system == s; });
    // An owned system may be ending itself from its own OnPhase, so it is parked in ended_ rather
    // than freed here.
    std::unique_ptr<FrameSystem> owned = std::move(it->owned);
    entries_.erase(it);
    s->served_ = nullptr;
    if (owned)
        ended_.push_back(std::move(owned));
}

void SystemRegistry::Leave(FrameSystem* s) {
    Unsubscribe(s);
    std::erase_if(entries_, [s](const Entry& e) { return e.system == s; });
    s->served_ = nullptr;
}

void SystemRegistry::FreeEnded() {
    // A system freed here may end others; they are freed in the same call.
    while (running_ == 0 && !ended_.empty()) {
        // Swapped out first, since a destructor may add to ended_; each batch is freed newest
        // first.
        std::vector<std::unique_ptr<FrameSystem>> batch;
        batch.swap(ended_);
        while (!batch.empty())
            batch.pop_back();
    }
}

void SystemRegistry::EndAll() {
    while (!entries_.empty()) {
        // Taken off the list before it is freed or told, so that code run from there can change
        // entries_; the loop also ends systems that join meanwhile.
        Entry e = std::move(entries_.back());
        entries_.pop_back();
        Unsubscribe(e.system);
        // Cleared first, so the destructor of an owned system does not call Leave.
        e.system->served_ = nullptr;
        if (e.owned)
            e.owned.reset();
        else
            e.system->OnWorldEnded();
    }
    FreeEnded();
}

} // namespace sawfly
