#include "game/actors/ActorsFixture.h"
#include "game/actors/BadCollectables.h"
#include "game/actors/Collectables.h"
#include "game/actors/FinalBlock.h"
#include "game/actors/GoodCollectables.h"
#include "game/actors/ScoreMultiplier.h"
#include "game/endgame/LastLevelController.h"
#include "game/player/PlayerScript.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <functional>

using namespace sawfly;
using sawfly::testing::Toucher;

namespace {

// Picks which pickup the touch-or-cut comparison builds: GoodCollectables, BadCollectables,
// ScoreMultiplier or FinalBlock, in this order.
enum class Kind { Health, Hazard, Gate, Door };

const char* Name(Kind k) {
    switch (k) {
    case Kind::Health:
        return "health";
    case Kind::Hazard:
        return "hazard";
    case Kind::Gate:
        return "gate";
    case Kind::Door:
        return "door";
    }
    return "?";
}

struct Pickups : sawfly::testing::ActorsFixture {
    // Pickups that reported acting. The pointers may outlive their objects, so tests only count
    // them and never follow them.
    std::vector<Collectables*> acted;

    Pickups() {
        // The event is shared by all pickups and the handler captures this fixture, so the
        // destructor must remove it under the same key. Otherwise a pickup in a later test would
        // write to a destroyed list.
        Collectables::COLLECTED().Add(this, [this](Collectables& c) { acted.push_back(&c); });
    }
    ~Pickups() override { Collectables::COLLECTED().Remove(this); }

    // A trigger box at `at` carrying the pickup.
    template <class P> P* Pickup(Vec3 at = Vec3(0)) {
        // With hooks held back, the box is already a trigger of the right size when the pickup's
        // own hooks run.
        world.BeginDeferredHooks();
        GameObject* go = world.CreateGameObject("Pickup");
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = Vec3(1);
        P* p = go->AddComponent<P>();
        world.EndDeferredHooks();
        return p;
    }

    // A hazard with a visible part and a hit effect, as the hazard template has them.
    BadCollectables* Hazard(bool destroyObject) {
        auto* hazard = Pickup<BadCollectables>();
        // These parts are added after Pickup has released the hooks, so tests run a Frame or a
        // step only once the hazard is complete.
        hazard->DestroyObject = destroyObject;
        GameObject* visual = world.CreateGameObject("Visual", &hazard->transform());
        visual->AddComponent<MeshRenderer>();
        hazard->VisualRepresentation = visual;
        auto* fx = world.CreateGameObject("Burst")->AddComponent<ParticleSystem>();
        // Keeps start-up from playing it, so a playing effect after a touch speaks for the hit.
        fx->playOnAwake = false;
        hazard->effect = fx;
        return hazard;
    }

    // The drone's stand-in: a solid box far from every pickup, with what a toucher answers to.
    GameObject* Drone(const char* name = "Drone") {
        // Has a collider but nothing that reacts; each test adds the components a pickup is meant
        // to find, or leaves them out.
        GameObject* go = world.CreateGameObject(name);
        go->transform().SetPosition(Vec3(0, 0, 10));
        go->AddComponent<BoxCollider>()->size = Vec3(0.5f);
        return go;
    }
    // The default spot overlaps a pickup at the origin: the half-unit box covers x -0.05 to 0.45,
    // inside the pickup's -0.5 to 0.5. The single step delivers the contact.
    void MoveInto(GameObject* go, Vec3 at = Vec3(0.2f, 0, 0)) {
        go->transform().SetPosition(at);
        Step();
    }
    void MoveOut(GameObject* go) {
        go->transform().SetPosition(Vec3(0, 0, 10));
        Step();
    }
};

} // namespace

TEST_F(Pickups, TheDroneTouchingAHazardLosesOneLifeOnceAndTheHazardGoesHalfASecondLater) {
    BadCollectables* hazard = Hazard(true);
    Ref<GameObject> hazardObject(&hazard->gameObject());
    GameObject* drone = Drone();
    auto* toucher = drone->AddComponent<Toucher>();
    Frame();

    // Off the hazard's centre on purpose, so the effect's position can be told apart from the
    // hazard's own.
    MoveInto(drone, Vec3(0.3f, 0.1f, 0));
    EXPECT_EQ(toucher->hits, 1);
    EXPECT_EQ(LastSound(), "damage");
    ASSERT_TRUE(hazard->effect);
    EXPECT_TRUE(hazard->effect->isPlaying());
    EXPECT_EQ(hazard->effect->transform().position(), Vec3(0.3f, 0.1f, 0))
        << "the effect plays at the toucher";
    EXPECT_FALSE(hazard->VisualRepresentation->activeSelf()) << "the visible part goes at once";
    EXPECT_FALSE(hazard->GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(acted.size(), 1u);

    MoveOut(drone);
    MoveInto(drone); // within the half second
    EXPECT_EQ(toucher->hits, 1) << "the collider is off: a second contact does nothing";

    world.StepFrames(18); // about 0.35 s in all
    EXPECT_TRUE(hazardObject) << "still there before half a second";
    // Twelve more frames bring the total to about 0.55 s, past the delay.
    world.StepFrames(12);
    EXPECT_FALSE(hazardObject) << "gone half a second after the touch";
}

TEST_F(Pickups, AHazardThatIsNotDestroyedStaysInertWithItsMeshHidden) {
    BadCollectables* hazard = Hazard(false);
    const Ref<BadCollectables> held(hazard);
    GameObject* drone = Drone();
    auto* toucher = drone->AddComponent<Toucher>();
    Frame();
    MoveInto(drone);
    EXPECT_EQ(toucher->hits, 1);
    // A full second, twice the delay of a destroyed hazard, so a removal would have happened by
    // now.
    world.StepFrames(60);
    ASSERT_TRUE(held);
    EXPECT_TRUE(hazard->VisualRepresentation->activeSelf());
    EXPECT_FALSE(hazard->VisualRepresentation->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(hazard->GetComponent<BoxCollider>()->enabled());
    MoveOut(drone);
    MoveInto(drone);
    EXPECT_EQ(toucher->hits, 1);
}

TEST_F(Pickups, AnEnemyWalkingIntoAHazardLosesOneLifeAndUsesItUp) {
    BadCollectables* hazard = Hazard(true);
    EnemyScript* enemy = Enemy(Vec3(0, 0, 10));
    Frame();
    // Read after Frame, because start-up sets the lives from the tuning.
    ASSERT_EQ(enemy->Lives, gv->PlayerStartLives);
    // The game has not started, so the enemy does not walk by itself and this move makes the
    // contact.
    MoveInto(&enemy->gameObject());
    EXPECT_EQ(enemy->Lives, gv->PlayerStartLives - 1);
    EXPECT_FALSE(hazard->GetComponent<BoxCollider>()->enabled());
}

TEST_F(Pickups, AToucherWithoutWhatThePickupNeedsIsIgnoredAndAPlainPickupNeverActs) {
    GameObject* bare = Drone("Bare");
    GameObject* full = Drone("Full");
    full->AddComponent<Toucher>();
    Frame();
    // All four stand at the origin, so each move of the bare object touches every one of them at
    // once. Handles are used because a pickup that wrongly acted could be gone by the next pass.
    const std::vector<Ref<Collectables>> all = {Pickup<GoodCollectables>(), Hazard(true),
                                                Pickup<ScoreMultiplier>(), Pickup<FinalBlock>()};
    Frame();
    for (const Ref<Collectables>& p : all) {
        ASSERT_TRUE(p);
        SCOPED_TRACE(p->TypeName());
        EXPECT_FALSE(p->ExecuteCollectable(*bare));
        MoveInto(bare);
        MoveOut(bare);
    }
    Frame();
    for (const Ref<Collectables>& p : all) {
        ASSERT_TRUE(p) << "each pickup must stay as it was";
        EXPECT_TRUE(p->GetComponent<BoxCollider>()->enabled()) << p->TypeName();
    }
    EXPECT_EQ(gc->SCORE_MULTIPLIER, 0.f);
    EXPECT_TRUE(acted.empty());

    // Placed 20 units away, since the full object could set off the four pickups at the origin and
    // spoil the empty list.
    const Ref<Collectables> plain = Pickup<Collectables>(Vec3(20, 0, 0));
    Frame();
    EXPECT_FALSE(plain->ExecuteCollectable(*full));
    MoveInto(full, Vec3(20, 0, 0));
    Frame();
    EXPECT_TRUE(plain);
    EXPECT_TRUE(acted.empty());
}

// The saw hands a pickup the player's object; the pickup must act on it exactly as on a touch,
// leaving what becomes of the object to the saw.
TEST_F(Pickups, APickupActsTheSameWhetherTouchedOrCut) {
    for (Kind kind : {Kind::Health, Kind::Hazard, Kind::Gate, Kind::Door}) {
        SCOPED_TRACE(Name(kind));
        struct Outcome {
            int hits, heals;
            float multiplier;
            size_t events;
            std::string sound;
        };
        // Builds a new player and pickup, triggers it by one road or the other, and copies the
        // results out, because both objects are destroyed before it returns. The flag reports
        // separately whether the pickup survived.
        auto run = [&](bool cut, bool& stays) {
            // Brings the multiplier back to zero; without it the second gate run would end at 0.4
            // instead of 0.2.
            gc->UpdateScoreMultiplier(-1);
            acted.clear();
            sfx->clip = nullptr;
            GameObject* player = Drone("Player");
            auto* toucher = player->AddComponent<Toucher>();
            auto* ps = player->AddComponent<PlayerScript>();
            ps->SetEnabled(false); // only its presence counts for a gate
            Collectables* p = nullptr;
            switch (kind) {
            case Kind::Health:
                p = Pickup<GoodCollectables>();
                break;
            case Kind::Hazard:
                p = Hazard(true);
                break;
            case Kind::Gate:
                p = Pickup<ScoreMultiplier>();
                break;
            case Kind::Door:
                p = Pickup<FinalBlock>();
                static_cast<FinalBlock*>(p)->HowManyPropellersToFix = 2;
                break;
            }
            Frame();
            Ref<Collectables> held(p);
            // On the cut road the player stays at z 10, outside the trigger, so the direct call is
            // the only thing that acts.
            if (cut)
                EXPECT_TRUE(p->ExecuteCollectable(*player));
            else
                MoveInto(player);
            const Outcome o{toucher->hits, toucher->heals, gc->SCORE_MULTIPLIER, acted.size(), LastSound()};
            // About two thirds of a second, enough for the delayed removal of a touched hazard to
            // finish before survival is read.
            world.StepFrames(40);
            stays = static_cast<bool>(held);
            // Gates and doors survive, and so does whatever was cut. A leftover at the origin
            // would act on the next run's player and double its counts.
            if (held)
                world.DestroyImmediate(&held->gameObject());
            world.DestroyImmediate(player);
            return o;
        };
        bool staysTouched = false, staysCut = false;
        const Outcome touched = run(false, staysTouched);
        const Outcome cut = run(true, staysCut);
        EXPECT_EQ(touched.hits, cut.hits);
        EXPECT_EQ(touched.heals, cut.heals);
        EXPECT_EQ(touched.multiplier, cut.multiplier);
        EXPECT_EQ(touched.events, 1u);
        EXPECT_EQ(cut.events, 1u);
        EXPECT_EQ(touched.sound, cut.sound);
        EXPECT_TRUE(staysCut) << "the cut road runs no trigger reaction";
        // A touch uses up health and hazards, while gates and doors remain.
        const bool consumed = kind == Kind::Health || kind == Kind::Hazard;
        EXPECT_EQ(staysTouched, !consumed);
        switch (kind) {
        case Kind::Health:
            EXPECT_EQ(cut.heals, 1);
            EXPECT_EQ(cut.sound, "health");
            break;
        case Kind::Hazard:
            EXPECT_EQ(cut.hits, 1);
            EXPECT_EQ(cut.sound, "damage");
            break;
        case Kind::Gate:
            EXPECT_FLOAT_EQ(cut.multiplier, 0.2f);
            break;
        case Kind::Door:
            EXPECT_EQ(cut.heals, 2);
            break;
        }
    }
}

TEST_F(Pickups, EachGateContactOfThePlayerRaisesTheMultiplierAndTheGateStays) {
    auto* gate = Pickup<ScoreMultiplier>();
    const Ref<ScoreMultiplier> held(gate);
    GameObject* player = Drone("Player");
    // Disabled, yet still enough for the gate, which looks for the script's presence.
    player->AddComponent<PlayerScript>()->SetEnabled(false);
    GameObject* droneBody = Drone("DroneBody");
    droneBody->AddComponent<Toucher>();
    Frame();
    EXPECT_FLOAT_EQ(gate->ScoreMultiplierValue, gv->ScoreBonusMultiplierPerTube);
    MoveInto(player);
    MoveOut(player);
    MoveInto(player);
    // Two entries at 0.2 each; the exit between them adds nothing and is needed for the second to
    // count as new.
    EXPECT_FLOAT_EQ(gc->SCORE_MULTIPLIER, 0.4f);
    MoveOut(player);
    MoveInto(droneBody);
    EXPECT_FLOAT_EQ(gc->SCORE_MULTIPLIER, 0.4f) << "a toucher without the player's script is ignored";
    Frame();
    EXPECT_TRUE(held);
    EXPECT_EQ(acted.size(), 2u);
}

TEST_F(Pickups, ADoorBlockRestoresPropellersToTheCapStopsTheDeckAndTheOtherBlocksActNoMore) {
    gv->ExceedingLifeScore = 7;
    GameObject* deckObject = world.CreateGameObject("Deck");
    auto* deck = deckObject->AddComponent<LastLevelController>();
    auto* first = Pickup<FinalBlock>(Vec3(0));
    auto* second = Pickup<FinalBlock>(Vec3(5, 0, 0));
    for (FinalBlock* b : {first, second}) {
        // Each block knows the deck and the deck lists both blocks, which is how touching one can
        // reach the other.
        b->ParentScript = deck;
        b->HowManyPropellersToFix = 3;
        b->energyAmount = 0.25f;
        deck->Deck.emplace_back(&b->transform());
    }
    GameObject* player = Drone("Player");
    player->AddComponent<Health>();
    auto* ps = player->AddComponent<PlayerScript>();
    Frame();
    gc->StartTheGame(hud);
    EXPECT_FLOAT_EQ(first->GetEnergyAmount(), 0.25f) << "the cut hands the player this energy";
    ps->Lives = 4;
    // The objects outlive their FinalBlock components, so they are kept by reference here; the
    // component pointers must not be used once the blocks have acted.
    GameObject& firstBlock = first->gameObject();
    GameObject& secondBlock = second->gameObject();

    MoveInto(player);
    // Three propellers on four lives would make seven; the cap holds it at six and the one left
    // over becomes the score of 7.
    EXPECT_EQ(ps->Lives, 6);
    EXPECT_EQ(gc->GAME_SCORE, 7) << "one life over the cap scores the surplus once";
    Frame();
    EXPECT_EQ(firstBlock.GetComponent<FinalBlock>(), nullptr);
    EXPECT_EQ(secondBlock.GetComponent<FinalBlock>(), nullptr);
    // Back below the cap, so that a second block still able to act would visibly raise the lives.
    ps->Lives = 4;
    MoveOut(player);
    MoveInto(player, Vec3(5, 0, 0));
    EXPECT_EQ(ps->Lives, 4) << "the other blocks act no more";
}
