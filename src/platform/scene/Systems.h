#pragma once
#include "platform/scene/Object.h"

#include <memory>
#include <vector>

namespace sawfly {

class World;

// Moments of the frame where engine systems (physics, tweens, rendering ...) plug in.
enum class FramePhase { Input, PhysicsStep, Tweens, Visibility, Render, EndOfFrame };

// A part of the engine that serves one world at moments of its frame. A system joins its
// world by subscribing to a phase (World::AddSystem) or by being made in the world's
// registry; from then on the world knows it, and it leaves the world when it is destroyed.
class FrameSystem : public Object {
  public:
    FrameSystem() = default;
    ~FrameSystem() override;

    virtual void OnPhase(World& world, FramePhase phase) = 0;

    // The world served, or null once the system left it (or the world ended first).
    World* servedWorld() const { return served_; }

  protected:
    // The world ended while this system, which it does not own, still served it. The world
    // is gone when this returns: nothing may touch it afterwards.
    virtual void OnWorldEnded() {}

  private:
    friend class SystemRegistry;
    World* served_ = nullptr;
};

// The systems of one world, with one way to create, find and end each.
//
//  - Create<T>(args...) makes the world's T (owned by the world) or returns the one it has.
//  - Find<T>() is the oldest live system that is a T, or null.
//  - End(system) takes it out of every phase now; an owned system is freed once no phase
//    is running, so a system may end itself, or another, during a phase: the others of
//    that phase still run, in their order.
//  - When the world ends, after its objects, systems end newest first. A system the world
//    does not own (made by a caller with `new` or on the stack, the older way) is told by
//    OnWorldEnded and never touches the world again; destroying it later is safe.
class SystemRegistry {
  public:
    explicit SystemRegistry(World& world) : world_(world) {}
    ~SystemRegistry() { EndAll(); }
    SystemRegistry(const SystemRegistry&) = delete;
    SystemRegistry& operator=(const SystemRegistry&) = delete;

    template <class T, class... Args> T& Create(Args&&... args) {
        if (T* existing = Find<T>())
            return *existing;
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& made = *owned;
        Adopt(std::move(owned));
        return made;
    }
    template <class T> T* Find() const {
        for (const Entry& e : entries_)
            if (auto* t = dynamic_cast<T*>(e.system))
                return t;
        return nullptr;
    }
    void End(FrameSystem* system);
    template <class T> void End() { End(Find<T>()); }

    // Phase subscriptions (a system joins the registry with its first one).
    void Subscribe(FramePhase phase, FrameSystem* system);
    void Unsubscribe(FrameSystem* system);
    // Runs the phase's systems in order of subscription; ones subscribed during the run
    // run too, ones that end during it are skipped.
    void Run(FramePhase phase);

    // Frees systems that ended, unless a phase is running.
    void FreeEnded();
    // Ends every system, newest first.
    void EndAll();

    size_t size() const { return entries_.size(); }
    // Some system runs in the phase.
    bool Serves(FramePhase phase) const {
        for (const Subscription& s : subscriptions_)
            if (s.system && s.phase == phase)
                return true;
        return false;
    }

  private:
    friend class FrameSystem;
    struct Entry {
        FrameSystem* system;
        std::unique_ptr<FrameSystem> owned; // null for a system a caller owns
    };
    struct Subscription {
        FramePhase phase;
        FrameSystem* system; // null once unsubscribed during a run
    };

    void Join(FrameSystem* system);
    void Adopt(std::unique_ptr<FrameSystem> system);
    // A system destroyed by its owner while it served the world.
    void Leave(FrameSystem* system);

    World& world_;
    std::vector<Entry> entries_; // in order of joining
    std::vector<Subscription> subscriptions_;
    std::vector<std::unique_ptr<FrameSystem>> ended_;
    int running_ = 0;
    bool holes_ = false;
};

} // namespace sawfly
