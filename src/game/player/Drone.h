#pragma once
#include "game/core/CharacterInterfaces.h"
#include "platform/render/Animation.h"
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

class PlayerScript;

// The drone body: one propeller per life. A lost life hides the propeller at the new count
// and shakes the drone, or ends the game at zero; a regained one shows the propeller below it.
class Drone : public Component,
              public IKillable,
              public IDeathAnimation,
              public IRecoverable,
              public IHealthRecoverAnimation {
    SAWFLY_COMPONENT(Drone)
  public:
    Ref<PlayerScript> PS;
    std::vector<Ref<GameObject>> PropellerObjects;
    Ref<Animation> DeathAnimationToPlay;   // not stored
    Ref<Animation> RecoverAnimationToPlay; // not stored
    int KillingPoints = 0;

    void VisitFields(FieldVisitor& v) override;

    int GetKillingPoints() const override { return KillingPoints; }
    void SetKillingPoints(int points) override { KillingPoints = points; }
    void AttemptAKill() override;
    void DeathAnimationCallback() override;

    Animation* GetDeathAnimationToPlay() const override { return DeathAnimationToPlay.Get(); }
    void SetDeathAnimationToPlay(Animation* a) override { DeathAnimationToPlay = a; }
    void DeathAnimation() override;

    Animation* GetRecoverAnimationToPlay() const override { return RecoverAnimationToPlay.Get(); }
    void SetRecoverAnimationToPlay(Animation* a) override { RecoverAnimationToPlay = a; }
    void HealthRecoverAnimation() override;

    void Recover() override;

  private:
    GameObject* PropellerAt(int index) const;
    bool callbackHooked_ = false;
};

} // namespace sawfly
