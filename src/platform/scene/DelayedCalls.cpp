/*
 * Keeps delayed calls in request order and runs them by due time. RunDue lists what is due, then
 * looks each one up again, while cancelling only marks an entry for RunDue to erase later.
 */
#include "platform/scene/DelayedCalls.h"

#include <algorithm>

namespace sawfly {

void DelayedCalls::Add(Handle owner, std::string name, double due, std::function<void()> call) {
    calls_.push_back(Call{owner, std::move(name), due, seq_++, std::move(call)});
}

void DelayedCalls::Cancel(Handle owner, std::string_view name) {
    for (Call& c : calls_)
        if (c.owner == owner && (name.empty() || c.name == name) && !c.cancelled) {
            c.cancelled = true;
            cancelled_ = true;
        }
}

bool DelayedCalls::IsPending(Handle owner, std::string_view name) const {
    for (const Call& c : calls_)
        if (!c.cancelled && c.owner == owner && (name.empty() || c.name == name))
            return true;
    return false;
}

void DelayedCalls::RunDue(double now) {
    std::vector<std::pair<double, std::uint64_t>> due;
    // The small margin lets a call run when rounding leaves its due time just above now.
    for (const Call& c : calls_)
        if (!c.cancelled && c.due <= now + 1e-9)
            due.emplace_back(c.due, c.seq);
    if (due.empty() && !cancelled_)
        return;
    // Pairs compare by due time, then sequence: (2.0, 3) runs before (2.0, 5), and both before
    // (2.5, 1).
    std::sort(due.begin(), due.end());
    // Calls may add and cancel calls: find each by its sequence number when its turn comes.
    for (const auto& d : due) {
        const std::uint64_t seq = d.second; // a plain variable: clang 14 cannot capture a binding
        auto it = std::find_if(calls_.begin(), calls_.end(), [seq](const Call& c) { return c.seq == seq; });
        if (it == calls_.end() || it->cancelled)
            continue;
        it->cancelled = true;
        if (!HandleTable::Get().Resolve(it->owner))
            continue;
        // Moved out first, because an Add inside the call may reallocate calls_ and invalidate the
        // entry.
        auto call = std::move(it->call);
        call();
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
    cancelled_ = false;
}

} // namespace sawfly
