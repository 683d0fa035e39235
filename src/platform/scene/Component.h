#pragma once
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace sawfly {

class GameObject;
class Transform;
class World;
class Collider;
class FieldVisitor;

// Frame hooks a component class (or a base of it below Component) declares; the world
// visits a component in a frame pass only when its class declares that pass's hook.
enum ComponentHook : unsigned {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookBecameInvisible = 1u << 3,
    kAllHooks = 0xFu,
};

// Declares the stored type name of a component class, and which frame hooks it has.
#define SAWFLY_COMPONENT(Type)                                                                               \
  public:                                                                                                    \
    static constexpr const char* kTypeName = #Type;                                                          \
    const char* TypeName() const override {                                                                  \
        return kTypeName;                                                                                    \
    }                                                                                                        \
    unsigned DeclaredHooks() const override {                                                                \
        return ::sawfly::Component::HookMask<decltype(&Type::Update), decltype(&Type::FixedUpdate),          \
                                             decltype(&Type::LateUpdate),                                    \
                                             decltype(&Type::OnBecameInvisible)>();                          \
    }

// A behaviour attached to a scene object. The world calls the hooks at fixed moments of the frame.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    virtual const char* TypeName() const = 0;
    // Lists the fields stored with the scene; serves loading, saving and copying.
    virtual void VisitFields(FieldVisitor&) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    // Destroyed: its object still holds it until the end of the frame.
    bool destroyed() const { return dead_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Timed routines, stopped when the object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Delayed calls in game time.
    void Invoke(std::string name, float delay, std::function<void()> call);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnBecameInvisible() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // The frame hooks of this component's class (every hook for a class without the macro).
    virtual unsigned DeclaredHooks() const { return kAllHooks; }
    // A hook counts as declared when the class, or a base between it and Component, declares
    // it: the hook's member pointer then has another class than Component.
    template <class Update, class Fixed, class Late, class Invisible> static constexpr unsigned HookMask() {
        using Base = void (Component::*)();
        return (std::is_same_v<Update, Base> ? 0u : kHookUpdate) |
               (std::is_same_v<Fixed, Base> ? 0u : kHookFixedUpdate) |
               (std::is_same_v<Late, Base> ? 0u : kHookLateUpdate) |
               (std::is_same_v<Invisible, Base> ? 0u : kHookBecameInvisible);
    }

  private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not yet
    bool dead_ = false;
};

} // namespace sawfly
