#pragma once
#include "game/core/CharacterInterfaces.h"
#include "game/player/CharacterBehavior.h"

namespace sawfly {

class Animation;
class Health;

// An enemy's character: lives, the score it is worth, its crystal, and its reactions to a
// hit, to the finish line and to leaving every camera's view. Walking is EnemyMovement's.
class EnemyScript : public CharacterBehavior,
                    public IHealthToolKit,
                    public IMovmentAnimaton,
                    public IKillable,
                    public IDeathAnimation,
                    public IContainCrystal,
                    public IContainEnergy,
                    public ICrossTheLine {
    SAWFLY_COMPONENT(EnemyScript)
  public:
    static constexpr float kCrystalFlightTime = 1;

    int Lives = 0;
    float EnergyAmount = 0;
    int killingPoints = 0;
    Ref<GameObject> CrystalContainer;
    int crystalScore = 0;
    Ref<Animation> DeathAnimationToPlay; // assigned by nobody; not stored
    Ref<Health> HealthController;

    // Score values from the tuning; the controller is left empty for enemies.
    void Start() override;
    void OnBecameInvisible() override;
    void VisitFields(FieldVisitor& v) override;

    // IHealthToolKit
    int GetLives() const override { return Lives; }
    void SetLives(int lives) override { Lives = lives; }
    int LoseLife() override { return Lives; }
    int RecoverLife() override { return 0; }

    // IKillable
    int GetKillingPoints() const override { return killingPoints; }
    void SetKillingPoints(int points) override { killingPoints = points; }
    int KillingPoints() const { return killingPoints; }
    void AttemptAKill() override;
    void DeathAnimationCallback() override {}

    // IDeathAnimation
    Animation* GetDeathAnimationToPlay() const override;
    void SetDeathAnimationToPlay(Animation* animation) override;
    void DeathAnimation() override;

    // IContainCrystal
    int GetCrystalScore() const override { return crystalScore; }
    void SetCrystalScore(int score) override { crystalScore = score; }
    int CrystalScore() const { return crystalScore; }
    // Flies the crystal to the main camera's first child and destroys it there.
    void PlayCrystalCollectAnimation() override;

    // IContainEnergy
    float GetEnergyAmount() const override { return EnergyAmount; }
    void SetEnergyAmount(float amount) override { EnergyAmount = amount; }

    void MovementAnimation(MovementDirection) override {}

    // ICrossTheLine: the leap, unless a rigid body says it has already happened.
    void ExecuteAfterCrossingTheFinishLine() override;
};

} // namespace sawfly
