/*
 * Runs one game world: it owns the scenes and their objects, calls the components' hooks and
 * drives the frame. Step advances time, then runs starts, fixed steps, updates, routines, delayed
 * calls, late updates and queued destruction, with the systems' phases in between. Hooks may
 * create, switch or destroy objects at nearly every point, so flags are set before a hook is
 * called and checked again after it. Destruction has two stages: objects are first marked dead and
 * parked, and Collect frees them later, when depth_ is zero and the component lists have been
 * purged.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

World::World() {
    // The first world of a thread numbers its objects as the first world of a process does.
    if (RunState::LiveOwners().empty())
        HandleTable::Get().Restart();
    run_.SetOwner(this);
    RunState::Join(run_);
    // Build index -1 keeps both scenes out of SceneByBuildIndex, which matches only indices from 0
    // up.
    activeScene_ = CreateScene("Untitled", -1);
    persistent_ = CreateScene("DontDestroyOnLoad", -1);
}

World::~World() {
    {
        Scope scope(*this);
        End();
        // The run's state goes last, while the world is still current for what it frees.
        run_.Clear();
    }
    RunState::Leave(run_);
}

void World::End() {
    // What is still loaded goes as at the end of a run: disable and destroy hooks, so
    // handlers on process-wide events are removed. Hooks that make new objects get a few
    // more rounds; whatever is left after that goes without hooks.
    for (int round = 0; round < 4; ++round) {
        // Gathered first because DestroyNow takes each root out of the roots_ list being walked.
        // The second destroyed_ check below is for roots that a hook of an earlier one has
        // destroyed meanwhile.
        std::vector<GameObject*> roots;
        for (auto& s : scenes_)
            for (GameObject* r : s->roots_)
                if (!r->destroyed_)
                    roots.push_back(r);
        if (roots.empty())
            break;
        {
            HookGuard guard(*this);
            for (GameObject* r : roots)
                if (!r->destroyed_)
                    DestroyNow(r);
            ProcessDestroyQueue();
        }
    }
    routines_.StopEverything();
    for (auto& s : scenes_) {
        for (GameObject* root : std::vector<GameObject*>(s->roots_)) {
            std::vector<GameObject*> stack{root};
            // The whole subtree is collected before anything is deleted, since a deleted object
            // takes its transform, and with it the list of children, along.
            std::vector<GameObject*> all;
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                all.push_back(g);
                for (Transform* c : g->transform().children())
                    stack.push_back(&c->gameObject());
            }
            for (GameObject* g : all)
                delete g;
        }
        s->roots_.clear();
    }
    deadComponents_.clear();
    deadObjects_.clear();
    // Systems go last, newest first, after every object they served.
    systems_.EndAll();
}

World& World::Current() {
    // Needs a current world, as the pointer is dereferenced unchecked; callers that may run
    // without one use CurrentOrNull.
    return *CurrentOrNull();
}
World* World::CurrentOrNull() {
    return static_cast<World*>(RunState::CurrentOwner());
}
std::vector<World*> World::All() {
    std::vector<World*> out;
    for (void* owner : RunState::LiveOwners())
        if (owner)
            out.push_back(static_cast<World*>(owner));
    return out;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto* go = new GameObject(*this, std::move(name));
    // Without a parent the object becomes a root of the active scene.
    go->transform_.AttachTo(parent, activeScene_);
    // Set directly, not through SetHierarchyActive, so creating an object calls no activation
    // hooks.
    go->activeInHierarchy_ = !parent || parent->gameObject().activeInHierarchy();
    return go;
}

void World::OnParentChanged(GameObject* go) {
    // The new parent may be active where the old one was not, or the reverse, so the state is
    // worked out again and hooks run only if it changed.
    OnActiveSelfChanged(go);
}

void World::OnComponentAttached(Component* c) {
    components_.push_back(c);
    // Each component is listed only for the per-frame hooks it declares, so Step need not visit
    // the others.
    const unsigned hooks = c->DeclaredHooks();
    if (hooks & kHookUpdate)
        updates_.push_back(c);
    if (hooks & kHookFixedUpdate)
        fixedUpdates_.push_back(c);
    if (hooks & kHookLateUpdate)
        lateUpdates_.push_back(c);
    GameObject* go = c->owner_;
    // Components of an inactive object wait; SetHierarchyActive activates them when the object is
    // switched on.
    if (!go->activeInHierarchy_)
        return;
    if (deferDepth_ > 0) {
        deferred_.push_back(c);
        return;
    }
    Activate(c);
}

void World::BeginDeferredHooks() {
    ++deferDepth_;
}

void World::EndDeferredHooks() {
    // Deferrals nest: from depth 2 the first call only lowers it to 1, and the outermost call runs
    // the hooks.
    if (--deferDepth_ > 0)
        return;
    HookGuard guard(*this);
    std::vector<Component*> list;
    // Swapped out so that a hook that starts a new deferral adds to a fresh list, not to the one
    // being walked.
    list.swap(deferred_);
    // Creation and enable hooks per component, in creation order; start-ups come later.
    for (Component* c : list)
        if (!c->dead_ && c->owner_->activeInHierarchy_)
            Activate(c);
}

// Awake runs once in a component's life, even if the component is disabled; OnEnable needs
// enabled_ as well. The two flags also make a repeated call harmless, as when a component was put
// in deferred_ twice.
void World::Activate(Component* c) {
    HookGuard guard(*this);
    GameObject* go = c->owner_;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed the component or switched its object off, and then OnEnable
        // must not follow.
        if (c->dead_ || !go->activeInHierarchy_)
            return;
    }
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        QueueStart(c);
    }
}

void World::Deactivate(Component* c) {
    HookGuard guard(*this);
    // OnDisable runs only to match an earlier OnEnable, so calling this again does nothing.
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

void World::QueueStart(Component* c) {
    // Start happens once in a component's life, and startQueued_ keeps the component from standing
    // in the queue twice before that.
    if (c->started_ || c->startQueued_)
        return;
    c->startQueued_ = true;
    pendingStart_.push_back(c);
}

void World::RunPendingStarts() {
    HookGuard guard(*this);
    // Starts may create objects whose starts join the queue; those run in this pass too.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->dead_ || c->started_) {
            c->startQueued_ = false;
            continue;
        }
        if (!c->isActiveAndEnabled()) {
            // Waits for its next enable.
            c->startQueued_ = false;
            continue;
        }
        // Set before the call, so a Start that disables and enables its own component does not
        // queue it again.
        c->started_ = true;
        c->startQueued_ = false;
        c->Start();
    }
    pendingStart_.clear();
}

void World::OnActiveSelfChanged(GameObject* go) {
    Transform* p = go->transform_.parent_;
    // An object is active only if its own switch is on and its parent is active; a root counts as
    // having an active parent.
    bool parentActive = !p || p->owner_->activeInHierarchy_;
    SetHierarchyActive(go, parentActive && go->activeSelf_);
}

void World::SetHierarchyActive(GameObject* go, bool active) {
    // With no change here the descendants already agree with this state, so the walk can stop.
    if (go->activeInHierarchy_ == active || go->destroyed_)
        return;
    HookGuard guard(*this);
    // Changed before the hooks run, so they see the new state, and a hook that switches the object
    // back is noticed below.
    go->activeInHierarchy_ = active;
    if (active) {
        // Walked by index with the size read each time, because a hook may add components and move
        // the vector's storage.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->dead_)
                continue;
            if (deferDepth_ > 0)
                deferred_.push_back(c);
            else
                Activate(c);
            if (!go->activeInHierarchy_)
                return; // a hook switched it off again
        }
        for (size_t i = 0; i < go->transform_.children_.size(); ++i) {
            GameObject* child = go->transform_.children_[i]->owner_;
            // A child that is switched off itself passes false, which equals its present state, so
            // it and its subtree stay off.
            SetHierarchyActive(child, child->activeSelf_);
        }
    } else {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->dead_)
                continue;
            Deactivate(c);
            // Routines stop when the object goes inactive. Disabling just the component goes
            // through OnEnabledChanged, which leaves them running.
            routines_.StopAllOf(c->GetHandle().index);
        }
        for (size_t i = 0; i < go->transform_.children_.size(); ++i)
            SetHierarchyActive(go->transform_.children_[i]->owner_, false);
    }
}

void World::OnEnabledChanged(Component* c) {
    // Nothing to do before Awake or on an inactive object: Activate reads enabled_ when the time
    // comes.
    if (!c->owner_->activeInHierarchy_ || !c->awoken_)
        return;
    HookGuard guard(*this);
    if (c->enabled_) {
        if (!c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->OnEnable();
            QueueStart(c);
        }
    } else {
        Deactivate(c);
    }
}

void World::Destroy(GameObject* go) {
    if (!go || go->destroyed_ || go->destroyPending_)
        return;
    // Keeps a second Destroy from queueing the object again; it stays in use until
    // ProcessDestroyQueue.
    go->destroyPending_ = true;
    destroyQueue_.push_back(go);
}

void World::Destroy(Component* c) {
    if (!c || c->dead_)
        return;
    // Components have no pending flag, so one may be queued twice; the dead_ check in
    // ProcessDestroyQueue skips the repeat.
    componentDestroyQueue_.push_back(c);
}

void World::DestroyImmediate(GameObject* go) {
    if (!go || go->destroyed_)
        return;
    DestroyNow(go);
}

void World::DestroyImmediate(Component* c) {
    if (!c || c->dead_)
        return;
    DestroyComponentNow(c);
}

void World::DisableSubtree(GameObject* go) {
    // In an inactive object the components have had their OnDisable already, when it was switched
    // off.
    if (go->activeInHierarchy_) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (!c->dead_)
                Deactivate(c);
        }
    }
    for (size_t i = 0; i < go->transform_.children_.size(); ++i)
        DisableSubtree(go->transform_.children_[i]->owner_);
}

void World::DestroySubtree(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->dead_)
            continue;
        // A component that never had its Awake gets no OnDestroy either.
        if (c->awoken_)
            c->OnDestroy();
    }
    for (size_t i = 0; i < go->transform_.children_.size(); ++i)
        DestroySubtree(go->transform_.children_[i]->owner_);
}

void World::FinishObject(GameObject* go) {
    // Runs after the hooks of the whole subtree, so during OnDestroy no object of the subtree has
    // been marked destroyed by this pass.
    for (Transform* c : go->transform_.children_)
        FinishObject(c->owner_);
    for (auto& c : go->components_) {
        if (c->dead_)
            continue;
        c->dead_ = true;
        routines_.StopAllOf(c->GetHandle().index);
        delayedCalls_.Cancel(c->GetHandle());
        HandleTable::Get().Release(c->GetHandle());
    }
    go->destroyed_ = true;
    go->activeInHierarchy_ = false;
    HandleTable::Get().Release(go->transform_.GetHandle());
    HandleTable::Get().Release(go->GetHandle());
}

// Destroys in three passes over the subtree: every OnDisable, then every OnDestroy, then the
// marking as dead. The memory stays valid afterwards, held by deadObjects_, because callers
// further up may still hold pointers.
void World::DestroyNow(GameObject* go) {
    HookGuard guard(*this);
    go->destroyPending_ = true;
    DisableSubtree(go);
    DestroySubtree(go);
    // A hook may have called DestroyImmediate on this same object. That nested call did the rest,
    // and going on would put the object into deadObjects_ twice and free it twice.
    if (go->destroyed_)
        return;
    FinishObject(go);
    go->transform_.Detach();
    deadObjects_.emplace_back(go); // children go with it: freed by their own entries below
    std::vector<GameObject*> stack;
    for (Transform* c : go->transform_.children_)
        stack.push_back(c->owner_);
    // The subtree is taken apart so that each object has one entry and no link to another. A root
    // with one child and one grandchild gives three entries, which can be freed in any order.
    go->transform_.children_.clear();
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (Transform* c : g->transform_.children_)
            stack.push_back(c->owner_);
        g->transform_.children_.clear();
        g->transform_.parent_ = nullptr;
        deadObjects_.emplace_back(g);
    }
    listsDirty_ = true;
}

void World::DestroyComponentNow(Component* c) {
    HookGuard guard(*this);
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    // Checked after each hook, since OnDisable or OnDestroy may have destroyed this component
    // itself, or its object.
    if (c->dead_)
        return;
    if (c->awoken_)
        c->OnDestroy();
    if (c->dead_)
        return;
    c->dead_ = true;
    // Keeps the owner's count in step with its live components that declare this hook; the dead_
    // checks above ensure it drops once per component.
    if (c->DeclaredHooks() & kHookBecameInvisible)
        --c->owner_->invisibleListeners_;
    routines_.StopAllOf(c->GetHandle().index);
    delayedCalls_.Cancel(c->GetHandle());
    HandleTable::Get().Release(c->GetHandle());
    auto& comps = c->owner_->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            // Ownership moves to deadComponents_ instead of ending here, so c stays valid for a
            // hook of its own that is still running.
            deadComponents_.push_back(std::move(*it));
            comps.erase(it);
            break;
        }
    listsDirty_ = true;
}

void World::ProcessDestroyQueue() {
    HookGuard guard(*this);
    // Hooks may queue more destruction, so the rounds go on until both queues are empty. Each
    // round swaps a queue out first, so new entries do not disturb the list being walked.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps)
            if (!c->dead_)
                DestroyComponentNow(c);
        std::vector<GameObject*> objs;
        objs.swap(destroyQueue_);
        for (GameObject* g : objs)
            if (!g->destroyed_)
                DestroyNow(g);
    }
}

void World::Collect() {
    // At a depth above zero some caller may still be walking these lists by index or using a dead
    // component.
    if (!listsDirty_ || depth_ > 0)
        return;
    auto dead = [](Component* c) { return c->dead_; };
    // The lists are purged before the owners are cleared, because the test reads dead_ from the
    // component's own memory.
    for (auto* list : {&components_, &updates_, &fixedUpdates_, &lateUpdates_})
        std::erase_if(*list, dead);
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead),
                        pendingStart_.end());
    deferred_.erase(std::remove_if(deferred_.begin(), deferred_.end(), dead), deferred_.end());
    deadComponents_.clear();
    deadObjects_.clear();
    listsDirty_ = false;
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go)
        return;
    // Only a root can change scene, so the topmost ancestor moves and takes its whole tree along.
    GameObject* root = go;
    while (root->transform_.parent_)
        root = root->transform_.parent_->owner_;
    MoveGameObjectToScene(root, persistent_);
}

GameObject* World::Find(std::string_view name) const {
    for (auto& s : scenes_) {
        // Searches depth first, in sibling order: children 0, 1, 2 are pushed as 2, 1, 0, so that
        // 0 is popped first. An inactive object is skipped with everything below it.
        std::vector<GameObject*> stack(s->roots_.rbegin(), s->roots_.rend());
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (!g->activeInHierarchy_)
                continue;
            if (g->name == name)
                return g;
            auto& ch = g->transform_.children_;
            for (auto it = ch.rbegin(); it != ch.rend(); ++it)
                stack.push_back((*it)->owner_);
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& s : scenes_) {
        std::vector<GameObject*> stack(s->roots_.rbegin(), s->roots_.rend());
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (!g->activeInHierarchy_)
                continue;
            if (g->tag == tag)
                out.push_back(g);
            auto& ch = g->transform_.children_;
            for (auto it = ch.rbegin(); it != ch.rend(); ++it)
                stack.push_back((*it)->owner_);
        }
    }
    return out;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    // Builds the full list and takes the first entry, so the cost is that of a search through all
    // scenes.
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// ---------------------------------------------------------------- scenes

Scene* World::CreateScene(std::string name, int buildIndex) {
    // Held by pointer so that a Scene* stays valid while scenes_ grows; ids count up and are not
    // reused after an unload.
    scenes_.push_back(std::make_unique<Scene>(nextSceneId_++, std::move(name), buildIndex));
    return scenes_.back().get();
}

void World::SetActiveScene(Scene* s) {
    if (s)
        activeScene_ = s;
}

void World::UnloadScene(Scene* s) {
    if (!s || s == persistent_)
        return;
    HookGuard guard(*this);
    // Walks a copy, as DestroyNow removes each root from the scene's own list.
    for (GameObject* root : std::vector<GameObject*>(s->roots_))
        if (!root->destroyed_)
            DestroyNow(root);
    s->loaded_ = false;
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
        if (it->get() == s) {
            // Replaced before the erase below frees the scene: the first other ordinary scene
            // becomes active, or the persistent one if there is none.
            if (activeScene_ == s) {
                activeScene_ = nullptr;
                for (auto& o : scenes_)
                    if (o.get() != s && o.get() != persistent_) {
                        activeScene_ = o.get();
                        break;
                    }
                if (!activeScene_)
                    activeScene_ = persistent_;
            }
            scenes_.erase(it);
            break;
        }
}

void World::MoveGameObjectToScene(GameObject* go, Scene* s) {
    // An object with a parent is left alone, because it belongs to the scene of its root.
    if (!go || !s || go->transform_.parent_)
        return;
    go->transform_.MoveToScene(s);
}

Scene* World::SceneByBuildIndex(int buildIndex) const {
    for (auto& s : scenes_)
        if (s->buildIndex_ == buildIndex && buildIndex >= 0)
            return s.get();
    return nullptr;
}

Scene* World::SceneById(int id) const {
    for (auto& s : scenes_)
        if (s->id_ == id)
            return s.get();
    return nullptr;
}

// ---------------------------------------------------------------- frame

void World::Step(float dt) {
    Scope scope(*this);
    HookGuard guard(*this);
    time_.deltaTime = dt;
    time_.time += dt;
    routines_.now = time_.time;
    routines_.frame = time_.frameCount + 1; // 0 means "before the first frame"

    RunSystems(FramePhase::Input);
    // Start-ups left from the last frame or queued by input systems run first, so their components
    // can take part in the fixed steps.
    RunPendingStarts();

    // Physics steps.
    physicsAccumulator_ += dt;
    int steps = 0;
    const double fixed = time_.fixedDeltaTime;
    // Takes whole steps out of the saved time: with a fixed step of 0.02, a frame of 0.05 gives
    // two steps and leaves 0.01 for the next frame, if the cap allows. The 1e-7 lets a sum that
    // rounding left just short still count as a step.
    while (physicsAccumulator_ + 1e-7 >= fixed && steps < kMaxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= fixed;
        ++steps;
        time_.fixedTime += fixed;
        time_.inFixedStep = true;
        // The count is taken before the loop, so components added by a FixedUpdate wait for the
        // next step. The list must not shrink meanwhile.
        for (size_t i = 0, n = fixedUpdates_.size(); i < n; ++i) {
            Component* c = fixedUpdates_[i];
            if (c->started_ && c->isActiveAndEnabled())
                c->FixedUpdate();
        }
        RunSystems(FramePhase::PhysicsStep);
        time_.inFixedStep = false;
    }
    // At the cap, a backlog of more than one step is dropped, so one slow frame does not load the
    // following frames with catch-up steps.
    if (steps == kMaxPhysicsStepsPerFrame && physicsAccumulator_ > fixed)
        physicsAccumulator_ = 0;

    // Runs again for objects made during the fixed steps, so they start before their first Update.
    RunPendingStarts();

    // Frame updates.
    {
        for (size_t i = 0, n = updates_.size(); i < n; ++i) {
            Component* c = updates_[i];
            // A component first enabled during this loop has not started yet; its Start and first
            // Update come in the next frame.
            if (c->started_ && c->isActiveAndEnabled())
                c->Update();
        }
    }
    routines_.Step(time_.time, time_.frameCount + 1);
    {
        HookGuard calls(*this);
        delayedCalls_.RunDue(time_.time);
    }
    RunSystems(FramePhase::Tweens);
    {
        for (size_t i = 0, n = lateUpdates_.size(); i < n; ++i) {
            Component* c = lateUpdates_[i];
            if (c->started_ && c->isActiveAndEnabled())
                c->LateUpdate();
        }
    }
    RunSystems(FramePhase::Visibility);
    RunSystems(FramePhase::Render);
    // Objects passed to Destroy during the frame go here, after rendering, so they still took part
    // in the phases before.
    ProcessDestroyQueue();
    RunSystems(FramePhase::EndOfFrame);
    // The frame's last phase has returned, so systems that ended during a phase can be freed.
    systems_.FreeEnded();
    // Raised last: hooks of the first frame read 0 here while the routines already count it as
    // frame 1.
    ++time_.frameCount;
}

} // namespace sawfly
