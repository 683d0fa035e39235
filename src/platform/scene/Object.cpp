/*
 * Hands out and takes back the slots behind Handle, reusing the most recently freed index first.
 */
#include "platform/scene/Object.h"

namespace sawfly {

HandleTable& HandleTable::Get() {
    thread_local HandleTable table;
    return table;
}

Handle HandleTable::Acquire(Object* obj) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[index].object = obj;
    ++live_;
    return {index, slots_[index].generation};
}

void HandleTable::Release(Handle h) {
    if (h.index == 0 || h.index >= slots_.size())
        return;
    // A second release of the same handle stops at the generation check, so it cannot free a slot
    // that has since been reused.
    Slot& s = slots_[h.index];
    if (s.generation != h.generation)
        return;
    s.object = nullptr;
    ++s.generation;
    free_.push_back(h.index);
    --live_;
}

void HandleTable::Restart() {
    if (live_ != 0)
        return;
    free_.clear();
    // Pushed from high to low because Acquire takes from the back: with 4 slots this pushes 3, 2,
    // 1 and the next index is 1. Slot 0 stays reserved.
    for (auto i = static_cast<std::uint32_t>(slots_.size()); i-- > 1;)
        free_.push_back(i);
}

} // namespace sawfly
