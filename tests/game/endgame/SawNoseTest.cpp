/*
 * Tests how slashes act on the saw nose and the boss: life lost, faces shown, the fall of the
 * boss, and the nose's own movement. Slashes count only once EndGameMechanics is on and the game
 * is playing, so the tests set that flag themselves instead of crossing a finish line. Damage and
 * face changes are read straight after a slash, while movement is read after frames have run. The
 * last test builds its own rig with waypoints to follow the nose's loop through start, pause and
 * resume.
 */
#include "game/endgame/BossFixture.h"
#include "platform/tween/Tweens.h"

#include <string>
#include <vector>

using namespace sawfly;

namespace {

// Compares by distance, strictly below eps, since animated positions may end a rounding error away
// from their target.
bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
    return glm::length(a - b) < eps;
}

struct SawNoseTest : sawfly::testing::BossFixture {};

TEST_F(SawNoseTest, TenSlashesAtATenthChangeTheFacesAtTheirLivesAndFellTheBossOnTheTenth) {
    Build();
    nose->EndGameMechanics = true;
    EXPECT_FLOAT_EQ(nose->BossHealthDepleteRate, 0.1f);
    std::vector<std::string> faces;
    int fellOn = 0;
    // Two slashes beyond the tenth show that the boss falls once and that life keeps dropping
    // afterwards.
    for (int slash = 1; slash <= 12; ++slash) {
        const std::string before = FaceShown();
        Slash();
        // Only changes are recorded, with the slash that caused them, so an entry reads like
        // "face_Shock@3".
        if (FaceShown() != before)
            faces.push_back(FaceShown() + "@" + std::to_string(slash));
        // The zero in fellOn means not yet fallen, so later slashes cannot overwrite the first
        // one.
        if (boss->BossYieldingInitiated && !fellOn)
            fellOn = slash;
        Frame();
    }
    ASSERT_EQ(faces.size(), 3u);
    // At a tenth per slash from a full life of 1, about 0.7 is left after slash 3, 0.5 after slash
    // 5 and 0.2 after slash 8.
    EXPECT_EQ(faces[0], "face_Shock@3");
    EXPECT_EQ(faces[1], "face_Panic@5");
    // The last face depends on the nose's DefeatedFace setting, so the expected name is chosen
    // from it.
    const std::string defeated = nose->DefeatedFace == FaceExpression::Cat ? "face_Cat@8" : "face_Defeated@8";
    EXPECT_EQ(faces[2], defeated);
    EXPECT_EQ(fellOn, 10);
    EXPECT_EQ(parts->DestroyedBodyParts, (std::vector<bool>{true, true, true, true}));
    // Twelve slashes take 1.2 from a life of 1, leaving about -0.2.
    EXPECT_LT(parts->BossLife, -0.1f) << "later slashes still lower the life";
}

TEST_F(SawNoseTest, ADeepSlashShowsOnlyTheDeepestFaceAndTheOthersFollowOnePerSlash) {
    Build();
    nose->EndGameMechanics = true;
    parts->BossLife = 0.3f; // the bar stays full enough not to fell the boss
    std::vector<std::string> faces;
    // The first slash takes life from 0.3 to about 0.2, deep enough for all three faces at once.
    // The deepest one shows first, the two skipped ones follow, and the fourth slash has none
    // left. Life ends near -0.1 without felling the boss.
    for (int slash = 0; slash < 4; ++slash) {
        const std::string before = FaceShown();
        Slash();
        faces.push_back(FaceShown() == before ? "-" : FaceShown());
    }
    const std::string defeated = nose->DefeatedFace == FaceExpression::Cat ? "face_Cat" : "face_Defeated";
    EXPECT_EQ(faces, (std::vector<std::string>{defeated, "face_Panic", "face_Shock", "-"}));
    EXPECT_FALSE(boss->BossYieldingInitiated);
}

TEST_F(SawNoseTest, TheFinishingSlashFellsTheBossWithoutAHitOrAFace) {
    Build();
    nose->EndGameMechanics = true;
    // Bar and life both hold less than the 0.1 a slash takes, so the next slash is the finishing
    // one.
    hud->BossHealthBar->SetFillAmount(0.05f);
    parts->BossLife = 0.05f;
    Slash();
    EXPECT_TRUE(boss->BossDefeated);
    EXPECT_EQ(FaceShown(), "") << "no face change";
    EXPECT_FALSE(nose->temp) << "no hit effect: the boss's models were never asked";
}

TEST_F(SawNoseTest, SlashesMoveTheNoseOnlyAfterTheFinishLineAndWhilePlaying) {
    Build(EndingType::INTERACTIVE_CLOSE_UP);
    Slash();
    Frame(30);
    EXPECT_TRUE(Near(nose->transform().localPosition(), Vec3(0, 0, 3))) << "not armed before the finish line";

    nose->EndGameMechanics = true;
    gc->PauseTheGame(true);
    Slash();
    Frame(30);
    EXPECT_TRUE(Near(nose->transform().localPosition(), Vec3(0, 0, 3))) << "ignored while paused";

    gc->PauseTheGame(false);
    Slash(SwipeDirection::Left);
    // The frames let the move end; left and up both lead to y = -1.5 but to opposite sides in x,
    // and z stays at 3.
    Frame(30);
    EXPECT_TRUE(Near(nose->transform().localPosition(), Vec3(-1.5f, -1.5f, 3)));
    Slash(SwipeDirection::Up);
    Frame(30);
    EXPECT_TRUE(Near(nose->transform().localPosition(), Vec3(1.5f, -1.5f, 3)));
    EXPECT_FLOAT_EQ(parts->BossLife, 1) << "no damage outside a boss battle";
}

TEST_F(SawNoseTest, TheLoopWaitsForTheGameStartAndPausesWithTheGame) {
    level = Level(EndingType::INTERACTIVE_CLOSE_UP);
    GameObject* rig = world.CreateGameObject("Rig");
    // The waypoints are created after the nose, so its hooks are held until all three are listed.
    world.BeginDeferredHooks();
    nose = world.CreateGameObject("SawNose", &rig->transform())->AddComponent<SawNoseRotationScript>();
    nose->LC = level;
    nose->EndgameAnimationTime = 4;
    for (Vec3 p : {Vec3(0, 0, 3), Vec3(0, 0, 5), Vec3(0, 0, 7)}) {
        GameObject* w = world.CreateGameObject("Waypoint", &rig->transform());
        w->transform().SetLocalPosition(p);
        nose->EndgameWaypointTrasnforms.emplace_back(&w->transform());
    }
    world.EndDeferredHooks();
    Frame(30);
    EXPECT_TRUE(Near(nose->transform().localPosition(), Vec3(0, 0, 3))) << "waiting for the game start";
    // EndgameWaypoints was not filled here: start-up derives it from the three transforms.
    ASSERT_EQ(nose->EndgameWaypoints.size(), 3u);

    Play();
    Frame(30);
    const float moved = nose->transform().localPosition().z;
    EXPECT_GT(moved, 3.5f);
    gc->PauseTheGame(true);
    Frame(30);
    EXPECT_FLOAT_EQ(nose->transform().localPosition().z, moved) << "frozen while paused";
    gc->PauseTheGame(false);
    Frame(30);
    // The loop picks up where it froze; z must still be above the frozen value after as many
    // frames again.
    EXPECT_GT(nose->transform().localPosition().z, moved);
}

} // namespace
