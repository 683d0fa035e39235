#pragma once
#include "game/core/GameTypes.h"
#include "platform/physics/PhysicsMaterial.h"

namespace sawfly {

class Animation;

// The character interfaces. A caller finds an implementer with GetComponent<I>() on a scene
// object and takes the first component that carries it. None of them is a component itself.

// Changed only by Health: it moves Lives by one first, then calls LoseLife/RecoverLife,
// which react to the new count and return the count after any correction.
class IHealthToolKit {
  public:
    virtual ~IHealthToolKit() = default;
    virtual int GetLives() const = 0;
    virtual void SetLives(int lives) = 0;
    virtual int LoseLife() = 0;
    virtual int RecoverLife() = 0;
};

// Something that can be hit (AttemptAKill takes one life) and cut (KillingPoints is credited).
class IKillable {
  public:
    virtual ~IKillable() = default;
    virtual int GetKillingPoints() const = 0;
    virtual void SetKillingPoints(int points) = 0;
    virtual void AttemptAKill() = 0;
    // Notice that a death animation has ended.
    virtual void DeathAnimationCallback() = 0;
};

// The effect of losing a life; the assigned animation, if any, is played as part of it.
class IDeathAnimation {
  public:
    virtual ~IDeathAnimation() = default;
    virtual Animation* GetDeathAnimationToPlay() const = 0;
    virtual void SetDeathAnimationToPlay(Animation* animation) = 0;
    virtual void DeathAnimation() = 0;
};

// The effect of regaining a life; the assigned animation, if any, is played as part of it.
class IHealthRecoverAnimation {
  public:
    virtual ~IHealthRecoverAnimation() = default;
    virtual Animation* GetRecoverAnimationToPlay() const = 0;
    virtual void SetRecoverAnimationToPlay(Animation* animation) = 0;
    virtual void HealthRecoverAnimation() = 0;
};

// Gains one life.
class IRecoverable {
  public:
    virtual ~IRecoverable() = default;
    virtual void Recover() = 0;
};

class IHasEnergy {
  public:
    virtual ~IHasEnergy() = default;
    virtual void ReplenishEnergy(float amount) = 0;
};

// Credits a kill worth the given score.
class ICanKill {
  public:
    virtual ~ICanKill() = default;
    virtual void Kill(int score) = 0;
};

// Reacts to the sideways direction of travel.
class IMovmentAnimaton {
  public:
    virtual ~IMovmentAnimaton() = default;
    virtual void MovementAnimation(MovementDirection direction) = 0;
};

// The carrier has crossed the finish line.
class ICrossTheLine {
  public:
    virtual ~ICrossTheLine() = default;
    virtual void ExecuteAfterCrossingTheFinishLine() = 0;
};

// Energy handed to whoever cuts the carrier.
class IContainEnergy {
  public:
    virtual ~IContainEnergy() = default;
    virtual float GetEnergyAmount() const = 0;
    virtual void SetEnergyAmount(float amount) = 0;
};

// The bonus score of a carried crystal and the animation that flies it away when collected.
class IContainCrystal {
  public:
    virtual ~IContainCrystal() = default;
    virtual int GetCrystalScore() const = 0;
    virtual void SetCrystalScore(int score) = 0;
    virtual void PlayCrystalCollectAnimation() = 0;
};

class IGetSpecialColliderMaterial {
  public:
    virtual ~IGetSpecialColliderMaterial() = default;
    virtual PhysicsMaterial GetSpecialPhysicsMaterial() const = 0;
    virtual void SetSpecialPhysicsMaterial(const PhysicsMaterial& material) = 0;
};

} // namespace sawfly
