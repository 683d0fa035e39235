#pragma once
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace sawfly {

// One live instance per manager type in each world, found or made on demand, kept across
// scene unloads. A later copy destroys itself at the end of the frame. Instance() answers
// from the world running the code (World::Current()), so two worlds never share a manager.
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
    // The world's slot for T, kept with the rest of its run.
    static Ref<T>& Slot() { return RunLocal<SlotOf>().ref; }

  private:
    struct SlotOf {
        Ref<T> ref;
    };
};

} // namespace sawfly
