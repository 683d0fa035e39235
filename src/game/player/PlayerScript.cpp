/*
 * Holds the player's lives and energy and passes their changes on to the game controller, the
 * drone and the energy display. Health changes the life count first and then calls LoseLife or
 * RecoverLife here, which only react to it. DepleteEnergy and ReplenishEnergy both end in
 * ReportEnergy, and an empty meter can end the level. Start sets the limits and rates the rest
 * relies on, from the global values and the upgrades bought.
 */
#include "game/player/PlayerScript.h"
#include "game/presentation/hudManager.h"

#include "game/core/GameController.h"
#include "game/core/GlobalVariables.h"
#include "game/player/CustomCarrotMovement.h"
#include "game/player/Drone.h"
#include "game/player/DroneTilt.h"
#include "game/player/Health.h"
#include "game/player/MovementScript.h"
#include "game/player/RopeControl.h"
#include "game/progress/DataManager.h"
#include "game/progress/Upgrades.h"
#include "platform/io/Fields.h"
#include "platform/services/Services.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

void PlayerScript::Start() {
    CharacterBehavior::Start();
    // GlobalVariables has to exist by now. Lives, Energy and the rates read from storage are
    // overwritten with its values.
    const GlobalVariables* gv = GlobalVariables::Instance();
    LIFE_LEVEL_CAP = Lives = gv->PlayerStartLives;
    Energy = ENERGY_MAXIMUM = gv->MAXMIMUM_ENERGY;
    // The upgrades bought: a battery that lasts longer, a saw whose cuts refill more.
    const DataManager* dm = DataManager::Peek();
    // Battery life divides the drain: a value of 2 halves the energy lost per call. Without a
    // DataManager both upgrades count as first level.
    BatteryLife = Upgrades::BatteryLife(dm ? dm->data.BattaryLevel : Upgrades::kFirstLevel);
    EnergyDepleteRate = gv->EnergyDepleteRate / BatteryLife;
    EnergyReplenishRate = gv->EnergyReplenishRate *
                          Upgrades::StrengthRefill(dm ? dm->data.StrengthLevel : Upgrades::kFirstLevel);
    ScoreForLifeSurplus = gv->ExceedingLifeScore;
    // The game-start handler may fire before this point, when Lives isn't set yet; the flag keeps
    // it from working out stars too early.
    started_ = true;
    SetStartingStars();
}

void PlayerScript::OnEnable() {
    // Keeps a single subscription if the component is enabled again while still subscribed.
    if (onGameStart_.Subscribed())
        return;
    onGameStart_.Subscribe(GameController::START_THE_GAME(), this, [](PlayerScript& self) {
        if (self.started_)
            self.SetStartingStars();
    });
}

void PlayerScript::OnDisable() {
    onGameStart_.Reset();
}

void PlayerScript::OnDestroy() {
    OnDisable();
}

// Looks the controller up on demand, since other methods can be called before Start has filled GC.
GameController* PlayerScript::Controller() {
    if (!GC)
        GC = GameController::Instance();
    return GC.Get();
}

// One star for every two lives, rounded up: 5 lives give 3 stars, 4 give 2. Outside the main game
// the count is left alone.
void PlayerScript::SetStartingStars() {
    // A level that loses no life shows the stars of a full set.
    if (GameController* gc = Controller(); gc && gc->_GamePhase == GamePhase::MAIN_GAME)
        gc->STAR_COUNT = static_cast<int>(std::ceil(Lives * 0.5));
}

// Doesn't lower the count itself, so calling it directly would show a hit without costing a life.
int PlayerScript::LoseLife() {
    GameController* gc = Controller();
    gc->UpdateLives(Lives);
    if (gc->RUMBLE_ENABLED)
        Services::Haptics().Medium();
    if (hudManager* hud = hudManager::Peek())
        hud->ShowHit();
    // Comes after the controller has the new count, because at zero lives DeathAnimation may call
    // GameOver at once.
    if (Drone* d = DroneScript.Get())
        d->DeathAnimation();
    return Lives;
}

int PlayerScript::RecoverLife() {
    GameController* gc = Controller();
    // Health has already added the life. With a cap of 3, a recovery at full lives arrives here as
    // 4, goes back to 3 and pays score instead. This must precede the drone's animation, which
    // uses Lives to choose the propeller, and the report to the controller.
    if (Lives > LIFE_LEVEL_CAP) {
        Lives = LIFE_LEVEL_CAP;
        gc->UpdateScore(ScoreForLifeSurplus);
    }
    if (gc->RUMBLE_ENABLED)
        Services::Haptics().Heavy();
    if (Drone* d = DroneScript.Get())
        d->HealthRecoverAnimation();
    gc->UpdateLives(Lives);
    return Lives;
}

// Goes through Health because that is where the count drops; LoseLife is then called from there.
void PlayerScript::AttemptAKill() {
    if (Health* h = GetComponent<Health>())
        h->LoseLife();
}

void PlayerScript::Recover() {
    if (Health* h = GetComponent<Health>())
        h->RecoverLife();
}

// Both callers limit Energy first, so a value below zero is never shown.
void PlayerScript::ReportEnergy() {
    if (IEnergyCake* cake = CakeMeshTransformation.Get())
        cake->EatTheCake(Energy);
    Controller()->UpdateEnergyConsumption(Energy);
}

// Takes one full rate per call without scaling by frame time, so the drain depends on how often it
// is called.
void PlayerScript::DepleteEnergy() {
    GameController* gc = Controller();
    const IBossFight* boss = EnemyBossScript.Get();
    const bool bossDefeated = boss && boss->IsBossDefeated();
    float rate = EnergyDepleteRate;
    // Once the boss has fallen in the end phase, the meter stands still.
    if (gc->_GamePhase == GamePhase::END_GAME && bossDefeated)
        rate = 0;
    Energy -= rate;
    if (Energy <= 0) {
        Energy = 0;
        switch (gc->_GamePhase) {
        case GamePhase::MAIN_GAME:
            gc->GameOver();
            break;
        case GamePhase::END_GAME: {
            // The close-up is won by flying it out; every other ending is lost on an empty
            // meter unless its boss has fallen.
            const ILevelDescription* lg = LC.Get();
            // Asked before the boss, so a close-up is completed whether or not a boss is set.
            // Without a level description the ending is treated as any other.
            if (lg && lg->DescribedLevel().TypeOfEnding == EndingType::INTERACTIVE_CLOSE_UP)
                gc->LevelComplete();
            else if (!bossDefeated)
                gc->GameOver();
            break;
        }
        default:
            break;
        }
    }
    ReportEnergy();
}

void PlayerScript::ReplenishEnergy(float amount) {
    // The upgraded rate is a flat bonus on top of the amount: with a maximum of 100, energy 90,
    // amount 5 and rate 10 make 105, which is cut to 100.
    Energy = std::clamp(Energy + amount + EnergyReplenishRate, 0.f, ENERGY_MAXIMUM);
    if (Controller()->RUMBLE_ENABLED)
        Services::Haptics().Failure();
    ReportEnergy();
}

void PlayerScript::Kill(int score) {
    Controller()->UpdateScore(score);
    if (CustomCarrotMovement* carrot = CarrotMove.Get())
        carrot->IncreaseSpeed();
}

void PlayerScript::MovementAnimation(MovementDirection direction) {
    TiltType type;
    switch (direction) {
    case MovementDirection::STOP:
        type = TiltType::DEFAULT;
        break;
    // The names cross over: a destination moving towards larger x is reported as LEFT and rolls
    // the drone to TILE_RIGHT, which is -15 degrees. The two enums have to be changed together.
    case MovementDirection::RIGHT:
        type = TiltType::TILT_LEFT;
        break;
    case MovementDirection::LEFT:
        type = TiltType::TILE_RIGHT;
        break;
    default:
        return;
    }
    // Not forced, so steering doesn't cut off a tilt that holds the slot. A dropped request is no
    // loss, as MovementScript reports a direction again the next frame.
    if (DroneTilt* tilt = DroneTile.Get())
        tilt->Tilt(type, false);
}

void PlayerScript::UpdateHUDEnergyColor() {
    if (EnergyConsumptionColorRange.empty())
        return;
    // Colours beyond the life cap aren't used: with a cap of 3 and five colours the index runs
    // from 0 to 2. One life and zero lives both give the first colour. The max keeps the upper
    // bound from falling below the lower one when the cap is 0.
    int last = std::min(LIFE_LEVEL_CAP, static_cast<int>(EnergyConsumptionColorRange.size())) - 1;
    int index = std::clamp(Lives - 1, 0, std::max(last, 0));
    EnergyConsumptionColor = EnergyConsumptionColorRange[static_cast<size_t>(index)];
    Controller()->UpdateEnergyConsumptionColor(EnergyConsumptionColor);
}

void PlayerScript::UpdateScore(int score) {
    Controller()->UpdateScore(score);
}

void PlayerScript::GameOver() {
    Controller()->GameOver();
}

void PlayerScript::ExecuteAfterCrossingTheFinishLine() {
    // Disabling the component ends steering without touching its CanMove flag.
    if (MovementScript* m = GetComponent<MovementScript>())
        m->SetEnabled(false);
    if (IEnergyCake* cake = CakeMeshTransformation.Get())
        cake->FinalReset();
}

void PlayerScript::VisitFields(FieldVisitor& v) {
    Field(v, "LC", LC);
    Field(v, "EnemyBossScript", EnemyBossScript);
    Field(v, "CarrotMove", CarrotMove);
    Field(v, "CakeMeshTransformation", CakeMeshTransformation);
    Field(v, "DroneRopeControl", DroneRopeControl);
    Field(v, "LIFE_LEVEL_CAP", LIFE_LEVEL_CAP);
    Field(v, "Lives", Lives);
    Field(v, "KillingPoints", KillingPoints);
    Field(v, "Energy", Energy);
    Field(v, "ENERGY_MAXIMUM", ENERGY_MAXIMUM);
    Field(v, "EnergyDepleteRate", EnergyDepleteRate);
    Field(v, "EnergyReplenishRate", EnergyReplenishRate);
    Field(v, "ScoreForLifeSurplus", ScoreForLifeSurplus);
    Field(v, "DroneTile", DroneTile);
    Field(v, "DroneScript", DroneScript);
    Field(v, "EnergyConsumptionColorRange", EnergyConsumptionColorRange);
    Field(v, "EnergyConsumptionColor", EnergyConsumptionColor);
    Field(v, "ForwardImpulseForce", ForwardImpulseForce);
}

} // namespace sawfly
