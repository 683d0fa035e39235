#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sawfly {

// A weak identity: slot index plus the slot's generation when it was taken.
struct Handle {
    std::uint32_t index = 0; // 0 is never a live slot
    std::uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object;

// Slots of every live scene object, transform and component. A freed slot bumps its
// generation, so old handles read as empty. Each thread has its own: a world lives on the
// thread that made it, and the worlds of one thread share the handle space, so a handle
// read in the wrong world of a thread finds nothing rather than another's object.
class HandleTable {
  public:
    Handle Acquire(Object* obj);
    void Release(Handle h);
    Object* Resolve(Handle h) const {
        if (h.index == 0 || h.index >= slots_.size())
            return nullptr;
        const Slot& s = slots_[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }
    static HandleTable& Get();

    // With nothing live, hands out indices from 1 up again, as a fresh table would (so a
    // run's instance ids do not depend on the runs the thread played before); generations
    // go on, so old handles still read as empty.
    void Restart();
    size_t live() const { return live_; }

  private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_{Slot{}};
    std::vector<std::uint32_t> free_;
    size_t live_ = 0;
};

// Base of everything a Ref can point at.
class Object {
  public:
    Object() : handle_(HandleTable::Get().Acquire(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { HandleTable::Get().Release(handle_); }
    Handle GetHandle() const { return handle_; }
    std::uint32_t GetInstanceID() const { return handle_.index; }

  private:
    Handle handle_;
};

} // namespace sawfly
