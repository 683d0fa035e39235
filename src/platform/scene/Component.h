#pragma once
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

#include <functional>
#include <string>
#include <string_view>

namespace sawfly {

class GameObject;
class Transform;
class World;
class Collider;
class FieldVisitor;

// Declares the stored type name of a component class.
#define SAWFLY_COMPONENT(Type)                                                                            \
public:                                                                                                \
    static constexpr const char* kTypeName = #Type;                                                    \
    const char* TypeName() const override { return kTypeName; }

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
    virtual void Update() { noUpdate_ = true; }
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnBecameInvisible() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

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
    bool noUpdate_ = false, noFixedUpdate_ = false, noLateUpdate_ = false;
};

} // namespace sawfly
