#pragma once
#include "platform/scene/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sawfly {

// Named calls that run once, a delay in game time after they were asked for, on behalf
// of an owner (a component). Due calls run in order of due time, then of request; calls
// asked for while due ones run wait for a later pass. A call whose owner is gone, or that
// was cancelled, never runs.
class DelayedCalls {
  public:
    void Add(Handle owner, std::string name, double due, std::function<void()> call);
    // Every call of the owner, or only those of that name.
    void Cancel(Handle owner, std::string_view name = {});
    bool IsPending(Handle owner, std::string_view name) const;
    // Runs the calls due at `now`.
    void RunDue(double now);
    size_t Count() const { return calls_.size(); }

  private:
    struct Call {
        Handle owner;
        std::string name;
        double due;
        std::uint64_t seq;
        std::function<void()> call;
        bool cancelled = false;
    };
    std::vector<Call> calls_;
    std::uint64_t seq_ = 0;
    bool cancelled_ = false; // some cancelled calls still wait to be dropped
};

} // namespace sawfly
