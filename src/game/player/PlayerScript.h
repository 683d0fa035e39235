#pragma once
#include "game/core/CharacterInterfaces.h"
#include "game/core/SceneRoles.h"
#include "game/player/CharacterBehavior.h"
#include "platform/math/Math.h"
#include "platform/scene/EventSubscription.h"

#include <vector>

namespace sawfly {

class CustomCarrotMovement;
class Drone;
class DroneTilt;
class RopeControl;

// The player's character: lives shown as propellers, the energy meter, and the score of kills.
class PlayerScript : public CharacterBehavior,
                     public IHealthToolKit,
                     public IMovmentAnimaton,
                     public ICanKill,
                     public IHasEnergy,
                     public IRecoverable,
                     public IKillable {
    SAWFLY_COMPONENT(PlayerScript)
  public:
    Ref<ILevelDescription> LC;
    Ref<IBossFight> EnemyBossScript;
    Ref<CustomCarrotMovement> CarrotMove;
    Ref<IEnergyCake> CakeMeshTransformation;
    Ref<RopeControl> DroneRopeControl;
    int LIFE_LEVEL_CAP = 0;
    int Lives = 0;
    int KillingPoints = 0;
    float Energy = 0;
    float ENERGY_MAXIMUM = 0;
    float EnergyDepleteRate = 0;
    float EnergyReplenishRate = 0;
    int ScoreForLifeSurplus = 0;
    Ref<DroneTilt> DroneTile;
    Ref<Drone> DroneScript;
    std::vector<Color32> EnergyConsumptionColorRange;
    Color32 EnergyConsumptionColor;
    float ForwardImpulseForce = 0.1f;
    // How many times longer a full meter lasts than at the first battery level, from the
    // saved upgrade at start-up; the drain rates are divided by it. Not stored.
    float BatteryLife = 1;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

    // IHealthToolKit
    int GetLives() const override { return Lives; }
    void SetLives(int lives) override { Lives = lives; }
    int LoseLife() override;
    int RecoverLife() override;

    // IKillable
    int GetKillingPoints() const override { return KillingPoints; }
    void SetKillingPoints(int points) override { KillingPoints = points; }
    void AttemptAKill() override;
    void DeathAnimationCallback() override {}

    void Recover() override;
    void ReplenishEnergy(float amount) override;
    void Kill(int score) override;
    void MovementAnimation(MovementDirection direction) override;

    // One drain step; an empty meter ends the level by the phase's rule.
    void DepleteEnergy();
    void UpdateHUDEnergyColor();
    void UpdateScore(int score);
    void GameOver();
    void ExecuteAfterCrossingTheFinishLine();

  private:
    GameController* Controller();
    void ReportEnergy();
    // The stars a full set of lives earns, set when a level begins.
    void SetStartingStars();
    EventSubscription<> onGameStart_;
    bool started_ = false;
};

} // namespace sawfly
