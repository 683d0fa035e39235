/*
 * Declares a component that listens for the game start and sets one trigger on an animator.
 */
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/EventSubscription.h"

namespace sawfly {

class Animator;

// Starts an eating animation when the game starts.
class EatingAnimationStates : public Component {
    SAWFLY_COMPONENT(EatingAnimationStates)
  public:
    // Has to match the name of a trigger in the animator that MyAnim refers to.
    static constexpr const char* kEatingTrigger = "Eating";

    Ref<Animator> MyAnim;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

    void StartEatingAnimation();

  private:
    EventSubscription<> onGameStart_;
};

} // namespace sawfly
