#include "game/endgame/BossFixture.h"

#include <cmath>
#include <set>
#include <vector>

using namespace sawfly;

namespace {

struct BossFightTest : sawfly::testing::BossFixture {};

TEST_F(BossFightTest, StartUpTakesThePunchIntervalsAndWearsOneMatchingHatSet) {
    Build(EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE, 0.1f, 1.5f, 2.5f);
    EXPECT_FLOAT_EQ(boss->HitTimeRepeatMIN, 1.5f);
    EXPECT_FLOAT_EQ(boss->HitTimeRepeatMAX, 2.5f);
    ASSERT_TRUE(parts->activeHat);
    const size_t i = parts->activeHat == parts->Hats[0] ? 0 : 1;
    EXPECT_EQ(parts->activeLeftShoulder, parts->LeftShoulders[i]);
    EXPECT_EQ(parts->activeRightShoulder, parts->RightShoulders[i]);
    EXPECT_TRUE(parts->activeHat->activeSelf());
    EXPECT_TRUE(parts->activeLeftShoulder->activeSelf());
    EXPECT_FALSE(parts->Hats[1 - i]->activeSelf()) << "the other set keeps the scene's visibility";
}

TEST_F(BossFightTest, PunchesEveryThreeSecondsAndEachCrackLandsThreeQuartersOfASecondLater) {
    Build();
    boss->StartBossFightingScene();
    Seconds(3.7f);
    EXPECT_EQ(ps->Lives, 6);
    EXPECT_FALSE(crack->enabled());
    Seconds(0.1f);
    EXPECT_EQ(ps->Lives, 5);
    EXPECT_TRUE(crack->enabled());
    EXPECT_TRUE(crack->sprite() == boss->CrackSprites[0].Get() ||
                crack->sprite() == boss->CrackSprites[1].Get());
    Seconds(1.1f); // the crack has faded out and is ready again
    EXPECT_FALSE(crack->enabled());
    EXPECT_NEAR(crack->color.a, 1, 1e-4f);
    Seconds(2);
    EXPECT_EQ(ps->Lives, 4);
    Seconds(3);
    EXPECT_EQ(ps->Lives, 3);
}

TEST_F(BossFightTest, AFallCancelsThePendingCrackAndASecondFallChangesNothing) {
    Build();
    boss->StartBossFightingScene();
    Seconds(3.2f); // punched; the crack is due at 3.75
    boss->Fall();
    EXPECT_TRUE(boss->BossDefeated);
    EXPECT_TRUE(boss->BossYieldingInitiated);
    Seconds(1);
    EXPECT_EQ(ps->Lives, 6) << "no crack after the fall";
    EXPECT_FALSE(crack->enabled());
    boss->Fall();
    Seconds(1.25f); // past 2.2 s after the first fall
    EXPECT_FALSE(boss->animatedModel->enabled());
    EXPECT_TRUE(boss->fallModel->enabled());
    EXPECT_TRUE(boss->slicerCollider->enabled());
    EXPECT_EQ(bossObject->layer, EnemyBoss::kSlicerLayer);
    Seconds(3.9f);
    EXPECT_EQ(State(), GameState::PLAYING);
    Seconds(0.2f);
    EXPECT_EQ(State(), GameState::GAMEOVER);
    ASSERT_FALSE(analytics->events.empty());
    int completes = 0;
    for (const auto& e : analytics->events)
        completes += e.status == ProgressionStatus::Complete;
    EXPECT_EQ(completes, 1) << "one completion, not two";
    Seconds(10);
    EXPECT_EQ(ps->Lives, 6) << "no punches after the fall";
}

// A pause holds the punches; they go on when play resumes (one pause does not end them).
TEST_F(BossFightTest, APauseHoldsThePunchesAndTheyGoOnWhenPlayResumes) {
    Build();
    boss->StartBossFightingScene();
    Seconds(1);
    gc->PauseTheGame(true);
    Seconds(10);
    EXPECT_EQ(ps->Lives, 6);
    gc->PauseTheGame(false);
    Seconds(2.7f); // 3.7 s of play
    EXPECT_EQ(ps->Lives, 6);
    Seconds(0.1f);
    EXPECT_EQ(ps->Lives, 5);
    Seconds(3);
    EXPECT_EQ(ps->Lives, 4) << "punches go on after the pause";

    // Paused between a punch and its crack: the crack waits for play.
    Seconds(2.3f); // the next punch has come; its crack is due in 0.45 s
    gc->PauseTheGame(true);
    Seconds(5);
    EXPECT_EQ(ps->Lives, 4);
    gc->PauseTheGame(false);
    Seconds(0.1f);
    EXPECT_EQ(ps->Lives, 3);
}

TEST_F(BossFightTest, TheFightEndsWithTheLevel) {
    Build();
    boss->StartBossFightingScene();
    Seconds(4);
    EXPECT_EQ(ps->Lives, 5);
    gc->GameOver();
    Seconds(3.5f); // a punch already waiting still lands, as the fight had it begun
    const int after = ps->Lives;
    Seconds(10);
    EXPECT_EQ(ps->Lives, after) << "no new punch once the level has ended";
}

TEST_F(BossFightTest, ArmourComesOffOnePartPerLossLowestThresholdFirst) {
    Build();
    std::vector<std::string> order;
    std::vector<Ref<GameObject>> worn{parts->activeLeftShoulder, parts->activeRightShoulder, parts->activeHat,
                                      parts->Armor};
    const char* names[] = {"LeftShoulder", "RightShoulder", "Hat", "Armor"};
    std::set<int> off;
    for (int slash = 1; slash <= 10; ++slash) {
        parts->DecreaeBossLife(0.1f);
        for (int p = 0; p < 4; ++p)
            if (!worn[static_cast<size_t>(p)]->activeSelf() && off.insert(p).second)
                order.push_back(std::string(names[p]) + "@" + std::to_string(slash));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"LeftShoulder@2", "RightShoulder@4", "Hat@6", "Armor@8"}));
    EXPECT_NEAR(parts->BossLife, 0, 1e-5f);

    // One large loss knocks off only the body armour; the rest follow one per later loss.
    parts->BossLife = 1;
    parts->DestroyedBodyParts = {false, false, false, false};
    for (auto& w : worn)
        w->SetActive(true);
    EXPECT_NEAR(parts->DecreaeBossLife(0.9f), 0.1f, 1e-6f);
    EXPECT_EQ(parts->DestroyedBodyParts, (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(worn[2]->activeSelf());
    parts->DecreaeBossLife(0);
    EXPECT_EQ(parts->DestroyedBodyParts, (std::vector<bool>{true, true, false, false}));
    parts->DecreaeBossLife(0);
    parts->DecreaeBossLife(0);
    EXPECT_EQ(parts->DestroyedBodyParts, (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(worn[0]->activeSelf());
}

} // namespace
