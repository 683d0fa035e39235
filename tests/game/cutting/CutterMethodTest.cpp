/*
 * Drives the saw's cutter through entry and exit callbacks and checks what a cut credits, shows
 * and throws. The path under test starts with the tip and base markers stored at entry; at exit
 * the tip's new position completes a plane in the target's frame, and the target is credited,
 * hidden and sliced into two thrown halves. Most tests call the callbacks directly through Sweep,
 * while one lets physics raise them. Others feed CuttingPlane and MeetTheMesh plain geometry. The
 * entry markers are one shared set, so the order of entries matters.
 */
#include "../player/PlayerFixture.h"

#include "game/actors/BadCollectables.h"
#include "game/actors/GoodCollectables.h"
#include "game/actors/ScoreMultiplier.h"
#include "game/cutting/CutterMethod.h"
#include "game/cutting/MeshInformation.h"
#include "game/cutting/SawEffects.h"
#include "platform/mesh/MeshBuilders.h"
#include "platform/mesh/Sliceable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"

#include <algorithm>

using namespace sawfly;
using sawfly::testing::PlayerFixture;

namespace {

// A walking figure as the cutter sees it: points for the kill, a crystal, energy.
class Figure : public Component, public IKillable, public IContainCrystal, public IContainEnergy {
    SAWFLY_COMPONENT(Figure)
  public:
    // With these defaults one cut is worth 10 + 5 = 15 points, the score the tests below look for.
    int points = 10, crystal = 5, crystalFlights = 0;
    float energy = 0.2f;
    int GetKillingPoints() const override { return points; }
    void SetKillingPoints(int p) override { points = p; }
    void AttemptAKill() override {}
    void DeathAnimationCallback() override {}
    int GetCrystalScore() const override { return crystal; }
    void SetCrystalScore(int s) override { crystal = s; }
    // Counts calls instead of animating, so a test can tell that the crystal flew exactly once or
    // not at all.
    void PlayCrystalCollectAnimation() override { ++crystalFlights; }
    float GetEnergyAmount() const override { return energy; }
    void SetEnergyAmount(float e) override { energy = e; }
};

// Puts a cutter on the player's drone, with two free markers and a small pool of particle bursts.
struct Cutter : PlayerFixture {
    CutterMethod* cutter = nullptr;
    SawEffects* effects = nullptr;
    GameObject* tip = nullptr;
    GameObject* base = nullptr;
    std::vector<ParticleSystem*> emitters;

    Cutter() {
        // References and settings have to be in place before the components' start-up steps run,
        // so those are held back until the wiring is done.
        world.BeginDeferredHooks();
        // The markers have no parent, so moving the drone does not carry them along; tests place
        // them by hand.
        tip = world.CreateGameObject("Tip");
        base = world.CreateGameObject("Base");
        effects = world.CreateGameObject("Effects")->AddComponent<SawEffects>();
        for (int i = 0; i < 2; ++i) {
            auto* e = world.CreateGameObject("Burst", &effects->transform())->AddComponent<ParticleSystem>();
            // Nothing plays by itself, so a playing emitter later on proves that a cut started it.
            e->playOnAwake = false;
            auto* c = world.CreateGameObject("Sparks", &e->transform())->AddComponent<ParticleSystem>();
            c->playOnAwake = false;
            effects->parentParticle.emplace_back(e);
            effects->childParticle.emplace_back(c);
            emitters.push_back(e);
        }
        cutter = drone->AddComponent<CutterMethod>();
        cutter->_tip = tip;
        cutter->_base = base;
        cutter->ParticleController = effects;
        cutter->_forceAppliedToCut = 7; // start-up puts 1 back
        world.EndDeferredHooks();
        Frame();
        Play();
    }

    // A 1 x 2 x 1 box standing at `at`, with its animated model and static model.
    GameObject* Target(Vec3 at, bool sliceable = true, bool figure = true) {
        GameObject* g = world.CreateGameObject("Target");
        g->transform().SetPosition(at);
        g->AddComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>(MakeBox({1, 2, 1})));
        auto mat = std::make_shared<Material>("Jelly");
        mat->SetColor({0.4f, 0.2f, 0});
        auto* renderer = g->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(mat);
        // The static model starts hidden, as it would be while the animated one is shown; a cut is
        // expected to switch them.
        renderer->SetEnabled(false);
        if (sliceable)
            g->AddComponent<Sliceable>();
        // The collider has the same size as the mesh, so what physics touches is what gets sliced.
        g->AddComponent<BoxCollider>()->size = {1, 2, 1};
        // Without the figure part there are no points, no energy and no model switch, which leaves
        // a plain sliceable object.
        if (figure) {
            g->AddComponent<Figure>();
            auto* info = g->AddComponent<MeshInformation>();
            info->Main = renderer;
            info->AnimatiedSkinned = world.CreateGameObject("Animated", &g->transform());
        }
        return g;
    }

    // The blade passing: entry with the markers where given, exit with the tip moved on.
    void Sweep(GameObject& target, Vec3 tipIn, Vec3 baseIn, Vec3 tipOut) {
        // Order matters: both markers are set before the entry, which stores them, and just the
        // tip moves before the exit, which builds the plane from the stored pair and the tip's new
        // place.
        Collider& c = *target.GetComponent<Collider>();
        tip->transform().SetPosition(tipIn);
        base->transform().SetPosition(baseIn);
        cutter->OnTriggerEnter(c);
        tip->transform().SetPosition(tipOut);
        cutter->OnTriggerExit(c);
    }

    std::vector<Rigidbody*> Pieces() const {
        // Starts from the rigid bodies in the world, since a half gets one when it is thrown and
        // Target itself adds none. Halves from earlier cuts in the same test are included.
        auto bodies = world.FindObjectsOfType<Rigidbody>();
        // The halves are named after the object they came from.
        std::erase_if(bodies,
                      [](Rigidbody* b) { return b->gameObject().name.find("Target") == std::string::npos; });
        return bodies;
    }
};

} // namespace

TEST_F(Cutter, AFigureIsCreditedThenHiddenAndItsHalvesThrown) {
    // The fixture set 7 beforehand, so reading 1 shows that start-up overwrites whatever was
    // assigned.
    EXPECT_FLOAT_EQ(cutter->_forceAppliedToCut, 1);
    GameObject* target = Target({0, 0, 5});
    auto* figure = target->GetComponent<Figure>();
    ps->Energy = 0.5f;
    int cutEvents = 0;
    CutterMethod::OBJECT_CUT().Add(this, [&](GameObject& g) { cutEvents += &g == target; });
    // A blade along x sweeping down through the figure: the plane faces forward.
    Sweep(*target, {0, 1, 5}, {-1, 1, 5}, {0, -1, 5});
    CutterMethod::OBJECT_CUT().Remove(this);

    EXPECT_EQ(cutEvents, 1);
    EXPECT_EQ(gc->GAME_SCORE, 15) << "killing points and the crystal";
    EXPECT_EQ(figure->crystalFlights, 1);
    // The figure's own 0.2 is not the whole gain: the cut adds another 0.05, giving 0.75.
    EXPECT_FLOAT_EQ(ps->Energy, 0.5f + 0.2f + 0.05f);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_FALSE(target->GetComponent<MeshInformation>()->AnimatiedSkinned->activeSelf());
    EXPECT_TRUE(target->GetComponent<MeshRenderer>()->enabled()) << "the static model took over";
    EXPECT_TRUE(emitters[0]->isPlaying());
    // The material's 0.4, 0.2, 0 is scaled by 1 / 0.4 until its largest part is 1, which gives 1,
    // 0.5, 0.
    EXPECT_EQ(emitters[0]->startColor.min, Color(1, 0.5f, 0, 1)) << "the figure's colour at full value";

    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    // Here the normal is (0, 0, 1), up is (0, 1, 0) and the forward push is (0, 0, 0.1), which add
    // up to (0, 1, 1.1).
    for (Rigidbody* piece : pieces)
        EXPECT_NEAR(glm::distance(piece->velocity(), Vec3(0, 1, 1.1f)), 0, 1e-3f)
            << "normal + up + a tenth forward, on both halves";
}

TEST_F(Cutter, TheCuttingPlaneFollowsTheSweepInTheObjectsFrame) {
    struct Case {
        Vec3 at, angles, tipIn, baseIn, tipOut;
        Vec3 worldNormal; // the sweep's normal, before any flip
        const char* why;
    };
    // The normals are the tip's travel crossed with the direction from base to tip. In the first
    // case that is (0, -2, 0) × (1, 0, 0) = (0, 0, 2), normalised to forward. In the second, (1,
    // 0, 0) × (0, 0, 1) = (0, -1, 0), which points down and so needs the flip.
    const Case cases[] = {
        {{0, 0, 0},
         {0, 0, 0},
         {0, 1, 0},
         {-1, 1, 0},
         {0, -1, 0},
         {0, 0, 1},
         "a downward sweep of a post: level"},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}, "facing down: flipped"},
        {{2, 0, 3}, {0, 90, 0}, {2, 1, 3}, {1, 1, 3}, {2, -1, 3}, {0, 0, 1}, "a turned, moved object"},
        {{0, 0, 0}, {30, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 2}, {0, 1, 0}, "a tilted object, up sweep"},
    };
    for (const Case& c : cases) {
        GameObject* g = world.CreateGameObject("Frame");
        g->transform().SetPosition(c.at);
        g->transform().SetEulerAngles(c.angles);
        // Receives the sweep's normal in the object's frame before any flip; the returned plane
        // carries the flipped one. Throwing uses the former and slicing the latter, so the two
        // must not be mixed up.
        Vec3 local;
        const Plane plane = CutterMethod::CuttingPlane(g->transform(), c.tipOut, c.tipIn, c.baseIn, local);
        const Vec3 expected = g->transform().InverseTransformDirection(c.worldNormal);
        EXPECT_NEAR(glm::distance(local, expected), 0, 1e-4f) << c.why;
        // The flip is judged against the object's own up axis, not the world's, so a tilted object
        // can flip where an upright one would not.
        const bool flipped = glm::dot(local, Vec3(0, 1, 0)) < 0;
        EXPECT_NEAR(glm::distance(plane.normal, flipped ? -local : local), 0, 1e-4f) << c.why;
        // The small allowance covers normals lying level, whose dot product with up is 0 and may
        // come out a hair negative.
        EXPECT_GE(glm::dot(plane.normal, Vec3(0, 1, 0)), -1e-6f) << c.why;
        EXPECT_NEAR(plane.SignedDistance(g->transform().InverseTransformPoint(c.tipIn)), 0, 1e-4f)
            << "through the tip at entry: " << c.why;
    }
}

TEST_F(Cutter, ADegenerateSweepStillGivesAUsablePlane) {
    GameObject* g = world.CreateGameObject("Frame");
    Vec3 local;
    const struct {
        Vec3 tipIn, baseIn, tipOut;
    } cases[] = {{{0, 1, 0}, {-1, 1, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}};
    for (const auto& c : cases) {
        const Plane plane = CutterMethod::CuttingPlane(g->transform(), c.tipOut, c.tipIn, c.baseIn, local);
        EXPECT_NEAR(glm::length(plane.normal), 1, 1e-5f);
        EXPECT_NEAR(glm::length(local), 1, 1e-5f);
        // The frame object stays where it was created, so the tip's world position can be used as
        // a local one.
        EXPECT_NEAR(plane.SignedDistance(c.tipIn), 0, 1e-5f);
    }
}

TEST_F(Cutter, AfterTheFinishLineOnlyTheSecondHalfIsThrown) {
    // Zero forward impulse is the condition under test: it leaves one half unthrown and takes the
    // forward tenth away from the other.
    ps->ForwardImpulseForce = 0;
    GameObject* target = Target({0, 0, 5});
    Sweep(*target, {0, 1, 5}, {-1, 1, 5}, {0, -1, 5});
    auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    // Which half is found first is not relied on; sorting by speed puts the resting one at index
    // 0.
    std::sort(pieces.begin(), pieces.end(), [](Rigidbody* a, Rigidbody* b) {
        return glm::length(a->velocity()) < glm::length(b->velocity());
    });
    EXPECT_NEAR(glm::length(pieces[0]->velocity()), 0, 1e-5f);
    // Normal plus up, without the 0.1 of forward push seen in an ordinary cut.
    EXPECT_NEAR(glm::distance(pieces[1]->velocity(), Vec3(0, 1, 1)), 0, 1e-3f);
}

TEST_F(Cutter, AnUpsideDownSweepThrowsAlongTheUnflippedNormal) {
    GameObject* target = Target({0, 0, 5});
    // Tip moving along +x with the blade along z: the sweep's normal points down.
    Sweep(*target, {-1, 0.2f, 5}, {-1, 0.2f, 4}, {1, 0.2f, 5});
    // The downward normal cancels the upward push, leaving just (0, 0, 0.1). Had the flipped
    // normal been used, the halves would rise at 2 instead.
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    for (Rigidbody* piece : pieces)
        EXPECT_NEAR(glm::distance(piece->velocity(), Vec3(0, -1, 0) + Vec3(0, 1, 0.1f)), 0, 1e-3f);
}

TEST_F(Cutter, WhatCannotBeSlicedKeepsItsCreditsAndStays) {
    GameObject* target = Target({0, 0, 5}, /*sliceable=*/false);
    Sweep(*target, {0, 1, 5}, {-1, 1, 5}, {0, -1, 5});
    // The credits are given although slicing is refused, so they do not depend on its success.
    EXPECT_EQ(gc->GAME_SCORE, 15);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_TRUE(Pieces().empty());
    EXPECT_TRUE(log.Contains("not marked")) << "the slicer says why";
}

TEST_F(Cutter, APlainObjectIsSlicedSilently) {
    GameObject* target = Target({0, 0, 5}, true, /*figure=*/false);
    Sweep(*target, {0, 1, 5}, {-1, 1, 5}, {0, -1, 5});
    EXPECT_EQ(gc->GAME_SCORE, 0);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_EQ(Pieces().size(), 2u);
    // No burst either: this target has no MeshInformation to switch and give a colour.
    EXPECT_FALSE(emitters[0]->isPlaying());
}

TEST_F(Cutter, TwoEntriesBeforeAnExitCutWithTheSecondEntrysBlade) {
    GameObject* first = Target({0, 0, 5});
    GameObject* second = Target({3, 0, 5});
    tip->transform().SetPosition({0, 1, 5});
    base->transform().SetPosition({0, 1, 4}); // blade along z
    cutter->OnTriggerEnter(*first->GetComponent<Collider>());
    tip->transform().SetPosition({0, 1, 5});
    // The second entry replaces the stored blade. With the first one the normal would be (0, -2,
    // 0) × (0, 0, 1), pointing along -x; the blade along x gives +z.
    base->transform().SetPosition({-1, 1, 5}); // blade along x
    cutter->OnTriggerEnter(*second->GetComponent<Collider>());
    tip->transform().SetPosition({0, -1, 5});
    // It is the first target that leaves, yet the plane comes from the markers stored when the
    // second came in.
    cutter->OnTriggerExit(*first->GetComponent<Collider>());
    for (Rigidbody* piece : Pieces())
        EXPECT_NEAR(glm::distance(piece->velocity(), Vec3(0, 1, 1.1f)), 0, 1e-3f)
            << "the x blade's forward normal";
}

// Once the level has ended, what the saw meets is sliced but credits nothing: the panel's
// score and multiplier are the ones the reward takes.
TEST_F(Cutter, AfterTheLevelHasEndedACutIsOnlyASlice) {
    // Score, multiplier and energy get values of their own before the level ends, so any later
    // credit would show as a difference.
    gc->UpdateScore(40);
    gc->UpdateScoreMultiplier(1.2f);
    ps->Energy = 0.3f;
    gc->LevelComplete();
    GameObject* figure = Target({0, 0, 5});
    GameObject* jelly = Target({3, 0, 5}, true, /*figure=*/false);
    world.BeginDeferredHooks();
    // The plain target also carries a multiplier pickup, so the test covers pickups as well as
    // figures.
    jelly->AddComponent<ScoreMultiplier>();
    world.EndDeferredHooks();
    Frame();
    Sweep(*figure, {0, 1, 5}, {-1, 1, 5}, {0, -1, 5});
    Sweep(*jelly, {3, 1, 5}, {2, 1, 5}, {3, -1, 5});
    EXPECT_EQ(gc->GAME_SCORE, 40);
    EXPECT_FLOAT_EQ(gc->SCORE_MULTIPLIER, 1.2f);
    EXPECT_FLOAT_EQ(ps->Energy, 0.3f);
    EXPECT_EQ(figure->GetComponent<Figure>()->crystalFlights, 0);
    EXPECT_FALSE(figure->activeSelf());
    EXPECT_FALSE(jelly->activeSelf());
    // Two targets with two halves each.
    EXPECT_EQ(Pieces().size(), 4u) << "both sliced";
}

// A half falling through the saw while a figure is in it leaves the figure's cut as it was.
TEST_F(Cutter, SomethingUncuttableEnteringMeanwhileKeepsTheBladesEntry) {
    // This first cut is there just to produce a real half, which then plays the uncuttable
    // visitor.
    GameObject* first = Target({-3, 0, 5});
    Sweep(*first, {-3, 1, 5}, {-4, 1, 5}, {-3, -1, 5});
    Rigidbody* half = Pieces().front();
    GameObject* figure = Target({0, 0, 5});
    tip->transform().SetPosition({0, 1, 5});
    base->transform().SetPosition({-1, 1, 5}); // blade along x
    cutter->OnTriggerEnter(*figure->GetComponent<Collider>());
    tip->transform().SetPosition({0, 1, 5});
    base->transform().SetPosition({0, 1, 4}); // the blade turned along z
    // The half's entry must not overwrite the stored blade. If it did, the figure would be cut by
    // the blade along z and thrown sideways.
    cutter->OnTriggerEnter(*half->GetComponent<Collider>());
    tip->transform().SetPosition({0, -1, 5});
    cutter->OnTriggerExit(*figure->GetComponent<Collider>());
    int fromFigure = 0;
    for (Rigidbody* piece : Pieces()) {
        // Leaves out the visiting half and whatever lies more than 2 units from the figure. The
        // first target stood 3 units away, so its other half drops out as well.
        if (piece->gameObject().name.find("Target") == std::string::npos || piece == half ||
            glm::distance(piece->transform().position(), Vec3(0, 0, 5)) > 2)
            continue;
        ++fromFigure;
        EXPECT_NEAR(glm::distance(piece->velocity(), Vec3(0, 1, 1.1f)), 0, 1e-3f)
            << "the x blade's forward normal";
    }
    EXPECT_EQ(fromFigure, 2);
}

TEST_F(Cutter, TheSawsTriggerCutsWhatPassesThroughItOnce) {
    // The saw's volume rides on the player's kinematic body.
    auto* rb = drone->AddComponent<Rigidbody>();
    // Kinematic, so the body goes where the test puts it and is not moved by forces.
    rb->isKinematic = true;
    GameObject* saw = world.CreateGameObject("Saw", &drone->transform());
    auto* volume = saw->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 0.5f;
    GameObject* target = Target({0, 0, 0});
    target->GetComponent<Collider>()->isTrigger = true;
    // Starts clear of the target: the saw reaches to z = -2.5 and the box begins at -0.5. The
    // frames that follow let physics register this gap before the overlap.
    drone->transform().SetPosition({0, 0, -3});
    Frame(2);
    // The markers must be in place before the saw arrives, because the entry raised during the
    // next frames stores them.
    tip->transform().SetPosition({0, 1, 0});
    base->transform().SetPosition({-1, 1, 0});
    drone->transform().SetPosition({0, 0, 0}); // the saw reaches the figure
    Frame(2);
    // Moved while the saw is still inside, so the exit finds a tip that has travelled down by 2.
    tip->transform().SetPosition({0, -1, 0});
    drone->transform().SetPosition({0, 0, 3}); // and passes it
    Frame(2);
    // Hiding the figure ends its contact with the saw too; a second cut from that would make the
    // score 30.
    EXPECT_EQ(gc->GAME_SCORE, 15) << "one cut, and hiding the cut figure does not cut it again";
    EXPECT_FALSE(target->activeSelf());
}

TEST_F(Cutter, SwitchingAnObjectOffInsideTheSawIsNoCut) {
    GameObject* target = Target({0, 0, 5});
    cutter->OnTriggerEnter(*target->GetComponent<Collider>());
    // The object is inactive by the time its exit arrives, and that is what tells a switch-off
    // from the blade really passing through.
    target->SetActive(false);
    cutter->OnTriggerExit(*target->GetComponent<Collider>());
    EXPECT_EQ(gc->GAME_SCORE, 0);
    EXPECT_TRUE(Pieces().empty());
}

TEST_F(Cutter, APickupInTheSawActsAsIfThePlayerTouchedIt) {
    struct Case {
        const char* kind;
        int lives;
        float multiplier;
    };
    // Lives start at 6, so the hazard's 5 is one lost. The health case is lowered to 5 first and
    // ends at 6, one gained. The gate leaves lives alone and adds 0.2 to the multiplier.
    const Case cases[] = {{"hazard", 5, 0}, {"health", 6, 0}, {"gate", 6, 0.2f}};
    for (const Case& c : cases) {
        ps->Lives = 6;
        // Clears what the previous case added, so the 0 expected for hazard and health is not a
        // leftover.
        gc->UpdateScoreMultiplier(-1);
        GameObject* target = Target({0, 0, 5}, true, /*figure=*/false);
        // Pickups are added with their hooks held back, and the frame after the block lets them
        // start before the saw meets them.
        world.BeginDeferredHooks();
        if (std::string(c.kind) == "hazard")
            target->AddComponent<BadCollectables>();
        if (std::string(c.kind) == "health") {
            ps->Lives = 5;
            target->AddComponent<GoodCollectables>();
        }
        if (std::string(c.kind) == "gate")
            target->AddComponent<ScoreMultiplier>();
        world.EndDeferredHooks();
        Frame();
        Sweep(*target, {0, 1, 5}, {-1, 1, 5}, {0, -1, 5});
        EXPECT_EQ(ps->Lives, c.lives) << c.kind;
        EXPECT_FLOAT_EQ(gc->SCORE_MULTIPLIER, c.multiplier) << c.kind;
        EXPECT_FALSE(target->activeSelf()) << c.kind << " is sliced as well";
    }
}

TEST_F(Cutter, ABladeEnteringBesideTheMeshStillCutsItThroughTheMiddle) {
    GameObject* target = Target({0, 0, 5});
    // The tip came in two units to the side of the box and swept down along the track.
    Sweep(*target, {2, 1, 5}, {2, 1, 4}, {2, -1, 5});
    EXPECT_FALSE(target->activeSelf());
    // The box spans x from -0.5 to 0.5 and the sweep's plane lies at x = 2, so it misses. The
    // plane is moved to the middle with its direction kept: (0, -2, 0) × (0, 0, 1) points along
    // -x.
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    for (Rigidbody* piece : pieces)
        EXPECT_NEAR(glm::distance(piece->velocity(), Vec3(-1, 1, 0.1f)), 0, 1e-3f)
            << "the sweep's own normal";

    // At x = 0.2 the plane crosses the box and keeps its distance; at x = 3 it lies outside and is
    // moved to distance 0, the centre of the mesh.
    const Plane through(Vec3(1, 0, 0), Vec3(0.2f, 0, 0));
    EXPECT_EQ(CutterMethod::MeetTheMesh(*target, through).distance, through.distance)
        << "a plane that meets stays";
    EXPECT_NEAR(CutterMethod::MeetTheMesh(*target, Plane(Vec3(1, 0, 0), Vec3(3, 0, 0))).distance, 0, 1e-6f);
}

TEST_F(Cutter, AFallingHalfLeavingTheSawIsLeftAlone) {
    GameObject* target = Target({0, 0, 5});
    Sweep(*target, {0, 1, 5}, {-1, 1, 5}, {0, -1, 5});
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    // Taken after the first cut, so lines logged by that cut are not counted against the half.
    const size_t lines = log.lines().size();
    int cutEvents = 0;
    CutterMethod::OBJECT_CUT().Add(this, [&](GameObject&) { ++cutEvents; });
    // A half is itself not sliceable, so it has to be passed over before the slicer is asked;
    // otherwise the slicer would log a refusal.
    cutter->OnTriggerEnter(*pieces[0]->GetComponent<Collider>());
    cutter->OnTriggerExit(*pieces[0]->GetComponent<Collider>());
    CutterMethod::OBJECT_CUT().Remove(this);
    EXPECT_EQ(cutEvents, 0);
    EXPECT_EQ(log.lines().size(), lines) << "no slicer refusal for a half";
    EXPECT_TRUE(pieces[0]->gameObject().activeSelf());
}

// Halves thrown off the track go once they have fallen well below it; halves that come to
// rest on the ground stay where they lie, out of the simulation.
TEST_F(Cutter, HalvesOffTheTrackGoAndHalvesAtRestLeaveTheSimulation) {
    GameObject* ground = world.CreateGameObject("Ground");
    // One unit thick and centred at -0.5, so its top is at y = 0. It reaches 2 units to either
    // side of x = 0, far from the second target at x = 30.
    ground->transform().SetPosition({0, -0.5f, 5});
    ground->AddComponent<BoxCollider>()->size = {4, 1, 4};
    // The box is 2 high, so its underside starts 0.1 above the ground and does not touch it before
    // the cut.
    GameObject* onTrack = Target({0, 1.1f, 5});
    GameObject* offTrack = Target({30, 1.1f, 5});
    Frame();
    Sweep(*onTrack, {0, 2, 5}, {-1, 2, 5}, {0, 0, 5});
    Sweep(*offTrack, {30, 2, 5}, {29, 2, 5}, {30, 0, 5});
    auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 4u);
    // These references turn false when an object is destroyed, so the removed halves can be tested
    // after the fact.
    std::vector<Ref<GameObject>> near, far;
    // Any dividing line between x = 0 and x = 30 would do; 15 is halfway, well beyond what the
    // throw covers.
    for (Rigidbody* p : pieces)
        (p->transform().position().x < 15 ? near : far).emplace_back(&p->gameObject());
    Frame(60); // a second: the halves beside the track have fallen a few units
    for (auto& g : far)
        EXPECT_TRUE(g) << "still falling";
    for (auto& g : near)
        EXPECT_NE(g->GetComponent<Rigidbody>(), nullptr) << "thrown, not yet at rest";
    Frame(60 * 3);
    for (auto& g : far)
        EXPECT_FALSE(g) << "gone once well below where it was cut";
    std::vector<Vec3> lying;
    for (auto& g : near) {
        ASSERT_TRUE(g);
        // The ground's top is at 0; the allowance of 0.1 tolerates a half that settles slightly
        // into it.
        EXPECT_GT(g->transform().position().y, -0.1f) << "on the ground";
        // Losing the body while keeping the collider is what takes the half out of the simulation
        // but leaves it solid.
        EXPECT_EQ(g->GetComponent<Rigidbody>(), nullptr) << "at rest: no longer simulated";
        EXPECT_NE(g->GetComponent<Collider>(), nullptr) << "still there to land on";
        EXPECT_TRUE(g->activeSelf());
        lying.push_back(g->transform().position());
    }
    // One more second; without a body the halves cannot drift, so their positions are compared
    // exactly.
    Frame(60);
    for (size_t i = 0; i < near.size(); ++i)
        EXPECT_EQ(near[i]->transform().position(), lying[i]) << "where it lay";
}
