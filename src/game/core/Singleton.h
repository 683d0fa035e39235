#pragma once
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace sawfly {

// One live instance per manager type, found or made on demand, kept across scene unloads.
// A later copy destroys itself at the end of the frame.
template <class T> class Singleton : public Component {
  public:
    static T* Instance() {
        if (T* live = Slot().Get())
            return live;
        World* world = World::CurrentOrNull();
        if (!world)
            return nullptr;
        T* found = world->FindObjectOfType<T>();
        Slot().Set(found);
        if (!found) {
            GameObject* go = world->CreateGameObject(T::kTypeName);
            T* made = go->AddComponent<T>(); // runs the creation step at once
            Slot().Set(made);
        }
        return Slot().Get();
    }
    // The registered instance without creating one.
    static T* Peek() { return Slot().Get(); }

    void Awake() override { CreationStep(); }

    // Registers this component, or dooms it as a duplicate.
    virtual void CreationStep() {
        T* live = Slot().Get();
        if (live && live != static_cast<T*>(this)) {
            world().Destroy(&gameObject());
            return;
        }
        Slot().Set(gameObject().template GetComponent<T>());
        world().DontDestroyOnLoad(&gameObject());
    }

  protected:
    static Ref<T>& Slot() {
        static Ref<T> slot;
        return slot;
    }
};

} // namespace sawfly
