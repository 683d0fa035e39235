/*
 * Tracks which run is current on each thread and destroys a run's slots. A scoped run comes first,
 * then the latest joined one, then a private fallback for the thread.
 */
#include "platform/run/RunState.h"

#include <algorithm>
#include <atomic>

namespace sawfly {

namespace {

struct ThreadRuns {
    std::vector<RunState*> live; // oldest first
    RunState* scoped = nullptr;
};

ThreadRuns& Runs() {
    thread_local ThreadRuns runs;
    return runs;
}

} // namespace

RunState::~RunState() {
    Clear();
}

void RunState::Clear() {
    // Goes from the back of the list and unlinks each slot before destroying it. The list is
    // checked again each round, so an id added by a slot's destructor is cleared too.
    while (!order_.empty()) {
        const std::size_t id = order_.back();
        order_.pop_back();
        std::unique_ptr<SlotBase> slot = std::move(slots_[id]);
        slot.reset();
    }
}

std::size_t RunState::NextSlotId() {
    static std::atomic<std::size_t> next{0};
    // One counter serves all threads, so no two calls share an id.
    return next.fetch_add(1);
}

RunState& RunState::Current() {
    ThreadRuns& r = Runs();
    if (r.scoped)
        return *r.scoped;
    if (!r.live.empty())
        return *r.live.back();
    thread_local RunState own;
    return own;
}

void* RunState::CurrentOwner() {
    ThreadRuns& r = Runs();
    if (r.scoped)
        return r.scoped->owner_;
    return r.live.empty() ? nullptr : r.live.back()->owner_;
}

std::vector<void*> RunState::LiveOwners() {
    std::vector<void*> out;
    for (RunState* run : Runs().live)
        out.push_back(run->owner_);
    return out;
}

void RunState::Join(RunState& run) {
    Runs().live.push_back(&run);
}

void RunState::Leave(RunState& run) {
    ThreadRuns& r = Runs();
    // Erases by address, so runs may leave in any order.
    std::erase(r.live, &run);
    if (r.scoped == &run)
        r.scoped = nullptr;
}

RunState::Scope::Scope(RunState& run) : previous_(Runs().scoped) {
    Runs().scoped = &run;
}

RunState::Scope::~Scope() {
    // Restoring the earlier run lets scopes nest.
    Runs().scoped = previous_;
}

} // namespace sawfly
