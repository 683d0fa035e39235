#pragma once
#include "platform/run/RunState.h"
#include "platform/scene/DelayedCalls.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Systems.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace sawfly {

// All loaded scenes, their objects and the frame that drives them.
//
// The frame: input, physics steps (each: physics-step hooks, then the simulation with its
// trigger contacts), frame updates, timed routines, delayed calls, tweens, late updates,
// visibility, render, then objects destroyed at the end of the frame.
class World {
  public:
    static constexpr int kMaxPhysicsStepsPerFrame = 8;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that engine lookups default to: the one whose frame is running on this
    // thread, else the most recently constructed live one of this thread.
    static World& Current();
    static World* CurrentOrNull();
    // Every live world of this thread, oldest first.
    static std::vector<World*> All();

    // Everything the world's run owns besides its objects and systems: input, saves,
    // services, the random source, asset tables ... (see RunState). Engine code reaches
    // it through RunState::Current() while the world is current.
    RunState& run() { return run_; }
    template <class T> T& Own() { return run_.Get<T>(); }
    // Makes the world current on this thread until the scope ends.
    class Scope {
      public:
        explicit Scope(World& world) : run_(world.run_) {}

      private:
        RunState::Scope run_;
    };

    // --- objects
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Destroys at the end of the frame; the object still gets this frame's later hooks.
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* go);
    void DestroyImmediate(Component* c);
    // Moves the object's root into the scene that survives every unload.
    void DontDestroyOnLoad(GameObject* go);

    GameObject* Find(std::string_view name) const; // active objects only
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (!c->dead_ && (includeInactive || c->owner_->activeInHierarchy()))
                if (auto* t = ComponentCast<T>(c))
                    return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (!c->dead_ && (includeInactive || c->owner_->activeInHierarchy()))
                if (auto* t = ComponentCast<T>(c))
                    out.push_back(t);
        return out;
    }

    // While deferred, new components wait; at the end of the outermost deferral every
    // active one gets its creation and enable hooks, in creation order.
    void BeginDeferredHooks();
    void EndDeferredHooks();

    // --- scenes
    Scene* CreateScene(std::string name, int buildIndex = -1);
    Scene* GetActiveScene() const { return activeScene_; }
    void SetActiveScene(Scene* s);
    Scene* PersistentScene() const { return persistent_; }
    // Destroys every root of the scene now and forgets the scene.
    void UnloadScene(Scene* s);
    void MoveGameObjectToScene(GameObject* go, Scene* s);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* SceneByBuildIndex(int buildIndex) const;
    // Gives a scene its build index (a scene made over frames gets it once it is made).
    void SetSceneBuildIndex(Scene* s, int buildIndex) {
        if (s)
            s->buildIndex_ = buildIndex;
    }
    Scene* SceneById(int id) const;

    // --- frame
    void Step(float deltaTime);
    void StepFrames(int n, float deltaTime = 1.f / 60.f) {
        for (int i = 0; i < n; ++i)
            Step(deltaTime);
    }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    int targetFrameRate = -1;

    // The world's systems: physics, tweens, rendering, input, scene loading ...
    SystemRegistry& systems() { return systems_; }
    const SystemRegistry& systems() const { return systems_; }
    // Shorthands for the registry: a phase subscription, made once per type, the one of a type.
    void AddSystem(FramePhase phase, FrameSystem* s) { systems_.Subscribe(phase, s); }
    void RemoveSystem(FrameSystem* s) { systems_.Unsubscribe(s); }
    template <class T, class... Args> T& EmplaceSystem(Args&&... args) {
        return systems_.Create<T>(std::forward<Args>(args)...);
    }
    template <class T> T* GetSystem() const { return systems_.Find<T>(); }

    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }

    // Delayed calls of a component (see DelayedCalls).
    void Invoke(const Component* owner, std::string name, float delay, std::function<void()> call) {
        delayedCalls_.Add(owner->GetHandle(), std::move(name), time_.time + std::max(0.f, delay),
                          std::move(call));
    }
    void CancelInvoke(const Component* owner, std::string_view name = {}) {
        delayedCalls_.Cancel(owner->GetHandle(), name);
    }
    bool IsInvoking(const Component* owner, std::string_view name) const {
        return delayedCalls_.IsPending(owner->GetHandle(), name);
    }

    // Internal: called by GameObject / Component / Transform.
    void OnParentChanged(GameObject* go);
    void OnComponentAttached(Component* c);
    void OnActiveSelfChanged(GameObject* go);
    void OnEnabledChanged(Component* c);
    // Count of live components (for diagnostics and benchmarks).
    size_t ComponentCount() const { return components_.size(); }

  private:
    void End();
    void SetHierarchyActive(GameObject* go, bool active);
    void Activate(Component* c);
    void Deactivate(Component* c);
    void QueueStart(Component* c);
    void RunPendingStarts();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void DisableSubtree(GameObject* go);
    void DestroySubtree(GameObject* go);
    void FinishObject(GameObject* go);
    void ProcessDestroyQueue();
    void Collect();
    void RunSystems(FramePhase phase) { systems_.Run(phase); }

    struct HookGuard {
        World& w;
        explicit HookGuard(World& world) : w(world) { ++w.depth_; }
        ~HookGuard() {
            if (--w.depth_ == 0)
                w.Collect();
        }
    };

    // First, so that it outlives the objects and systems, which may use it as they go.
    RunState run_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistent_ = nullptr;
    int nextSceneId_ = 1;

    std::vector<Component*> components_; // in order of creation
    // Those whose class has the frame pass's hook, in order of creation.
    std::vector<Component*> updates_, fixedUpdates_, lateUpdates_;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    bool listsDirty_ = false;
    int deferDepth_ = 0;
    std::vector<Component*> deferred_;
    int depth_ = 0;

    Time time_;
    double physicsAccumulator_ = 0;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    SystemRegistry systems_{*this};
};

} // namespace sawfly
