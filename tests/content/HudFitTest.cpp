// Every panel of the overlay at the phone and window sizes the game is played at: each text
// inside its box and the screen, no two texts over each other, no text over a control it is
// not part of. Measured as --dump-ui measures: the ink of the glyphs at the size drawn.
#include "content/HudLayout.h"
#include "game/GameComponents.h"
#include "game/presentation/LossReason.h"
#include "game/presentation/hudManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/loading/PlatformComponents.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDump.h"

#include "support/HudWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace sawfly;

namespace {

// Loaded on the first call and shared by all panels and sizes. A failed load is reported on each
// call, so every test that measures with the font fails, not just the first.
const FontAtlas& Font() {
    static FontAtlas font;
    static bool loaded = font.Load(FontAtlas::kRegularPath, FontAtlas::kBoldPath, false);
    EXPECT_TRUE(loaded) << font.error();
    return font;
}

// True when the rectangles share more than `slack` in both directions, so touching edges pass.
// With a spanning 0 to 100, a b starting at 99 does not overlap (99 + 1 < 100 is false), but one
// starting at 98 does.
bool Overlap(const Rect& a, const Rect& b, float slack = 1) {
    return a.x + slack < b.xMax() && b.x + slack < a.xMax() && a.y + slack < b.yMax() &&
           b.y + slack < a.yMax();
}

// Lets the inner rectangle stick out by up to `slack` on each side: with the default, a left edge
// at -1 is inside an outer edge at 0, and one at -2 is not.
bool Inside(const Rect& inner, const Rect& outer, float slack = 1.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMax() <= outer.yMax() + slack;
}

std::string Describe(const UiItem& i) {
    return i.path + " \"" + i.text + "\" [" + std::to_string(int(i.rect.x)) + " " +
           std::to_string(int(i.rect.y)) + " " + std::to_string(int(i.rect.width)) + " " +
           std::to_string(int(i.rect.height)) + "]";
}

struct Panel {
    const char* name;
    std::vector<std::string> checked; // path prefixes of what shows on top; empty: everything
    std::function<void(hudManager&, Transform&)> show;
};

// The parameter is the screen size in pixels. Each test builds a world per panel, puts the overlay
// into that panel's state, lets it run and then measures it.
struct HudFit : ::testing::TestWithParam<Vec2>, test::HudWorld {
    LogCapture log;

    // A fresh overlay, its labels holding the longest texts the game writes.
    void Build() {
        // Replacing the world drops whatever the previous panel switched on.
        NewWorld(GetParam(), /*tweens=*/true);
        BuildHud();
        hud->HUD_Score->text = "123456";
        hud->HUD_Score_Multiplier->text = "x10.6";
        hud->HUD_SceneID->text = "12";
        hud->HUD_levelinfo->text = "12";
        hud->HUD_CameraType->text = "INTERACTIVE_CLOSE_UP_BOSS_BATTLE";
        hud->HUD_level_Score->text = "Score: 123456";
        hud->HUD_level_Multiplier->text = "x: 10.6";
        hud->HUD_level_FinalScore->text = "New Score: 1234567";
        hud->HUD_TitleTotal->text = "TOTAL 1234567";
        hud->HUD_GameOverLevel->text = "LEVEL 12";
        hud->HUD_GameOverScore->text = "SCORE 123456";
        // Longest by number of characters, not by drawn width; the first one wins a tie.
        std::string longest;
        for (LossReason r : {LossReason::EnergyOut, LossReason::DroneDown, LossReason::BeatenByBoss})
            if (LossReasonText(r).size() > longest.size())
                longest = LossReasonText(r);
        hud->HUD_GameOverReason->text = longest;
    }
    // The body of a destructor runs before members and bases go, so the world ends while the log
    // capture and the rest of HudWorld are still there.
    ~HudFit() override { world.reset(); }
    static void Show(const Ref<GameObject>& g, bool on) {
        if (g)
            g->SetActive(on);
    }
    GameObject* Find(const std::string& path) {
        Transform* t = layout.root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // The common start of the panels shown after the title. Those that replace the in-game display
    // switch it off again afterwards, so this has to come first in their show functions.
    void InPlay() {
        Show(hud->StartTheGameButton, false);
        Show(hud->LoadingScreen, false);
        Show(hud->InGameHUD, true);
    }

    // Narrows the collected items to the panel's prefixes, then holds each text against its own
    // box, the screen and every other kept item. Failures do not stop the loop, so one run lists
    // all misfits of a panel.
    void Check(const Panel& panel) {
        SCOPED_TRACE(panel.name);
        const Vec2 screen = Screen::size();
        std::vector<UiItem> all = CollectUiItems(*world, screen, Font());
        std::vector<UiItem> items;
        for (const UiItem& i : all) {
            bool keep = panel.checked.empty();
            // rfind from position 0 can only match at the start, so this is a prefix test:
            // "MainCanvas/PausePanel" keeps that object and everything beneath it. Items behind an
            // open panel are left out, as they are meant to be covered.
            for (const std::string& p : panel.checked)
                keep = keep || i.path.rfind(p, 0) == 0;
            if (keep)
                items.push_back(i);
        }
        const Rect whole(0, 0, screen.x, screen.y);
        int texts = 0;
        for (size_t a = 0; a < items.size(); ++a) {
            const UiItem& t = items[a];
            if (t.kind != "text")
                continue;
            ++texts;
            EXPECT_TRUE(Inside(t.rect, t.box)) << "outside its box: " << Describe(t);
            // No slack here: a glyph may stray slightly from its box, but not off the screen.
            EXPECT_TRUE(Inside(t.rect, whole, 0)) << "off the screen: " << Describe(t);
            for (size_t b = 0; b < items.size(); ++b) {
                const UiItem& o = items[b];
                if (b == a || !Overlap(t.rect, o.rect))
                    continue;
                // The loops meet every pair of texts twice; b > a reports it once.
                if (o.kind == "text" && b > a)
                    ADD_FAILURE() << "texts over each other: " << Describe(t) << " and " << Describe(o);
                // A label may lie on its own button. The added slash makes sure of a real child:
                // "A/Play/Label" belongs to "A/Play", but "A/Play2/Label" does not.
                if (o.kind == "button" && t.path.rfind(o.path + "/", 0) != 0)
                    ADD_FAILURE() << "text over a control it is not part of: " << Describe(t) << " on "
                                  << Describe(o);
            }
        }
        // Without this, a panel that failed to open or a prefix that matches nothing would pass
        // with no text checked.
        EXPECT_GT(texts, 0) << "nothing to read";
        for (const UiItem& i : items) {
            if (i.kind == "button") {
                EXPECT_TRUE(Inside(i.rect, whole, 0)) << "control off the screen: " << Describe(i);
            }
        }
    }
};

TEST_P(HudFit, EveryPanelFitsTheScreen) {
    const std::vector<Panel> panels = {
        {"title",
         {},
         [](hudManager& h, Transform&) {
             Show(h.LoadingScreen, false);
             Show(h.LevelUP, true);
         }},
        {"in play",
         {},
         [this](hudManager& h, Transform&) {
             InPlay();
             Show(h.ScoreHUD, true);
             Show(h.ProgressBarHUD, true);
             Show(h.PauseButton, true);
         }},
        {"boss fight",
         {},
         [this](hudManager& h, Transform&) {
             InPlay();
             h.TurnOffTheUI(true);
         }},
        {"pause",
         {"MainCanvas/PausePanel", "ControlsCanvas"},
         [this](hudManager&, Transform&) {
             InPlay();
             Find("MainCanvas/PausePanel")->SetActive(true);
         }},
        {"stars",
         {"MainCanvas/HUD_LevelStats", "ControlsCanvas"},
         [this](hudManager& h, Transform&) {
             InPlay();
             Show(h.InGameHUD, false);
             Show(h.HUD_LevelStats, true);
             // With every star lit, the panel is measured at its fullest.
             for (auto& s : h.Stars)
                 Show(s, true);
         }},
        {"game over",
         {},
         [this](hudManager& h, Transform&) {
             InPlay();
             Show(h.InGameHUD, false);
             Show(h.GameOverContainer, true);
         }},
        {"last level",
         {"MainCanvas/LastLevelPlayedContainer", "ControlsCanvas"},
         [this](hudManager& h, Transform&) {
             InPlay();
             Show(h.InGameHUD, false);
             Show(h.LastLevelPlayedContainer, true);
         }},
        {"help",
         {"MainCanvas/HUD_popUP"},
         [](hudManager& h, Transform&) {
             Show(h.LoadingScreen, false);
             h.HUD_popMessage->text = "DRAG TO STEER THE DRONE\nTHE SAW CUTS WHAT PASSES THROUGH IT\n"
                                      "SWIPE TO SLASH THE BOSS";
             Show(h.HUD_popUP, true);
         }},
    };
    for (const Panel& p : panels) {
        Build(); // each panel from the state the layout starts in
        p.show(*hud, layout.root->transform());
        // Measuring straight after show would catch springing panels at a passing size.
        world->StepFrames(30); // panels that spring up have settled
        Check(p);
    }
}

// Three upright sizes and one on its side, 844x390, where height is scarcest.
INSTANTIATE_TEST_SUITE_P(PhonesAndWindow, HudFit,
                         ::testing::Values(Vec2(390, 844), Vec2(540, 960), Vec2(1170, 2532), Vec2(844, 390)),
                         [](const ::testing::TestParamInfo<Vec2>& i) {
                             // Test names may hold only letters, digits and underscores; the casts
                             // keep out the decimal point, giving "390x844".
                             return std::to_string(int(i.param.x)) + "x" + std::to_string(int(i.param.y));
                         });

} // namespace
