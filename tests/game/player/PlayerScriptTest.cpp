/*
 * Checks the player's lives, energy, score and stars, and how they reach the propellers, the HUD,
 * the cake and the end of the game. Tests set fields on the wired player, call one of its methods
 * and read the results at once, mostly without running frames. The game phase decides much of the
 * outcome: the same hit or empty meter acts differently before and after the finish line. Upgrade
 * levels come from the shared data and take effect when Start() runs again.
 */
#include "PlayerFixture.h"
#include "game/progress/DataManager.h"
#include "game/progress/Upgrades.h"

#include "platform/services/Services.h"

using namespace sawfly;
using sawfly::testing::PlayerFixture;

namespace {

// Adds a count of game state events and access to the recorded haptic pulses. Starting play raises
// no event, so after Play() a count of 1 means one game over.
struct PlayerState : PlayerFixture {
    int gameStateChanges = 0;
    PlayerState() {
        GameController::GAME_STATE_CHANGE().Add(this, [this](GameState) { ++gameStateChanges; });
    }
    // The handler captures this, so it has to be removed before the fixture is gone; a later event
    // would otherwise call into a destroyed object.
    ~PlayerState() override { GameController::GAME_STATE_CHANGE().Remove(this); }
    // Turns on both the game's rumble setting and the haptics service. Tests that count pulses
    // call it first.
    void Rumble() {
        gc->RUMBLE_ENABLED = true;
        Services::Haptics().SetEnabled(true);
    }
    int Pulses(HapticPulse kind) const {
        return static_cast<int>(std::count(haptics->pulses.begin(), haptics->pulses.end(), kind));
    }
};

} // namespace

TEST_F(PlayerState, StartsFullFromTheTuning) {
    EXPECT_EQ(ps->Lives, 6);
    EXPECT_EQ(ps->LIFE_LEVEL_CAP, 6);
    EXPECT_FLOAT_EQ(ps->Energy, 1);
    EXPECT_FLOAT_EQ(ps->ENERGY_MAXIMUM, 1);
    EXPECT_FLOAT_EQ(ps->EnergyDepleteRate, 0.0005f);
    EXPECT_FLOAT_EQ(ps->EnergyReplenishRate, 0.05f);
    EXPECT_FLOAT_EQ(ps->ForwardImpulseForce, 0.1f);
    EXPECT_EQ(Shown(), "111111");
}

TEST_F(PlayerState, EachHitTakesTheTopPropellerAndTheLastEndsTheGame) {
    Rumble();
    Play();
    struct Step {
        int lives, stars;
        const char* shown;
    };
    // The stars follow half the lives, rounded up: 5 lives give 3, 4 give 2, 1 gives 1 and 0 gives
    // 0.
    const Step steps[] = {{5, 3, "111110"}, {4, 2, "111100"}, {3, 2, "111000"},
                          {2, 1, "110000"}, {1, 1, "100000"}, {0, 0, "000000"}};
    for (const Step& s : steps) {
        ps->AttemptAKill();
        EXPECT_EQ(ps->Lives, s.lives);
        EXPECT_EQ(gc->STAR_COUNT, s.stars) << s.lives << " lives";
        EXPECT_EQ(Shown(), s.shown);
        // The count after the hit is also the index of the lost propeller: going from 6 to 5 lives
        // loses propeller 5.
        EXPECT_TRUE(SmokePlaying(s.lives)) << "the lost propeller smokes";
        if (s.lives > 0) {
            EXPECT_EQ(State(), GameState::PLAYING);
            EXPECT_TRUE(tilt->SlotTaken()) << "a hit shakes the drone";
        }
    }
    EXPECT_EQ(State(), GameState::GAMEOVER);
    // Play() adds nothing to the count, so this is the game over alone, raised once although six
    // hits landed.
    EXPECT_EQ(gameStateChanges, 1);
    EXPECT_EQ(Pulses(HapticPulse::Medium), 6);

    // A further hit goes below zero and ends nothing again.
    ps->AttemptAKill();
    EXPECT_EQ(ps->Lives, -1);
    EXPECT_EQ(gameStateChanges, 1);
}

TEST_F(PlayerState, TheBodyForwardsHitsAndHealsToThePlayersHealth) {
    body->AttemptAKill();
    body->AttemptAKill();
    EXPECT_EQ(ps->Lives, 4);
    EXPECT_EQ(Shown(), "111100");
    // Two hits took propellers 5 and 4. Healing from 4 to 5 lives brings back propeller 4 and
    // stops its smoke, while 5 stays lost and smoking.
    body->Recover();
    EXPECT_EQ(ps->Lives, 5);
    EXPECT_EQ(Shown(), "111110") << "the highest missing propeller comes back";
    EXPECT_FALSE(SmokePlaying(4));
    EXPECT_TRUE(SmokePlaying(5));
}

TEST_F(PlayerState, ALifeAboveTheCapScoresInstead) {
    Rumble();
    gv->ExceedingLifeScore = 25;
    ps->ScoreForLifeSurplus = 25;
    Play();
    // Already at the cap of 6, so the life turns into 25 points and a heavy pulse, and lives,
    // propellers and stars stay as they are.
    ps->Recover();
    EXPECT_EQ(ps->Lives, 6);
    EXPECT_EQ(gc->GAME_SCORE, 25);
    EXPECT_EQ(Pulses(HapticPulse::Heavy), 1);
    EXPECT_EQ(Shown(), "111111");
    EXPECT_EQ(gc->STAR_COUNT, 3);
}

TEST_F(PlayerState, AHitAfterTheFinishLineLeavesTheStars) {
    Play();
    gc->_GamePhase = GamePhase::END_GAME;
    ps->AttemptAKill();
    EXPECT_EQ(ps->Lives, 5);
    EXPECT_EQ(Shown(), "111110");
    // A value that 4 lives would not give: a recount after the next hit would write 2, so a
    // remaining 1 shows that the stars were left alone.
    gc->STAR_COUNT = 1;
    ps->AttemptAKill();
    EXPECT_EQ(gc->STAR_COUNT, 1);
}

TEST_F(PlayerState, ALevelStartsWithTheStarsOfAFullSetOfLives) {
    gc->STAR_COUNT = 1; // what the previous level ended with
    Play();
    EXPECT_EQ(gc->STAR_COUNT, 3);
    ps->Lives = 2; // a new level's player starts full again
    gc->STAR_COUNT = 1;
    Play();
    EXPECT_EQ(gc->STAR_COUNT, 1);
}

TEST_F(PlayerState, EachDrainStepTakesTheRateAndReportsTheEnergy) {
    Play();
    ps->DepleteEnergy();
    ps->DepleteEnergy();
    // Two steps from a full meter leave 0.999. The cake takes this as a percentage, 99.9, and the
    // bar as a fill from 0 to 1.
    EXPECT_FLOAT_EQ(ps->Energy, 1 - 2 * 0.0005f);
    EXPECT_FLOAT_EQ(cake->percentage, ps->Energy * 100);
    EXPECT_FLOAT_EQ(hud->consumptionProgressBarFillImage->fillAmount(), ps->Energy);
    EXPECT_EQ(State(), GameState::PLAYING);
}

// Runs one drain step for each row, with the energy set just above, at or below what the step
// takes. Outside the two phases that can end the level the meter only stops at 0.
TEST_F(PlayerState, AnEmptyMeterEndsTheLevelByPhaseEndingAndBoss) {
    struct Case {
        GamePhase phase;
        EndingType ending;
        bool bossDefeated;
        float energy; // before the step
        GameState after;
        int events;
        const char* why;
    };
    // A step takes 0.0005: starting from 0.0005 leaves exactly 0, from 0.001 leaves 0.0005, and
    // from 0.0001 would go to -0.0004 but is held at 0.
    const Case cases[] = {
        {GamePhase::MAIN_GAME, EndingType::NOT_INTERACTIVE, false, 0.0005f, GameState::GAMEOVER, 1,
         "exactly 0 counts as empty"},
        {GamePhase::MAIN_GAME, EndingType::NOT_INTERACTIVE, false, 0.001f, GameState::PLAYING, 0,
         "not yet empty"},
        {GamePhase::END_GAME, EndingType::INTERACTIVE_CLOSE_UP, false, 0.0001f, GameState::GAMEOVER, 1,
         "the close-up ending is won"},
        {GamePhase::END_GAME, EndingType::NOT_INTERACTIVE, false, 0.0001f, GameState::GAMEOVER, 1,
         "no further course: lost"},
        {GamePhase::END_GAME, EndingType::INTERACTIVE_DISTAND_CAMERA, false, 0.0001f, GameState::GAMEOVER, 1,
         "the distant camera: lost"},
        {GamePhase::END_GAME, EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE, false, 0.0001f,
         GameState::GAMEOVER, 1, "the boss stands"},
        {GamePhase::END_GAME, EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE, true, 0, GameState::PLAYING, 0,
         "a fallen boss: nothing"},
        {GamePhase::META_GAME, EndingType::NOT_INTERACTIVE, false, 0.0001f, GameState::PLAYING, 0,
         "floors only"},
        {GamePhase::ADVERTISEMENT, EndingType::NOT_INTERACTIVE, false, 0.0001f, GameState::PLAYING, 0,
         "floors only"},
    };
    for (const Case& c : cases) {
        // Puts the game back into play, since an earlier row may have ended it.
        Play();
        // Cleared for each row, so that c.events counts only what this drain step raises.
        gameStateChanges = 0;
        gc->_GamePhase = c.phase;
        level->ThisLevelInfo.TypeOfEnding = c.ending;
        boss->BossDefeated = c.bossDefeated;
        ps->Energy = c.energy;
        ps->DepleteEnergy();
        EXPECT_EQ(State(), c.after) << c.why;
        EXPECT_EQ(gameStateChanges, c.events) << c.why;
        EXPECT_GE(ps->Energy, 0) << c.why;
        if (c.after == GameState::GAMEOVER) {
            EXPECT_EQ(ps->Energy, 0) << c.why;
        }
        if (c.events == 1) {
            // The close-up ending without a boss, after the finish line, is the only win in the
            // table; the other game overs must be reported as losses.
            const bool won = c.ending == EndingType::INTERACTIVE_CLOSE_UP && c.phase == GamePhase::END_GAME;
            // Calling back() on an empty vector is undefined, so the test stops here if nothing
            // was recorded. Events pile up over the rows, and the last one belongs to this row.
            ASSERT_FALSE(analytics->events.empty());
            EXPECT_NE(analytics->events.back().name.find(won ? ":Win:" : ":Lose:"), std::string::npos)
                << c.why;
        }
    }
}

TEST_F(PlayerState, AFallenBossStopsTheDrainAfterTheFinishLineOnly) {
    Play();
    boss->BossDefeated = true;
    ps->DepleteEnergy();
    EXPECT_FLOAT_EQ(ps->Energy, 1 - 0.0005f) << "before the finish line the drain goes on";
    // The boss flag was already set during the first step; only the change of phase makes the
    // second step take nothing.
    gc->_GamePhase = GamePhase::END_GAME;
    ps->DepleteEnergy();
    EXPECT_FLOAT_EQ(ps->Energy, 1 - 0.0005f);
}

TEST_F(PlayerState, ReplenishingAddsTheBonusAndStaysInRange) {
    Rumble();
    Play();
    struct Case {
        float before, amount, after;
    };
    // The fixed bonus of 0.05 is added to the amount before clamping to 0..1: 0.5 + 0.1 + 0.05 =
    // 0.65, 0.98 + 0.1 + 0.05 = 1.13 becomes 1, and 0.1 - 5 + 0.05 becomes 0.
    const Case cases[] = {
        {0.5f, 0.1f, 0.65f}, {0.5f, 0, 0.55f}, {0.98f, 0.1f, 1}, {0.5f, -0.3f, 0.25f}, {0.1f, -5, 0},
    };
    for (const Case& c : cases) {
        ps->Energy = c.before;
        ps->ReplenishEnergy(c.amount);
        EXPECT_FLOAT_EQ(ps->Energy, c.after) << c.before << " + " << c.amount;
        EXPECT_FLOAT_EQ(hud->consumptionProgressBarFillImage->fillAmount(), c.after);
    }
    // One pulse per call, even for the amounts that are zero or negative.
    EXPECT_EQ(Pulses(HapticPulse::Failure), 5);
}

TEST_F(PlayerState, AKillScoresAndSpeedsTheLeadTargetOnce) {
    Play();
    // The fixture gives this lead target no waypoints to derive a speed from, so the test sets its
    // speeds by hand.
    carrot->OriginalSpeed = carrot->Speed = 2;
    carrot->MaximumSpeed = 122;
    ps->Kill(10);
    EXPECT_EQ(gc->GAME_SCORE, 10);
    EXPECT_FLOAT_EQ(carrot->Speed, 122);
}

TEST_F(PlayerState, TheEnergyBarTakesTheColourOfTheLivesLeft) {
    Play();
    for (int i = 0; i < 6; ++i)
        ps->EnergyConsumptionColorRange.push_back(Color32(static_cast<uint8_t>(i * 10), 0, 0));
    // The entry is lives - 1, clamped to the list: 6 lives take entry 5, 0 lives stay at entry 0,
    // and 9 lives stop at the last entry, 5.
    const std::pair<int, int> cases[] = {{6, 5}, {3, 2}, {1, 0}, {0, 0}, {9, 5}};
    for (auto [lives, entry] : cases) {
        ps->Lives = lives;
        ps->UpdateHUDEnergyColor();
        EXPECT_EQ(ps->EnergyConsumptionColor, ps->EnergyConsumptionColorRange[static_cast<size_t>(entry)])
            << lives;
    }
}

TEST_F(PlayerState, CrossingTheLineStopsSteeringAndRestoresTheCake) {
    auto* steer = drone->AddComponent<MovementScript>();
    cake->percentage = 40;
    ps->ExecuteAfterCrossingTheFinishLine();
    // The component is switched off, not removed, so the pointer stays valid.
    EXPECT_FALSE(steer->enabled());
    EXPECT_FLOAT_EQ(cake->percentage, 100);
}

// A battery level lengthens a full meter's life by the stated share, before the finish line
// and after it; a strength level raises what every cut refills.
TEST_F(PlayerState, UpgradesLengthenTheMetersLifeAndRaiseWhatACutGives) {
    auto* dm = DataManager::Instance();
    auto physicsStepsOfAFullMeter = [&](int battery) {
        dm->data.BattaryLevel = battery;
        // Applies the new level and refills the meter, which the previous run left at 0.
        ps->Start();
        gc->_GamePhase = GamePhase::META_GAME; // floors at 0, ends nothing
        int steps = 0;
        // The cap on steps ends the loop even if the drain were to stop, so a failure cannot hang
        // the test.
        while (ps->Energy > 0 && steps < 100000) {
            ps->DepleteEnergy();
            ++steps;
        }
        return steps;
    };
    // A full meter of 1 at 0.0005 a step lasts 2000 steps. Level 3, at 1.2 times the life, should
    // last about 2400; the tolerances absorb the rounding of repeated subtraction.
    const int first = physicsStepsOfAFullMeter(1);
    EXPECT_NEAR(first, 2000, 1);
    for (int level : {2, 3, 10})
        EXPECT_NEAR(physicsStepsOfAFullMeter(level), first * Upgrades::BatteryLife(level), 2) << level;
    EXPECT_FLOAT_EQ(Upgrades::BatteryLife(3), 1.2f);
    EXPECT_FLOAT_EQ(ps->BatteryLife, Upgrades::BatteryLife(10));

    // Starting at 0.5 leaves room below the cap, so the difference is the whole bonus: 0.05 at
    // strength 1, and 0.05 * 1.6 = 0.08 at strength 5.
    auto refill = [&](int strength) {
        dm->data.StrengthLevel = strength;
        ps->Start();
        ps->Energy = 0.5f;
        ps->ReplenishEnergy(0); // a figure's cut: the bonus alone
        return ps->Energy - 0.5f;
    };
    EXPECT_FLOAT_EQ(refill(1), gv->EnergyReplenishRate);
    EXPECT_FLOAT_EQ(refill(5), gv->EnergyReplenishRate * 1.6f);
    EXPECT_FLOAT_EQ(refill(99), gv->EnergyReplenishRate * Upgrades::StrengthRefill(10))
        << "past the top: the top";
}
