/*
 * Drives enemies through their life in a simulated world: start-up values, the tweened walk along
 * a path, pause and resume, leaving the camera's view, the crystal's flight, finish lines and the
 * model switch. Tests set fields on a new enemy first and then call Frame, since start-up reads
 * those fields. Walks begin only after the game controller starts the game, and trigger contacts
 * are produced by moving objects and running one physics step per position. Frames last a sixtieth
 * of a second, so frame counts stand for times.
 */
#include "game/actors/ActorsFixture.h"
#include "game/actors/EnemyPartVisibility.h"
#include "game/actors/EnemySwitch.h"
#include "game/actors/FinishLineForNPC.h"
#include "game/endgame/FollowTheObject.h"
#include "game/endgame/TubeContainerScript.h"
#include "platform/mesh/MeshBuilders.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

#include <memory>

using namespace sawfly;
using sawfly::testing::Crosser;

namespace {

struct Enemies : sawfly::testing::ActorsFixture {
    void SpeedRange(float lo, float hi) {
        // Two entries, low bound first, which the start-up of an enemy with a random walking time
        // turns into its own range.
        level->ThisLevelInfo.EnemyMoveSpeedRange =
            std::make_shared<std::vector<float>>(std::vector<float>{lo, hi});
    }
    // An enemy that walks `path` in `seconds`, started up.
    EnemyMovement* Walker(Vec3 at, const std::vector<Vec3>& path, float seconds) {
        EnemyScript* e = Enemy(at, path);
        auto* m = e->GetComponent<EnemyMovement>();
        // Set before the Frame below, so the duration is in place when the movement starts up.
        m->AnimationTime = seconds;
        Frame();
        return m;
    }
    // A trigger line across the track at z.
    FinishLineForNPC* Line(float z, bool detectPlayer, const char* name = "FinishLine") {
        world.BeginDeferredHooks();
        GameObject* go = world.CreateGameObject(name);
        go->transform().SetPosition(Vec3(0, 0, z));
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = true;
        // Wide and tall enough to span the track but thin along it: a line at z 10 covers 9.75 to
        // 10.25.
        box->size = Vec3(20, 4, 0.5f);
        auto* line = go->AddComponent<FinishLineForNPC>();
        line->ShouldDetectPlayer = detectPlayer;
        world.EndDeferredHooks();
        return line;
    }
    // Jumps straight to the spot with x and y at zero, then runs one physics step so that entering
    // or leaving a trigger is noticed there. Positions in between are never visited, so a test
    // must stop on a line to touch it.
    void Place(GameObject* go, float z) {
        go->transform().SetPosition(Vec3(0, 0, z));
        Step();
    }
};

} // namespace

TEST_F(Enemies, WalkingTimeBoundsShrinkFurtherAlongTheTrackButNeverBelowTheFloors) {
    struct Case {
        float lo, hi, z, min, max;
    };
    // The expected bounds fit a cut of one second per ten units of z, with floors of 20 and 45. At
    // z 100 the range 30-60 becomes 20-50, and at z 150 the range 50-90 becomes 35-75. The range
    // 10-20 lies under both floors, so it gives 20-45 at any z listed here.
    const Case cases[] = {
        {30, 60, 100, 20, 50}, {30, 60, 0, 30, 60},   {10, 20, 0, 20, 45},
        {10, 20, 250, 20, 45}, {50, 90, 150, 35, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "range " << c.lo << "-" << c.hi << " at z " << c.z);
        SpeedRange(c.lo, c.hi);
        auto* m = Enemy(Vec3(0, 0, c.z), {Vec3(0, 0, c.z + 10)})->GetComponent<EnemyMovement>();
        // The flag must be on before Frame, as the range is worked out and the time drawn from it
        // during start-up.
        m->RandomMovementTime = true;
        Frame();
        ASSERT_EQ(m->MovementTimeRangeMinMax.size(), 2u);
        EXPECT_FLOAT_EQ(m->MovementTimeRangeMinMax[0], c.min);
        EXPECT_FLOAT_EQ(m->MovementTimeRangeMinMax[1], c.max);
        EXPECT_GE(m->AnimationTime, c.min);
        EXPECT_LE(m->AnimationTime, c.max);
    }
}

TEST_F(Enemies, AnEnemyWaitsForTheGameThenWalksItsPathPausingAndResumingWithTheGame) {
    // The path points lie at height 3 while the enemy stands at 0, so a walk that copied their
    // height would show.
    EnemyScript* e = Enemy(Vec3(1, 0, 0), {Vec3(1, 3, 10), Vec3(1, 3, 20)});
    auto* animator = e->gameObject().AddComponent<Animator>();
    auto* m = e->GetComponent<EnemyMovement>();
    m->self = animator;
    m->AnimationTime = 2;
    Frame();
    Transform& t = e->transform();
    Frame(30);
    EXPECT_EQ(t.position(), Vec3(1, 0, 0)) << "no walk before the game starts";

    gc->StartTheGame(hud);
    EXPECT_TRUE(animator->IsTriggerSet("Running"));
    // Half a second of a two-second walk, so the enemy must be somewhere strictly between start
    // and end.
    Frame(30);
    const float halfway = t.position().z;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 20);
    EXPECT_EQ(t.position().y, 0) << "the path never changes the height";
    EXPECT_NEAR(t.forward().z, 1, 1e-3) << "faces along the path";

    gc->PauseTheGame(true);
    // Compared for exact equality below: a paused tween must not creep even slightly.
    Frame(30);
    EXPECT_EQ(t.position().z, halfway) << "a pause stops it mid-path";
    gc->PauseTheGame(false);
    Frame(1);
    EXPECT_GT(t.position().z, halfway) << "and a resume goes on from there";
    Frame(90); // 2 s of walking in all, and then some
    EXPECT_EQ(t.position(), Vec3(1, 0, 20)) << "the walk ends at the last point";
}

TEST_F(Enemies, TheEndOfALevelPausesEveryEnemyAndAResumeStartsThemAgain) {
    EnemyMovement* a = Walker(Vec3(0), {Vec3(0, 0, 30)}, 10);
    EnemyMovement* b = Walker(Vec3(3, 0, 0), {Vec3(3, 0, 30)}, 10);
    gc->StartTheGame(hud);
    Frame(10);
    // Winning and losing must both stop the walk. The passes share the same two enemies, which use
    // only half a second of their ten-second walks, so neither can reach its end and make a resume
    // look broken.
    for (bool won : {true, false}) {
        if (won)
            gc->LevelComplete();
        else
            gc->GameOver();
        const float za = a->transform().position().z, zb = b->transform().position().z;
        Frame(10);
        EXPECT_EQ(a->transform().position().z, za);
        EXPECT_EQ(b->transform().position().z, zb);
        gc->PauseTheGame(false);
        Frame(10);
        EXPECT_GT(a->transform().position().z, za);
        EXPECT_GT(b->transform().position().z, zb);
    }
}

TEST_F(Enemies, AnEnemyLeavingTheViewOfEveryCameraSwitchesItselfOff) {
    world.CreateGameObject("Camera")->AddComponent<Camera>(); // at the origin, looking along +Z
    auto mesh = std::make_shared<Mesh>(MakeBox(Vec3(1)));
    for (bool drawnByAPart : {false, true}) {
        SCOPED_TRACE(drawnByAPart ? "drawn by its body" : "drawn by its own object");
        EnemyScript* e = Enemy(Vec3(0, 0, 10));
        GameObject* drawn = &e->gameObject();
        if (drawnByAPart) {
            // The body sits two levels below the enemy, so the enemy's own object has no renderer
            // to lose sight of. The part's component has to pass the news up to the enemy.
            GameObject* model = world.CreateGameObject("Model", &e->transform());
            drawn = world.CreateGameObject("Body", &model->transform());
            drawn->AddComponent<EnemyPartVisibility>();
        }
        drawn->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        drawn->AddComponent<MeshRenderer>();
        Frame();
        // Being seen first matters: only then does the move behind the camera count as leaving the
        // view.
        ASSERT_TRUE(drawn->GetComponent<MeshRenderer>()->isVisible());
        // Moving the root carries the part along, from ten units in front of the camera to ten
        // behind it.
        e->transform().SetPosition(Vec3(0, 0, -10));
        Frame();
        EXPECT_FALSE(e->gameObject().activeSelf());
    }
}

TEST_F(Enemies, AnEnemySwitchedOffByLeavingTheViewNoLongerHearsPauseOrResume) {
    EnemyMovement* m = Walker(Vec3(0), {Vec3(0, 0, 30)}, 10);
    gc->StartTheGame(hud);
    Frame(5);
    // Called directly, so no camera is needed to leave the view.
    m->GetComponent<EnemyScript>()->OnBecameInvisible();
    EXPECT_FALSE(m->gameObject().activeSelf());
    // Switched on again by hand, because an inactive enemy would stand still whether or not it
    // heard the pause. Walking on through the pause shows that it stopped listening for good, not
    // just while inactive.
    m->gameObject().SetActive(true);
    Frame(5);
    const float z = m->transform().position().z;
    gc->PauseTheGame(true);
    Frame(5);
    EXPECT_GT(m->transform().position().z, z) << "the pause did not reach it";
}

TEST_F(Enemies, AnEnemyWithoutAPathStandsStill) {
    EnemyMovement* m = Walker(Vec3(2, 0, 5), {}, 1);
    gc->StartTheGame(hud);
    // A second and a half, longer than the one-second walking time, so any walk would have shown
    // by now.
    Frame(90);
    EXPECT_EQ(m->transform().position(), Vec3(2, 0, 5));
}

TEST_F(Enemies, StartUpTakesTheScoreValuesFromTheTuningAndAHitCostsOneLife) {
    gv->EnemyCuttingScore = 10;
    gv->CrystalScore = 5;
    EnemyScript* e = Enemy();
    // Deliberately wrong values, set before start-up, to show that the tuning overwrites them. The
    // energy of 3 likewise does not come back from GetEnergyAmount.
    e->killingPoints = 99;
    e->crystalScore = 99;
    e->EnergyAmount = 3;
    Frame();
    EXPECT_EQ(e->Lives, gv->PlayerStartLives);
    EXPECT_EQ(e->GetKillingPoints(), 10);
    EXPECT_EQ(e->GetCrystalScore(), 5);
    EXPECT_EQ(e->GetEnergyAmount(), 0);
    e->AttemptAKill();
    e->AttemptAKill();
    EXPECT_EQ(e->Lives, gv->PlayerStartLives - 2);
    EXPECT_TRUE(e->gameObject().activeSelf()) << "nothing removes a hit enemy";
}

TEST_F(Enemies, ACutEnemysCrystalFliesToTheCamerasMarkerAndIsGone) {
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform().SetPosition(Vec3(0, 10, -10));
    world.CreateGameObject("Marker", &cam->transform())->transform().SetLocalPosition(Vec3(2, -1, 3));
    EnemyScript* e = Enemy(Vec3(0, 0, 5));
    GameObject* crystal = world.CreateGameObject("Crystal", &e->transform());
    crystal->transform().SetLocalPosition(Vec3(0, 2, 0));
    e->CrystalContainer = crystal;
    Frame();
    // The handle turns false once the object is destroyed, so it can be tested after the raw
    // pointer has become invalid.
    Ref<GameObject> held(crystal);

    e->PlayCrystalCollectAnimation();
    EXPECT_EQ(crystal->transform().parent(), &cam->transform());
    // The enemy's (0, 0, 5) plus the crystal's local (0, 2, 0): changing parent must keep the
    // world position, or the flight would start with a jump.
    EXPECT_EQ(crystal->transform().position(), Vec3(0, 2, 5)) << "keeps its place in the world";
    // 59 frames fall just short of the one-second flight, and two more pass it.
    Frame(59);
    ASSERT_TRUE(held);
    Frame(2);
    EXPECT_FALSE(held) << "destroyed when the flight ends, after a second";

    // An enemy without a crystal must take the same call quietly: no tween on itself, and the
    // camera still has the marker as its one child.
    EnemyScript* plain = Enemy(Vec3(0, 0, 8));
    Frame();
    plain->PlayCrystalCollectAnimation();
    EXPECT_FALSE(Tweens::IsTweening(plain->transform()));
    EXPECT_EQ(cam->transform().childCount(), 1);
}

TEST_F(Enemies, AtTheEnemiesLineAnEnemyLeapsForwardThenFallsAndLaterCrossingsDoNothing) {
    FinishLineForNPC* line = Line(10, false);
    EnemyMovement* m = Walker(Vec3(0, 0, 0), {Vec3(0, 0, 40)}, 8);
    GameObject* other = world.CreateGameObject("NotAnEnemy");
    other->AddComponent<BoxCollider>()->size = Vec3(1);
    auto* crosser = other->AddComponent<Crosser>();
    // First clear of the line, then on it, so the step sees a new contact.
    Place(other, 30);
    Place(other, 10);
    EXPECT_EQ(crosser->crossings, 0) << "the enemies' line ignores what is not an enemy";

    gc->StartTheGame(hud);
    // Walk to the line; the contact comes in the physics step, before the frame's tweens.
    Vec3 at(0);
    // The position is taken before each frame, so on exit it is the last one ahead of the frame
    // that stopped the walk, and the leap is measured from there. With a one-unit box, contact
    // begins near z 10 - 0.25 - 0.5 = 9.25. The time limit ends the loop if the walk never stops.
    while (m->EnemyMoveAnimationTween.IsActive() && world.time().time < 10) {
        at = m->transform().position();
        Frame();
    }
    ASSERT_GT(at.z, 8) << "the walk stops at the line";
    ASSERT_LT(at.z, 10);
    // 46 frames are about 0.77 s, just past the end of the leap, so the fall has barely begun when
    // the position is checked.
    world.StepFrames(46); // the 0.75 s leap
    ASSERT_NE(m->GetComponent<Rigidbody>(), nullptr) << "falls once the leap ends";
    EXPECT_NEAR(m->transform().position().z, at.z + m->HorizontalDistance, 0.3f);

    // The body now falls; a later crossing changes nothing.
    m->GetComponent<Rigidbody>()->useGravity = false;
    // With gravity off and the speed at zero the body stays put, so any movement after the next
    // call could only come from a second leap.
    m->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
    const Vec3 rest = m->transform().position();
    m->GetComponent<EnemyScript>()->ExecuteAfterCrossingTheFinishLine();
    Frame(10);
    EXPECT_FALSE(Tweens::IsTweening(m->transform()));
    EXPECT_NEAR(m->transform().position().z, rest.z, 1e-3);
    (void)line;
}

TEST_F(Enemies, ThePlayersLineTellsTheRigOfEachPassageAndStartsTheTubeOnce) {
    // The boss ending is chosen because starting it leaves a known bonus in the score multiplier,
    // which makes a second start of the tube visible.
    level->ThisLevelInfo.TypeOfEnding = EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE;
    auto* tube = world.CreateGameObject("Tubes")->AddComponent<TubeContainerScript>();
    tube->LC = level;
    FinishLineForNPC* line = Line(10, true);
    line->EndGameTube = tube;
    // Set up like the working line, tube included, apart from its name and place, so the name
    // accounts for its silence.
    FinishLineForNPC* inert = Line(50, true, "EnemyLine");
    inert->EndGameTube = tube;

    world.BeginDeferredHooks();
    GameObject* rig = world.CreateGameObject("Rig");
    rig->AddComponent<BoxCollider>()->size = Vec3(1);
    auto* crosser = rig->AddComponent<Crosser>();
    // Disabled so that the rig moves only when Place moves it.
    rig->AddComponent<FollowTheObject>()->SetEnabled(false);
    world.EndDeferredHooks();
    EnemyScript* enemy = Enemy(Vec3(0, 0, 30));
    Frame();
    gc->StartTheGame(hud);

    // Before, on and beyond the line: the count rises on the step that leaves the trigger, not on
    // the one that enters it.
    Place(rig, 0);
    Place(rig, 10);
    EXPECT_EQ(crosser->crossings, 0) << "entering is not crossing";
    Place(rig, 20);
    EXPECT_EQ(crosser->crossings, 1);
    EXPECT_FLOAT_EQ(gc->SCORE_MULTIPLIER, TubeContainerScript::kBossMultiplierBonus);
    // The way back also counts on leaving, so the direction of travel makes no difference.
    Place(rig, 10);
    Place(rig, 0);
    EXPECT_EQ(crosser->crossings, 2) << "told of every passage";
    EXPECT_FLOAT_EQ(gc->SCORE_MULTIPLIER, TubeContainerScript::kBossMultiplierBonus)
        << "the tube starts once";
    EXPECT_TRUE(line->TubeAlreadyInitiated);

    Place(rig, 50);
    Place(rig, 60);
    EXPECT_EQ(crosser->crossings, 2) << "a player's line named EnemyLine reacts to nothing";

    Place(&enemy->gameObject(), 10);
    Place(&enemy->gameObject(), 20);
    EXPECT_FALSE(Tweens::IsTweening(enemy->transform())) << "the player's line ignores enemies";
    EXPECT_EQ(enemy->GetComponent<Rigidbody>(), nullptr);
}

TEST_F(Enemies, ASwitchSwapsThePlaceholderForTheWorkingModelWhileATaggedObjectIsInside) {
    world.BeginDeferredHooks();
    GameObject* zone = world.CreateGameObject("Switch");
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Reaches two units from the centre, so objects parked at z 30 are well outside.
    box->size = Vec3(4);
    auto* sw = zone->AddComponent<EnemySwitch>();
    GameObject* placeholder = world.CreateGameObject("Placeholder");
    GameObject* model = world.CreateGameObject("Model");
    auto* renderer = model->AddComponent<MeshRenderer>();
    auto* capsule = model->AddComponent<CapsuleCollider>();
    // Starts in the outside state: placeholder shown, working renderer and collider off. The
    // switch then has to change all three.
    renderer->SetEnabled(false);
    capsule->SetEnabled(false);
    sw->meshRendToDisable = placeholder;
    sw->meshRendToWork = renderer;
    sw->meshColToWork = capsule;
    sw->Tag = "Player";
    world.EndDeferredHooks();
    GameObject* stranger = world.CreateGameObject("Stranger");
    stranger->AddComponent<BoxCollider>()->size = Vec3(1);
    GameObject* player = world.CreateGameObject("Player");
    player->tag = "Player";
    player->AddComponent<BoxCollider>()->size = Vec3(1);
    // Both begin outside, so the later moves to the centre are real entries.
    Place(stranger, 30);
    Place(player, 30);

    Place(stranger, 0);
    EXPECT_TRUE(placeholder->activeSelf()) << "an untagged object changes nothing";
    Place(player, 0);
    EXPECT_FALSE(placeholder->activeSelf());
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(capsule->enabled());
    // The stranger is still inside at this point, so the player's leaving alone brings the
    // placeholder back.
    Place(player, 30);
    EXPECT_TRUE(placeholder->activeSelf());
    EXPECT_FALSE(renderer->enabled());
    EXPECT_FALSE(capsule->enabled());
}
