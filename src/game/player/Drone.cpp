/*
 * Shows the player's life count on the drone. Hits and recoveries go out through the player's
 * Health, and PlayerScript calls back into DeathAnimation or HealthRecoverAnimation once the count
 * has changed. Both animations therefore work from the new count, not the old one.
 */
#include "game/player/Drone.h"

#include "game/player/DroneTilt.h"
#include "game/player/Health.h"
#include "game/player/PlayerScript.h"
#include "platform/io/Fields.h"
#include "platform/render/Animation.h"

namespace sawfly {

GameObject* Drone::PropellerAt(int index) const {
    if (index < 0 || index >= static_cast<int>(PropellerObjects.size()))
        return nullptr;
    return PropellerObjects[static_cast<size_t>(index)].Get();
}

void Drone::AttemptAKill() {
    if (PlayerScript* ps = PS.Get())
        if (Health* h = ps->GetComponent<Health>())
            h->LoseLife();
}

void Drone::Recover() {
    if (PlayerScript* ps = PS.Get())
        if (Health* h = ps->GetComponent<Health>())
            h->RecoverLife();
}

void Drone::DeathAnimationCallback() {
    if (PlayerScript* ps = PS.Get())
        ps->GameOver();
}

void Drone::DeathAnimation() {
    PlayerScript* ps = PS.Get();
    if (!ps)
        return;
    // The new count is also the index of the propeller just lost: going from 3 lives to 2 picks
    // index 2, the third one. A count outside the list ends the call here, before any game over.
    const int i = ps->Lives;
    if (i < 0 || i >= static_cast<int>(PropellerObjects.size()))
        return;
    if (GameObject* propeller = PropellerAt(i))
        if (auto* effect = propeller->GetComponent<IDeathAnimation>())
            effect->DeathAnimation();
    Animation* extra = DeathAnimationToPlay.Get();
    if (ps->Lives <= 0) {
        if (extra) {
            // Finished-callbacks stay in the animation's list, so hooking on every fatal hit would
            // end the game several times over. The callback checks Lives again because the same
            // animation also plays for hits that aren't fatal.
            if (!callbackHooked_) {
                Ref<Drone> self(this);
                extra->onFinished.push_back([self] {
                    if (Drone* d = self.Get(); d && d->PS && d->PS->Lives <= 0)
                        d->DeathAnimationCallback();
                });
                callbackHooked_ = true;
            }
            extra->Play();
        } else {
            ps->GameOver();
        }
        return;
    }
    if (extra)
        extra->Play();
    else if (DroneTilt* tilt = GetComponent<DroneTilt>())
        tilt->Tilt(TiltType::SHAKE, true);
}

void Drone::HealthRecoverAnimation() {
    const PlayerScript* ps = PS.Get();
    if (!ps)
        return;
    // The count has already gone up, so the regained propeller is one below it: from 2 lives to 3
    // picks index 2.
    const int i = ps->Lives - 1;
    if (i < 0 || i >= static_cast<int>(PropellerObjects.size()))
        return;
    if (GameObject* propeller = PropellerAt(i))
        if (auto* effect = propeller->GetComponent<IHealthRecoverAnimation>())
            effect->HealthRecoverAnimation();
    if (Animation* extra = RecoverAnimationToPlay.Get())
        extra->Play();
}

void Drone::VisitFields(FieldVisitor& v) {
    Field(v, "PS", PS);
    Field(v, "PropellerObjects", PropellerObjects);
    Field(v, "KillingPoints", KillingPoints);
}

} // namespace sawfly
