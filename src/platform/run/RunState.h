#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace sawfly {

// Everything that lives for one run (input, saves, services, randomness, asset tables ...),
// owned by the world that plays it. Engine code reaches the run it serves through Current():
// the state of the world running on this thread; where no world is live on the thread (a
// tool, or a test without a scene), the thread's own.
//
// Each kind of state is a type, made on first use and freed with the run, newest first.
class RunState {
  public:
    RunState() = default;
    ~RunState();
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    // The run's T, made (default-constructed) on first use.
    template <class T> T& Get() {
        const std::size_t id = SlotId<T>();
        if (id < slots_.size() && slots_[id])
            return *static_cast<T*>(slots_[id]->get());
        return Make<T>(id);
    }
    // The run's T if it was made.
    template <class T> T* Find() const {
        const std::size_t id = SlotId<T>();
        return id < slots_.size() && slots_[id] ? static_cast<T*>(slots_[id]->get()) : nullptr;
    }

    // Frees every state of the run, newest first (the destructor does it too). A destructor
    // that reaches for state made anew gets it freed here as well.
    void Clear();

    // What owns the run (its world), or null.
    void* owner() const { return owner_; }
    void SetOwner(void* owner) { owner_ = owner; }

    // The run of the code now running on this thread.
    static RunState& Current();
    // The owner of a live run that is current on this thread, or null.
    static void* CurrentOwner();
    // The owners of the runs live on this thread, oldest first.
    static std::vector<void*> LiveOwners();

    // A run becomes live on its thread for as long as its owner lives; the newest live one
    // is current, unless a scope names another.
    static void Join(RunState& run);
    static void Leave(RunState& run);
    // Makes `run` current on this thread until the scope ends (a world's frame, say).
    class Scope {
      public:
        explicit Scope(RunState& run);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        RunState* previous_;
    };

  private:
    struct SlotBase {
        virtual ~SlotBase() = default;
        virtual void* get() = 0;
    };
    template <class T> struct Slot final : SlotBase {
        T value;
        void* get() override { return &value; }
    };

    static std::size_t NextSlotId();
    template <class T> static std::size_t SlotId() {
        static const std::size_t id = NextSlotId();
        return id;
    }
    template <class T> T& Make(std::size_t id) {
        // T's constructor may reach other state of the run, so the slot is placed after it.
        auto made = std::make_unique<Slot<T>>();
        T& value = made->value;
        if (slots_.size() <= id)
            slots_.resize(id + 1);
        slots_[id] = std::move(made);
        order_.push_back(id);
        return value;
    }

    std::vector<std::unique_ptr<SlotBase>> slots_; // by slot id
    std::vector<std::size_t> order_;               // ids in order of making
    void* owner_ = nullptr;
};

// The current run's T.
template <class T> T& RunLocal() {
    return RunState::Current().Get<T>();
}

} // namespace sawfly
