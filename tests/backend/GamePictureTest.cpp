// The game as a player sees it: the main scene with level 1, before and after the title swipe.
#include "app/common/GameSession.h"
#include "backend/sdl/SdlBackend.h"
#include "game/core/GameController.h"
#include "game/presentation/ColorManager.h"
#include "game/presentation/hudManager.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include "support/GlRequired.h"
#include "support/OffscreenSession.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

// Adds up how far the red, green and blue channels lie apart; alpha takes no part. (10, 20, 30)
// against (13, 20, 25) gives 3 + 0 + 5 = 8, and black against white gives 765, so the thresholds
// below are sums over three channels.
int Diff(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// backend and session are references to the pointers inside offscreen, so offscreen has to be
// declared before them.
struct GamePicture : ::testing::Test {
    test::OffscreenSession offscreen{"sawfly-picture"};
    std::unique_ptr<SdlBackend>& backend = offscreen.backend;
    std::unique_ptr<GameSession>& session = offscreen.session;

    void SetUp() override {
        if (!offscreen.Open())
            SAWFLY_WITHOUT_GL(offscreen.error);
        ASSERT_TRUE(offscreen.Start(offscreen.Options(1))) << offscreen.error;
        offscreen.Attach();
    }
    void Frames(int n) { offscreen.Frames(n); }
    int Width() const { return static_cast<int>(backend->drawableSize().x); }
    // Pixels lie row by row from the bottom of the picture: at a width of 540, pixel (2, 3) is
    // element 3 * 540 + 2 = 1622. The index is not checked, so x and y must lie inside the
    // picture.
    Color32 At(const std::vector<Color32>& px, int x, int y) const {
        return px[static_cast<size_t>(y * Width() + x)];
    }
    // Share of pixels inside `r` that differ between two pictures.
    double Changed(const std::vector<Color32>& a, const std::vector<Color32>& b, Rect r) const {
        // Edges are cut to whole pixels and the far edge is left out: y 10.6 with height 5 covers
        // rows 10 to 14. A channel sum of 24 or less counts as unchanged, and a rect that covers
        // no pixels gives 0 instead of dividing by zero.
        int changed = 0, all = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                ++all;
                changed += Diff(At(a, x, y), At(b, x, y)) > 24;
            }
        return all ? double(changed) / all : 0;
    }
    Rect RectOf(const Ref<GameObject>& g) const { return g->GetComponent<RectTransform>()->GetScreenRect(); }
    Rect RectOf(GameObject* g) const { return g->GetComponent<RectTransform>()->GetScreenRect(); }
};

} // namespace

TEST_F(GamePicture, TitleScreenOverLevelOneThenTheInGameHudAfterASwipe) {
    Frames(10);
    hudManager* hud = hudManager::Instance();
    ASSERT_TRUE(hud->StartTheGameButton && hud->InGameHUD);
    std::vector<Color32> title = backend->ReadPixels();
    const int W = Width(), H = static_cast<int>(backend->drawableSize().y);
    // At trusts this size when it indexes, so the test stops here if the picture and the drawable
    // disagree.
    ASSERT_EQ(title.size(), size_t(W) * size_t(H));

    // Packing the channels into one number lets the set count distinct colours: (1, 2, 3) becomes
    // 1 + 512 + 196608 = 197121.
    std::set<std::uint32_t> colours;
    for (const Color32& c : title)
        colours.insert(c.r | c.g << 8 | c.b << 16);
    EXPECT_GT(colours.size(), 100u) << "the picture is flat";

    // The sky down the left edge, where nothing covers it: _Top at the top row, then
    // blending toward _Bottom row by row.
    MaterialPtr sky = RenderSettings::Get().skybox;
    ASSERT_TRUE(sky);
    Color top = sky->GetColor("_Top"), bottom = sky->GetColor("_Bottom");
    for (int y : {H - 1, H - H / 10, H - H / 5}) {
        // With H at 960 the rows are 959, 864 and 768, so v is 1, about 0.90 and about 0.80.
        float v = float(y) / float(H - 1);
        Color32 expected = Color32::FromColor(Color::Lerp(bottom, top, v));
        EXPECT_LE(Diff(At(title, 2, y), expected), 12) << "sky at row " << y;
    }

    // The title text is drawn where the layout puts it, and the settings controls too.
    GameObject* titleText = nullptr;
    for (Transform* c : hud->StartTheGameButton->transform().children())
        if (c->gameObject().name == "Title")
            titleText = &c->gameObject();
    ASSERT_NE(titleText, nullptr);
    Rect tr = RectOf(titleText);
    // y is the rect's lower edge, so the whole title has to lie above the middle.
    EXPECT_GT(tr.y, H / 2) << "the title sits in the upper half";
    int lit = 0;
    for (int y = int(tr.y); y < int(tr.y + tr.height); ++y)
        for (int x = int(tr.x); x < int(tr.x + tr.width); ++x) {
            Color32 c = At(title, x, y);
            lit += c.r > 235 && c.g > 235 && c.b > 235;
        }
    EXPECT_GT(lit, 200) << "white title strokes inside the title's rect";
    EXPECT_FALSE(hud->InGameHUD->activeInHierarchy());

    // A swipe up the middle of the screen starts the level.
    Vec2 start(W * 0.5f, H * 0.3f);
    Input::FeedTouchDown(0, start);
    // Frames run between the touch events so that the game meets the swipe as a movement over
    // time. The six moves add 4% of the height each, taking the finger from 0.3 H to 0.54 H, where
    // it lifts.
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
        Input::FeedTouchMove(0, start + Vec2(0, H * 0.04f * i));
        Frames(1);
    }
    Input::FeedTouchUp(0, start + Vec2(0, H * 0.24f));
    Frames(10);
    EXPECT_EQ(GameController::Instance()->currentGameState, GameState::PLAYING);
    EXPECT_TRUE(hud->InGameHUD->activeInHierarchy());
    EXPECT_FALSE(hud->StartTheGameButton->activeInHierarchy());
    std::vector<Color32> play = backend->ReadPixels();
    // tr was measured on the title screen, so both pictures are compared over the same pixels.
    // Strokes cover just part of that rect, which is why a small share is enough.
    EXPECT_GT(Changed(title, play, tr), 0.05) << "the title is gone";
    EXPECT_GT(Changed(title, play, RectOf(hud->ScoreHUD)), 0.3) << "the score shows";
    EXPECT_GT(Changed(title, play, RectOf(hud->PauseButton)), 0.05) << "the pause control shows";
    EXPECT_GT(Changed(title, play, RectOf(hud->ProgressBarHUD)), 0.1) << "the progress bar shows";
    backend->SaveScreenshot((fs::path(SAWFLY_BINARY_DIR) / "game-playing.png").string());
}

TEST_F(GamePicture, EveryThemeGivesTheLandAndTheTrackColoursOfTheirOwn) {
    Frames(10);
    const int W = Width(), H = static_cast<int>(backend->drawableSize().y);
    ColorManager* colors = ColorManager::Instance();
    ASSERT_NE(colors, nullptr);
    ASSERT_EQ(colors->Skins.size(), 4u);
    // Rows from the bottom: the land left of the track, and the track beside the drone.
    const Vec2 land(W * 0.1f, H * 0.45f), track(W * 0.35f, H * 0.35f);
    std::vector<Color32> landSeen, trackSeen;
    for (size_t theme = 0; theme < colors->Skins.size(); ++theme) {
        // The picture is read before the skin changes, so theme 0 is the skin the game started
        // with, and the number counts changes rather than positions in Skins.
        std::vector<Color32> picture = backend->ReadPixels();
        landSeen.push_back(At(picture, int(land.x), int(land.y)));
        trackSeen.push_back(At(picture, int(track.x), int(track.y)));
        backend->SaveScreenshot(
            (fs::path(SAWFLY_BINARY_DIR) / ("theme-" + std::to_string(theme) + ".png")).string());
        colors->ChangeGameSkin();
        // A frame has to be drawn before ReadPixels can show the new skin.
        Frames(1);
    }
    // Starting b at a + 1 compares each pair once: four themes make six pairs.
    for (size_t a = 0; a < landSeen.size(); ++a)
        for (size_t b = a + 1; b < landSeen.size(); ++b) {
            EXPECT_GT(Diff(landSeen[a], landSeen[b]), 40) << "the land of themes " << a << " and " << b;
            EXPECT_GT(Diff(trackSeen[a], trackSeen[b]), 40) << "the track of themes " << a << " and " << b;
        }
    for (size_t a = 0; a < landSeen.size(); ++a)
        EXPECT_GT(Diff(landSeen[a], trackSeen[a]), 40) << "the track stands out from the land in theme " << a;
}
