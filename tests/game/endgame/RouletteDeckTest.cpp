/*
 * Exercises a deck of doors whose entries trade places along a row. Build lays the entries out at
 * x = 0, 1, 2 and so on and fills the deck's lists of transforms, meshes and mesh filters in the
 * same order; the tests then drive the deck by direct calls or by running frames, and mostly read
 * the outcome back through Xs. The first frame after Build runs a start-up shuffle, so tests that
 * compare exact orders over time spend that frame first and then put the entries back by hand.
 * Later tests add the parts that act on the deck: a spin starter, takeable doors and a gate.
 */
#include "game/actors/FinalBlock.h"
#include "game/endgame/DeckSpinOnStart.h"
#include "game/endgame/EndgameFixture.h"
#include "game/endgame/LastLevelController.h"
#include "game/endgame/RouletteAccelarators.h"
#include "game/player/RopeControl.h"
#include "platform/mesh/MeshBuilders.h"
#include "platform/mesh/Sliceable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/services/Random.h"

#include <map>
#include <string>
#include <vector>

using namespace sawfly;

namespace {

struct RouletteDeckTest : sawfly::testing::EndgameFixture {
    LastLevelController* deck = nullptr;
    std::vector<GameObject*> entries;

    // Entries at x = 0, 1, 2 ..., each with its own door mesh named after its place.
    void Build(int count) {
        GameObject* root = world.CreateGameObject("Deck");
        // Hooks wait until the deck's three lists are filled, so the deck's start-up code does not
        // meet a half-built deck.
        world.BeginDeferredHooks();
        deck = root->AddComponent<LastLevelController>();
        for (int i = 0; i < count; ++i) {
            GameObject* e = world.CreateGameObject("Door" + std::to_string(i), &root->transform());
            e->transform().SetLocalPosition(Vec3(static_cast<float>(i), 0, 0));
            auto mesh = std::make_shared<Mesh>(MakeBox({1, 1, 1}));
            mesh->name = "door@" + std::to_string(i);
            auto* filter = e->AddComponent<MeshFilter>();
            filter->SetSharedMesh(mesh);
            e->AddComponent<Sliceable>();
            e->AddComponent<BoxCollider>()->isTrigger = true;
            deck->Deck.emplace_back(&e->transform());
            deck->DoorMeshes.emplace_back(mesh);
            deck->DoorMesheFilters.emplace_back(filter);
            entries.push_back(e);
        }
        world.EndDeferredHooks();
    }
    // Values come in creation order, not in place order: {1, 2, 0} means that entry 0 stands at
    // place 1, entry 1 at place 2 and entry 2 at place 0.
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (GameObject* e : entries)
            xs.push_back(e->transform().position().x);
        return xs;
    }
};

TEST_F(RouletteDeckTest, EachShiftMovesEveryEntryToTheNextOnesPlaceAndTheLastToTheFirsts) {
    Build(3);
    deck->ShiftOneToLeftInArray();
    EXPECT_EQ(Xs(), (std::vector<float>{1, 2, 0}));
    // From {1, 2, 0}, entry 0 takes entry 1's 2, entry 1 takes entry 2's 0, and entry 2 takes the
    // 1 that entry 0 held before the shift. Reading entry 0 after it had moved would give 2 twice.
    deck->ShiftOneToLeftInArray();
    EXPECT_EQ(Xs(), (std::vector<float>{2, 0, 1}));
}

TEST_F(RouletteDeckTest, ADeckOfOneStaysPut) {
    Build(1);
    // With one entry there is no partner to swap with, and the next place wraps round to the
    // entry's own.
    deck->ShufflTheDeck();
    deck->ShiftOneToLeftInArray();
    EXPECT_EQ(Xs(), (std::vector<float>{0}));
    EXPECT_EQ(deck->DoorMesheFilters[0]->sharedMesh()->name, "door@0");
}

TEST_F(RouletteDeckTest, AShuffleOfTwoSwapsThemAboutHalfTheTime) {
    Build(2);
    // The fixed seed makes the count repeatable. A fair swap over 400 rounds gives 200 on average
    // with a standard deviation of 10, so the bounds of 150 and 250 are wide.
    Random::InitState(11);
    int swapped = 0;
    for (int i = 0; i < 400; ++i) {
        // The place is read anew in each round because shuffles build on one another; with two
        // places, a changed x means a swap.
        const float before = entries[0]->transform().localPosition().x;
        deck->ShufflTheDeck();
        swapped += entries[0]->transform().localPosition().x != before;
    }
    EXPECT_GT(swapped, 150);
    EXPECT_LT(swapped, 250);
}

// Entries trade places with their meshes in step, so each place keeps showing its door
// while the rewards behind the doors move.
TEST_F(RouletteDeckTest, ShufflesMoveEntriesButEveryPlaceKeepsItsDoor) {
    Build(6);
    Random::InitState(3);
    deck->ShufflTheDeck();
    // The second shuffle starts from an already mixed order, where an entry's index no longer has
    // to match its place.
    deck->ShufflTheDeck();
    bool moved = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const float x = entries[i]->transform().localPosition().x;
        // At least one entry has to move, or the door check below would pass on a deck that was
        // never shuffled.
        moved |= x != static_cast<float>(i);
        EXPECT_EQ(entries[i]->GetComponent<MeshFilter>()->sharedMesh()->name,
                  "door@" + std::to_string(int(x)))
            << "entry " << i << " at x " << x;
    }
    EXPECT_TRUE(moved);
    std::map<std::string, int> meshes;
    // The deck's own mesh list is counted by name: a mesh overwritten during a swap would leave
    // fewer than six distinct names.
    for (auto& m : deck->DoorMeshes)
        ++meshes[m.Get()->name];
    EXPECT_EQ(meshes.size(), 6u) << "no door mesh lost or doubled";
}

TEST_F(RouletteDeckTest, TheSpinShiftsAtOnceThenEveryFrameAtZeroIntervalOnlyWhilePlayingAndEndsAtGameOver) {
    Build(3);
    // With no time between shifts, one frame while playing makes one shift, so the orders below
    // can be counted in frames.
    deck->AccelarationTime = 0;
    Frame(); // start-up shuffle
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i]->transform().SetLocalPosition(Vec3(float(i), 0, 0));
    Play();
    deck->SpinTheDeck();
    EXPECT_EQ(Xs(), (std::vector<float>{1, 2, 0})) << "the first shift comes at once";
    Frame();
    EXPECT_EQ(Xs(), (std::vector<float>{2, 0, 1}));
    gc->PauseTheGame(true);
    Frame(3);
    EXPECT_EQ(Xs(), (std::vector<float>{2, 0, 1}));
    gc->PauseTheGame(false);
    Frame();
    // The spin goes on from the order held during the pause: one shift takes {2, 0, 1} to {0, 1,
    // 2}.
    EXPECT_EQ(Xs(), (std::vector<float>{0, 1, 2}));
    gc->GameOver();
    Frame(3);
    EXPECT_EQ(Xs(), (std::vector<float>{0, 1, 2}));
    EXPECT_FALSE(world.routines().IsRunning(deck->DeckRoulette));
}

// The level's deck spins from the game start, and the deck holds the spin's handle.
TEST_F(RouletteDeckTest, ASpinStarterSetsTheDeckSpinningAtTheGameStart) {
    Build(3);
    deck->AccelarationTime = 0.5f;
    // The starter's Deck is set before its hooks run, so it already knows its deck when it starts
    // up.
    world.BeginDeferredHooks();
    deck->gameObject().AddComponent<DeckSpinOnStart>()->Deck = deck;
    world.EndDeferredHooks();
    Frame(); // start-up shuffle
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i]->transform().SetLocalPosition(Vec3(float(i), 0, 0));
    Frame(60);
    EXPECT_EQ(Xs(), (std::vector<float>{0, 1, 2})) << "still before the game starts";
    Play();
    EXPECT_EQ(Xs(), (std::vector<float>{1, 2, 0}));
    EXPECT_TRUE(world.routines().IsRunning(deck->DeckRoulette));
    // At an interval of 0.5 these frames bring one more shift, from {1, 2, 0} to {2, 0, 1}.
    Frame(31);
    EXPECT_EQ(Xs(), (std::vector<float>{2, 0, 1}));
    deck->DisableTheDeckRotation();
    Frame(60);
    EXPECT_EQ(Xs(), (std::vector<float>{2, 0, 1})) << "a door taken stops it";
}

TEST_F(RouletteDeckTest, TakingADoorRestoresItsPropellersStopsTheSpinAndStripsEveryDoor) {
    Build(3);
    for (GameObject* e : entries) {
        auto* door = e->AddComponent<FinalBlock>();
        door->ParentScript = deck;
        door->HowManyPropellersToFix = 2;
    }
    PlayerScript* ps = Player(Level(EndingType::NOT_INTERACTIVE));
    deck->AccelarationTime = 0.5f;
    Frame();
    // Three lives plus the two from HowManyPropellersToFix make the five expected after the door
    // is taken.
    ps->Lives = 3;
    Play();
    deck->SpinTheDeck();
    // Taken after SpinTheDeck, whose first shift comes at once, so any later difference would come
    // from a spin still running.
    const std::vector<float> before = Xs();
    EXPECT_TRUE(entries[1]->GetComponent<FinalBlock>()->ExecuteCollectable(ps->gameObject()));
    EXPECT_EQ(ps->Lives, 5);
    for (GameObject* e : entries) {
        // Straight after the call a component may be either gone or merely disabled; only after
        // the frames below must it be gone.
        EXPECT_FALSE(e->GetComponent<BoxCollider>() && e->GetComponent<BoxCollider>()->enabled());
        EXPECT_FALSE(e->GetComponent<Sliceable>() && e->GetComponent<Sliceable>()->enabled());
    }
    Frame(120);
    EXPECT_EQ(Xs(), before) << "the spin has stopped";
    for (GameObject* e : entries) {
        EXPECT_EQ(e->GetComponent<FinalBlock>(), nullptr) << "no other door can be taken";
        EXPECT_EQ(e->GetComponent<BoxCollider>(), nullptr);
        EXPECT_EQ(e->GetComponent<Sliceable>(), nullptr);
    }
}

TEST_F(RouletteDeckTest, AGateReshufflesOnceForTheRopeAndIgnoresAnythingElse) {
    Build(6);
    Frame();
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i]->transform().SetLocalPosition(Vec3(float(i), 0, 0));
    GameObject* gateObject = world.CreateGameObject("Gate");
    auto* gate = gateObject->AddComponent<RouletteAccelarators>();
    gate->ParentScript = deck;
    GameObject* other = world.CreateGameObject("Figure");
    auto* otherCollider = other->AddComponent<BoxCollider>();
    GameObject* rope = world.CreateGameObject("Rope");
    // Both components are in place before the rope's hooks run.
    world.BeginDeferredHooks();
    rope->AddComponent<RopeControl>();
    auto* ropeCollider = rope->AddComponent<BoxCollider>();
    world.EndDeferredHooks();
    Frame();

    const std::vector<float> start = Xs();
    gate->OnTriggerEnter(*otherCollider);
    Frame();
    EXPECT_EQ(Xs(), start);
    // The test stops here if the gate has gone, because the raw gate pointer is used again below.
    ASSERT_FALSE(gateObject->destroyed());

    // A shuffle can by chance return the order it began with; the seed makes the outcome of the
    // inequality check repeatable.
    Random::InitState(5);
    // The Ref turns false once the object is destroyed, which the raw gateObject pointer could not
    // show.
    Ref<GameObject> gateRef(gateObject);
    gate->OnTriggerEnter(*ropeCollider);
    // The reshuffle happens inside the trigger call, before a frame runs; the gate's removal is
    // checked after one.
    EXPECT_NE(Xs(), start) << "reshuffled";
    Frame();
    EXPECT_FALSE(gateRef) << "the gate goes away";
}

} // namespace
