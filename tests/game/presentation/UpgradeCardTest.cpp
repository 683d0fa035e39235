/*
 * Tests the upgrade cards that spend the saved total on levels. MakeCard stores a total, builds a
 * card from its parts and shows it; the tests then press the button or call Work() and read the
 * card, the data manager and the preferences. The card refreshes its level text when shown, bought
 * from or told to update, and follows the total frame by frame. Cards share one total, so a
 * purchase on one can make another unaffordable.
 */
#include "game/presentation/CardButton.h"
#include "game/presentation/PresentationFixture.h"
#include "game/progress/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Outline.h"

using namespace sawfly;

namespace {

// Neither white nor black, so the checks can tell the card's original outline restored from one
// that was blackened.
const Color kSceneOutline{0.2f, 0.6f, 1, 1};

struct Cards : sawfly::testing::PresentationFixture {
    DataManager* data = DataManager::Instance();
    GameObject* cardObject = nullptr;
    CardButton* card = nullptr;

    // A card built hidden, as it waits on the title screen; shown by Show().
    void MakeCard(float total, int price, const char* key = "BattaryLevel") {
        // The total goes into both the live data and the store, so the two agree before the card
        // first reads them.
        data->data.TotalScore = total;
        data->SaveData();
        cardObject = world.CreateGameObject("Card");
        // The object stays inactive while its fields are assigned; activating it at the end runs
        // the card's start-up with everything in place.
        cardObject->SetActive(false);
        auto child = [&](const char* name) { return world.CreateGameObject(name, &cardObject->transform()); };
        card = cardObject->AddComponent<CardButton>();
        card->price = price;
        card->dataTypeName = key;
        card->card = cardObject->AddComponent<Button>();
        card->bg = child("bg")->AddComponent<Image>();
        card->Level = child("Level")->AddComponent<Text>();
        card->Price = child("Price")->AddComponent<Text>();
        GameObject* icon = child("icon");
        icon->AddComponent<Image>();
        card->icon = icon->AddComponent<Outline>();
        card->icon->effectColor = kSceneOutline;
        cardObject->SetActive(true);
    }
    // All four signs must agree: the button accepts presses, the background shows, the price is
    // white and the outline has its original colour.
    bool Affordable() const {
        return card->card->interactable && card->bg->gameObject().activeSelf() &&
               card->Price->color == Color(1, 1, 1, 1) && card->icon->effectColor == kSceneOutline;
    }
    // Not simply the opposite of Affordable(): each sign must have its own greyed-out value, so a
    // half-updated card fails both.
    bool Unaffordable() const {
        return !card->card->interactable && !card->bg->gameObject().activeSelf() &&
               card->Price->color == Color(1, 0, 0, 1) && card->icon->effectColor == Color(0, 0, 0, 1);
    }
};

} // namespace

TEST_F(Cards, BuyingSpendsTheTruncatedTotalAndSavesTheLevel) {
    MakeCard(340.7f, 100);
    EXPECT_EQ(card->Level->text, "Level 1"); // first run's upgrade level
    EXPECT_EQ(card->Price->text, "100");
    EXPECT_TRUE(Affordable());
    ASSERT_TRUE(card->card->Press());
    EXPECT_TRUE(Clicked());
    // 340.7 is cut to 340 before the price comes off, which leaves 240 and not 240.7.
    EXPECT_EQ(data->data.TotalScore, 240.f);
    EXPECT_EQ(data->data.BattaryLevel, 2);
    auto& store = Preferences::Current();
    EXPECT_EQ(store.GetFloat("CurrentScore"), 240.f);
    EXPECT_EQ(store.GetInt("BattaryLevel"), 2);
    EXPECT_EQ(store.GetInt("StrengthLevel"), 1);
    EXPECT_EQ(card->Level->text, "Level 2");
    EXPECT_TRUE(Affordable()); // 240 >= 100
    // Two more purchases take 240 to 140 and then to 40, which is below the price of 100.
    card->card->Press();
    card->card->Press();
    EXPECT_EQ(data->data.TotalScore, 40.f);
    EXPECT_EQ(card->Level->text, "Level 4");
    EXPECT_TRUE(Unaffordable());
    EXPECT_FALSE(card->card->Press()); // the control refuses now
    EXPECT_EQ(data->data.TotalScore, 40.f);
}

TEST_F(Cards, ShortOfThePriceTheCardGreysOut) {
    MakeCard(99, 100, "StrengthLevel");
    EXPECT_TRUE(Unaffordable());
    EXPECT_EQ(card->Price->text, "100");
    // Replaces the card the helpers look at, so the next check reads the new card and not the
    // first.
    MakeCard(100, 100, "StrengthLevel");
    EXPECT_TRUE(Affordable()); // exactly the price is enough
}

TEST_F(Cards, LevelTextReadsTheStoreEachTimeTheCardShows) {
    MakeCard(10, 100, "StrengthLevel");
    Preferences::Current().SetInt("StrengthLevel", 3);
    EXPECT_EQ(card->Level->text, "Level 1"); // not followed while shown
    // Hiding and showing the card makes it read the level again.
    cardObject->SetActive(false);
    cardObject->SetActive(true);
    EXPECT_EQ(card->Level->text, "Level 3");
    card->dataTypeName = "NoSuchUpgrade";
    card->StatusUpdate();
    EXPECT_EQ(card->Level->text, "Level 1") << "a missing level reads as the first";
}

// Two cards on screen: each follows the total the other spends, and the total never goes
// below 0, even for a press that reaches a card in the frame it stopped being affordable.
TEST_F(Cards, BothCardsBoughtInTurnNeverTakeTheTotalBelowZero) {
    MakeCard(340.7f, 200, "BattaryLevel");
    // MakeCard overwrites the member, so the first card's pointer is kept here before the second
    // is built.
    CardButton* battery = card;
    MakeCard(340.7f, 200, "StrengthLevel");
    CardButton* strength = card;
    ASSERT_TRUE(battery->card->interactable);
    ASSERT_TRUE(strength->card->interactable);
    ASSERT_TRUE(battery->card->Press());
    EXPECT_EQ(data->data.TotalScore, 140.f);
    // Calls the purchase directly, past the button, which still looks enabled. The total must be
    // checked again at this point: 140 - 200 would leave -60.
    strength->Work(); // before the strength card has seen the new total
    EXPECT_EQ(data->data.TotalScore, 140.f) << "it cannot pay";
    EXPECT_EQ(Preferences::Current().GetInt("StrengthLevel"), 1);
    Frame();
    // The helpers now look at the strength card, the last one built, which needed one frame to
    // notice the other card's purchase.
    EXPECT_TRUE(Unaffordable()) << "the strength card follows the total";
    data->data.TotalScore = 500; // a reward taken while the cards show
    Frame();
    EXPECT_TRUE(Affordable());
}

// Saved levels outside 1 to the top level read as the nearest bound; the top level buys no more.
TEST_F(Cards, LevelsStayWithinTheirRangeAndSayWhatTheNextGives) {
    auto& store = Preferences::Current();
    MakeCard(1000, 100, "BattaryLevel");
    // The largest int: adding one to it would overflow, so the level has to be bounded before it
    // is raised.
    store.SetInt("BattaryLevel", 2147483647);
    cardObject->SetActive(false);
    cardObject->SetActive(true);
    EXPECT_EQ(card->Level->text, "Level 10");
    EXPECT_TRUE(Unaffordable()) << "nothing past the top level";
    // The total of 1000 covers the price, so only the top level can be what stops this purchase.
    card->Work();
    EXPECT_EQ(store.GetInt("BattaryLevel"), 2147483647) << "nothing bought, nothing overflows";
    EXPECT_EQ(data->data.TotalScore, 1000.f);

    MakeCard(1000, 100, "StrengthLevel");
    store.SetInt("StrengthLevel", -5);
    auto* next = world.CreateGameObject("Next", &cardObject->transform())->AddComponent<Text>();
    // The text for the next level is optional; it is attached after the card was shown, so
    // StatusUpdate is needed to fill it.
    card->Next = next;
    card->StatusUpdate();
    EXPECT_EQ(card->Level->text, "Level 1");
    EXPECT_EQ(next->text, "Next: +15% energy a cut");
    ASSERT_TRUE(card->card->Press());
    // The purchase counts from the bounded level 1 and stores 2; counting from the raw -5 would
    // store -4.
    EXPECT_EQ(store.GetInt("StrengthLevel"), 2);
    EXPECT_EQ(data->data.StrengthLevel, 2);
}
