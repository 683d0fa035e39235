/*
 * Holds a scene object's state and the typed component lookups that run over it. The object owns
 * its components and its transform; the tree is formed by the transforms, so searches down or up
 * step from transform to transform and back to each one's object. Every lookup goes through
 * GetComponent or GetComponents, which skip components already marked dead.
 */
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Watched.h"

#include <memory>
#include <string>
#include <vector>

namespace sawfly {

class Scene;
class World;

// A node of the scene graph: name, tag, layer, active flag, transform and ordered components.
class GameObject : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    Watched<int> layer = 0; // the physics keeps it: see Watched

    World& world() const { return world_; }
    Scene* scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool destroyed() const { return destroyed_; }
    bool destroyPending() const { return destroyPending_; }

    // The component is built before it is attached, so its constructor runs without an owner:
    // gameObject(), transform() and world() must not be used there.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds an already built component (used by scene loading).
    Component* Attach(std::unique_ptr<Component> c);

    // Includes components already destroyed but not yet removed, so callers that need live ones
    // must check destroyed().
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Some live component here has a became-invisible hook.
    bool listensForInvisible() const { return invisibleListeners_ > 0; }

    // The first live match in order of attachment wins; a base class or interface as T also
    // matches the classes derived from it.
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->dead_)
                if (auto* t = ComponentCast<T>(c.get()))
                    return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->dead_)
                if (auto* t = ComponentCast<T>(c.get()))
                    out.push_back(t);
        return out;
    }
    // Searches this object first, then its children depth first: with children A and B, a match on
    // A's own child is returned before one on B.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) {
        // An inactive object ends the search for its whole branch, and the object the search
        // starts from is held to the same rule.
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    // Appends to `out` without clearing it, so one vector can gather the results of several
    // searches; the order is parent before children.
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (Transform* c : transform_.children())
            c->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // Starts at this object and climbs to the root, ignoring active flags, unlike the searches
    // through children.
    template <class T> T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>())
                return c;
        return nullptr;
    }

  private:
    friend class World;
    friend class Component;
    friend class Scene;
    friend class Transform;
    World& world_;
    Scene* scene_ = nullptr;
    Transform transform_;
    // Declared after transform_, so it is destroyed first: component destructors still find the
    // object's transform alive.
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    // Starts false although activeSelf_ starts true; until it is set, the child searches find
    // nothing here unless asked to include inactive objects.
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    bool hooksDeferred_ = false; // created in a batch whose hooks run at its end
    // Raised by Attach from DeclaredHooks, so a class without SAWFLY_COMPONENT counts as well,
    // since it reports every hook.
    int invisibleListeners_ = 0;
};

// These bodies sit here because they need the full GameObject, which Component.h only declares.
template <class T> T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

} // namespace sawfly
