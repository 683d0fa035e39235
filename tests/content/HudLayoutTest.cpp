/*
 * Builds the HUD in a fresh world for each test and drives it the way a player would, with fed
 * touches and stepped frames. The fixture's constructor makes the world and then the layout; tests
 * find controls by their path under `layout.root` and check the result through `hud`, the game
 * controller and the audio and haptics services. Each touch event is followed by a frame, so
 * effects are read only after the world has stepped. The tests cover wiring, play and pause,
 * saving and loading, button feedback, the reward panel and the star animation.
 */
#include "content/HudLayout.h"
#include "content/HudSprites.h"
#include "game/GameComponents.h"
#include "game/core/GameController.h"
#include "game/presentation/hudManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/loading/PlatformComponents.h"
#include "platform/loading/SceneLoader.h"
#include "platform/loading/SceneWriter.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Screen.h"
#include "platform/services/HapticsRecorder.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include "support/HudWorld.h"

#include <gtest/gtest.h>

#include <memory>

using namespace sawfly;

namespace {

// Names every stored reference of a component that points at nothing, and every empty asset.
struct UnsetFields : FieldVisitor {
    std::vector<std::string> unset;
    std::string path;
    // The visitor only inspects. Plain values are passed over, since a number, flag or text has no
    // unset state to report.
    bool Reading() const override { return false; }
    void Value(std::string_view, bool&) override {}
    void Value(std::string_view, std::int64_t&) override {}
    void Value(std::string_view, double&) override {}
    void Value(std::string_view, std::string&) override {}
    void Floats(std::string_view, float*, int) override {}
    void Reference(std::string_view name, Handle& h, const RefKind&) override {
        if (!HandleTable::Get().Resolve(h))
            unset.push_back(path + std::string(name));
    }
    void Asset(std::string_view name, std::string& asset, const AssetKind&) override {
        if (asset.empty())
            unset.push_back(path + std::string(name));
    }
    // Prefixes the names reported inside the record: a reference `icon` in a record `a` comes out
    // as `a.icon`.
    void BeginRecord(std::string_view name) override { path += std::string(name) + "."; }
    void EndRecord() override { path.clear(); }
    // An empty list has no elements to visit, so it is reported itself, as in `Stars (empty)`. The
    // count is left as it is.
    void BeginList(std::string_view name, size_t& count) override {
        if (count == 0)
            unset.push_back(std::string(name) + " (empty)");
        path = std::string(name) + "[]";
    }
    void EndList() override { path.clear(); }
};

// As a member, `log` is constructed before the constructor body runs, so it already exists while
// the HUD is built. The first test relies on that when it expects no lines.
struct HudLayoutFixture : ::testing::Test, test::HudWorld {
    LogCapture log;

    HudLayoutFixture() {
        NewWorld();
        Build();
    }
    void NewWorld() { HudWorld::NewWorld({540, 960}); }
    void Build() { BuildHud(); }
    void Frame(int n = 1) { world->StepFrames(n); }
    GameState State() { return GameController::Instance()->currentGameState; }

    // A finger put down at `from`, dragged to `to` and lifted (screen pixels).
    void Drag(Vec2 from, Vec2 to) {
        Input::FeedTouchDown(1, from);
        Frame();
        // Four even steps, a frame each: from y = 300 to 700 the finger is at 400, 500, 600 and
        // 700. Dividing by `4.f` matters, as integer division would leave the first three moves at
        // the start.
        for (int i = 1; i <= 4; ++i) {
            Input::FeedTouchMove(1, from + (to - from) * (i / 4.f));
            Frame();
        }
        Input::FeedTouchUp(1, to);
        Frame();
    }
    // A tap in the middle of the named control, found by its path under the layout.
    void Tap(const std::string& path) {
        Transform* t = layout.root->transform().Find(path);
        // A failed assertion here leaves only `Tap`; the calling test carries on.
        ASSERT_NE(t, nullptr) << path;
        // Worked out anew on each tap, so the touch lands on the control where it stands now.
        Vec2 at = t->gameObject().GetComponent<RectTransform>()->GetScreenRect().center();
        Input::FeedTouchDown(1, at);
        Frame();
        Input::FeedTouchUp(1, at);
        Frame();
    }
    // False for an unset reference too, and for an object whose parent is switched off.
    static bool Shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
};

// Lists the tree depth first, parents before children, as paths from `g`: A holding B holding C
// gives A, A/B, A/B/C. Comparing two lists therefore also catches children in a different order.
std::vector<std::string> Names(GameObject* g) {
    std::vector<std::string> out{g->name};
    for (Transform* c : g->transform().children())
        for (auto& n : Names(&c->gameObject()))
            out.push_back(g->name + "/" + n);
    return out;
}

} // namespace

TEST_F(HudLayoutFixture, EveryHudReferenceIsSet) {
    UnsetFields check;
    hud->VisitFields(check);
    EXPECT_TRUE(check.unset.empty()) << ::testing::PrintToString(check.unset);
    EXPECT_EQ(hud->Stars.size(), 3u);
    EXPECT_EQ(Assets::FindSprite(hud->SoundON), hud->SoundHUD->sprite());
    ASSERT_NE(Assets::FindSprite(hud->SoundOFF), nullptr);
    EXPECT_TRUE(Shown(hud->StartTheGameButton));
    EXPECT_FALSE(Shown(hud->InGameHUD));
    EXPECT_FALSE(Shown(hud->LevelUP)); // nothing to spend on a first run
    // The streamed message is evaluated only when the expectation fails, so `front()` is not
    // called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(HudLayoutFixture, TitleSwipeStartsPlayAndControlsAnswerTouches) {
    Tap("ControlsCanvas/CanvasMode");
    EXPECT_FALSE(layout.mainCanvas->enabled());
    // This control sits under `ControlsCanvas`, so it can still be tapped while the main canvas is
    // disabled.
    Tap("ControlsCanvas/CanvasMode");
    EXPECT_TRUE(layout.mainCanvas->enabled());

    Tap("MainCanvas/StartTheGameButton/Settings/Sound");
    EXPECT_EQ(AudioListener::volume(), 0.f);
    EXPECT_EQ(hud->SoundHUD->sprite(), Assets::FindSprite(HudSpriteNames::kSoundOff));
    EXPECT_EQ(State(), GameState::PAUSE); // a touch on a control is no swipe

    Drag({270, 300}, {270, 700});
    EXPECT_EQ(State(), GameState::PLAYING);
    EXPECT_FALSE(Shown(hud->StartTheGameButton));
    EXPECT_TRUE(Shown(hud->InGameHUD));
    EXPECT_TRUE(Shown(hud->PauseButton));

    Transform* panel = layout.root->transform().Find("MainCanvas/PausePanel");
    Tap("MainCanvas/InGameHUD/PauseButton");
    EXPECT_EQ(State(), GameState::PAUSE);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    Tap("MainCanvas/PausePanel/Card/ResumeButton");
    EXPECT_EQ(State(), GameState::PLAYING);
    EXPECT_FALSE(panel->gameObject().activeSelf());

    GameController::Instance()->GameOver();
    EXPECT_TRUE(Shown(hud->GameOverContainer));
    EXPECT_TRUE(Shown(hud->GameOver_Camera));
}

TEST_F(HudLayoutFixture, SameTreeEveryTimeAndItsWiringSurvivesASaveAndLoad) {
    const std::vector<std::string> first = Names(layout.root);
    // Names and text are kept as plain values, to be compared after a second world and HUD have
    // been made.
    const std::string text = SceneWriter::Write({&hud->gameObject()});

    NewWorld();
    Build();
    EXPECT_EQ(Names(layout.root), first);
    EXPECT_EQ(SceneWriter::Write({&hud->gameObject()}), text);

    // The saved HUD, loaded into a fresh world: its controls still work.
    NewWorld();
    world->SetActiveScene(world->CreateScene("loaded", 0));
    LoadResult loaded = SceneLoader::LoadText(*world, text, "hud.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    ASSERT_EQ(loaded.roots.size(), 1u);
    // `Tap` searches under `layout.root`, so it must point into the loaded copy. `hud` is not
    // moved over, which is why the vibration icon is looked up by path below.
    layout.root = &loaded.roots.front()->transform().Find("HUD Layout")->gameObject();
    Frame();
    Transform* off =
        layout.root->transform().Find("MainCanvas/StartTheGameButton/Settings/Vibration/VibrationOFF");
    ASSERT_NE(off, nullptr);
    Tap("MainCanvas/StartTheGameButton/Settings/Vibration");
    EXPECT_TRUE(off->gameObject().activeSelf());
}

TEST_F(HudLayoutFixture, AHeldControlShrinksAndDarkensUntilTheFingerLeavesIt) {
    Transform* t = layout.root->transform().Find("MainCanvas/StartTheGameButton/Settings/Sound");
    ASSERT_NE(t, nullptr);
    auto* sound = t->gameObject().GetComponent<Button>();
    const Vec2 at = t->gameObject().GetComponent<RectTransform>()->GetScreenRect().center();
    Input::FeedTouchDown(1, at);
    Frame();
    EXPECT_TRUE(sound->held());
    EXPECT_FLOAT_EQ(t->localScale().x, sound->pressedScale);
    EXPECT_EQ(sound->CurrentTint(), sound->pressedTint);
    Input::FeedTouchMove(1, at + Vec2(0, 300)); // slid off: no longer pressed
    Frame();
    EXPECT_FALSE(sound->held());
    EXPECT_FLOAT_EQ(t->localScale().x, 1);
    Input::FeedTouchUp(1, at + Vec2(0, 300));
    Frame();
    // A click would have muted the sound, as the tap in the title test does.
    EXPECT_EQ(AudioListener::volume(), 1.f) << "a press that slid off clicks nothing";
    EXPECT_EQ(sound->CurrentTint(), Color(1, 1, 1, 1));
}

TEST_F(HudLayoutFixture, AClaimedRewardShowsItAndANewPanelOffersItAgain) {
    GameController* gc = GameController::Instance();
    gc->GAME_SCORE = 200;
    gc->SCORE_MULTIPLIER = 1.5f;
    hud->ShowStars(3, 1);
    Button* reward = hud->TakeRewardButton.Get();
    Text* caption = reward->gameObject().GetComponentInChildren<Text>();
    // A copy, because claiming replaces the caption's text.
    const std::string offer = caption->text;
    Tap("MainCanvas/HUD_LevelStats/Card/TakeRewardButton");
    EXPECT_FALSE(reward->interactable);
    EXPECT_EQ(caption->text, "CLAIMED");
    EXPECT_EQ(reward->CurrentTint(), reward->disabledTint);
    // Read after the first claim, so any change from here on comes from the second tap.
    const int total = gc->TOTAL_SCORE;
    Tap("MainCanvas/HUD_LevelStats/Card/TakeRewardButton");
    EXPECT_EQ(gc->TOTAL_SCORE, total) << "claimed once";
    hud->ResetLevelStats();
    hud->ShowStars(1, 2);
    EXPECT_TRUE(reward->interactable);
    EXPECT_EQ(caption->text, offer);
}

TEST_F(HudLayoutFixture, TheStarsPopInOneAfterAnotherAsTheScoreCountsUp) {
    // Added before `ShowStars`, so that the tweens it starts are advanced by the frames below.
    world->EmplaceSystem<TweenManager>(*world);
    GameController::Instance()->GAME_SCORE = 400;
    hud->ShowStars(3, 1);
    std::vector<Transform*> stars;
    for (auto& s : hud->Stars) {
        ASSERT_TRUE(Shown(s));
        stars.push_back(&s->transform());
        EXPECT_FLOAT_EQ(s->transform().localScale().x, 0) << "each waits for its turn";
    }
    EXPECT_EQ(hud->HUD_level_Score->text, "Score: 0");
    // At 60 frames a second this is 0.3 s, partway through the count.
    Frame(18);
    const std::string midway = hud->HUD_level_Score->text;
    EXPECT_NE(midway, "Score: 0") << "counting";
    EXPECT_NE(midway, "Score: 400") << "counting";
    const float interval = hud->StarInterval;
    // The target time runs from `ShowStars`, so the 18 frames already stepped are taken off: an
    // interval of 0.6 gives (0.6 + 0.4) * 60 = 60, leaving 42.
    Frame(static_cast<int>((interval + 0.4f) * 60) - 18); // the first has popped
    EXPECT_NEAR(stars[0]->localScale().x, 1, 1e-3f);
    EXPECT_LT(stars[1]->localScale().x, 0.9f);
    EXPECT_FLOAT_EQ(stars[2]->localScale().x, 0);
    // Two more intervals bring the remaining stars their turns, and 30 frames let the last one
    // finish.
    Frame(static_cast<int>(interval * 2 * 60) + 30);
    for (Transform* s : stars)
        EXPECT_NEAR(s->localScale().x, 1, 1e-3f);
    EXPECT_EQ(hud->HUD_level_Score->text, "Score: 400");
}

TEST_F(HudLayoutFixture, TheVibrationControlSwitchesTheRumble) {
    Services::SetHaptics(std::make_unique<HapticsRecorder>());
    GameController* gc = GameController::Instance();
    // The game's flag and the service start out agreeing, so the first tap has to switch both off.
    gc->RUMBLE_ENABLED = true;
    Services::Haptics().SetEnabled(true);
    Tap("MainCanvas/StartTheGameButton/Settings/Vibration");
    EXPECT_TRUE(Shown(hud->VibrationOFF));
    EXPECT_FALSE(gc->RUMBLE_ENABLED);
    EXPECT_FALSE(Services::Haptics().Enabled());
    Tap("MainCanvas/StartTheGameButton/Settings/Vibration");
    EXPECT_TRUE(Shown(hud->VibrationON));
    EXPECT_TRUE(gc->RUMBLE_ENABLED);
    EXPECT_TRUE(Services::Haptics().Enabled());
    // The service is reached through static calls and outlasts the fixture, so the recorder is not
    // left in place for later tests.
    Services::SetHaptics(nullptr);
}
