// Level 1 in the window, offscreen, a few seconds into the run under the autoplayer: the
// drone, the saw hanging under it and figures on the track are in the picture, each where
// the camera puts it and in its own colours.
#include "app/common/GameSession.h"
#include "backend/sdl/SdlBackend.h"
#include "game/actors/EnemyScript.h"
#include "game/core/GameController.h"
#include "game/player/PlayerScript.h"
#include "game/player/SpecialSawControls.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "support/GlRequired.h"
#include "support/OffscreenSession.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

struct Seen {
    int changed = 0; // pixels that change when the thing is hidden
    Vec3 colour{0};  // their mean colour in the picture, 0 to 1
    Vec2 centre{0};  // mean position of those pixels
};

struct RunPicture : ::testing::Test {
    test::OffscreenSession offscreen{"sawfly-run-picture"};
    std::unique_ptr<SdlBackend>& backend = offscreen.backend;
    std::unique_ptr<GameSession>& session = offscreen.session;

    void SetUp() override {
        if (!offscreen.Open())
            SAWFLY_WITHOUT_GL(offscreen.error);
        ASSERT_TRUE(offscreen.Start(offscreen.Options(1, /*autoplay=*/true))) << offscreen.error;
        offscreen.Attach();
    }
    void Frames(int n) { offscreen.Frames(n); }
    // Hides `renderers`, draws the same frame again and compares it with `picture`.
    Seen Look(const std::vector<Renderer*>& renderers, const std::vector<Color32>& picture) {
        std::vector<Renderer*> hidden;
        for (Renderer* r : renderers)
            if (r->enabled()) {
                r->SetEnabled(false);
                hidden.push_back(r);
            }
        backend->Render();
        std::vector<Color32> without = backend->ReadPixels();
        for (Renderer* r : hidden)
            r->SetEnabled(true);
        backend->Render();
        Seen s;
        int w = static_cast<int>(backend->drawableSize().x);
        for (size_t i = 0; i < picture.size(); ++i) {
            const Color32 &a = picture[i], &b = without[i];
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 30)
                continue;
            ++s.changed;
            s.colour += Vec3(a.r, a.g, a.b) / 255.f;
            s.centre += Vec2(static_cast<float>(static_cast<int>(i) % w),
                             static_cast<float>(static_cast<int>(i) / w));
        }
        if (s.changed) {
            s.colour /= static_cast<float>(s.changed);
            s.centre /= static_cast<float>(s.changed);
        }
        return s;
    }
    static std::vector<Renderer*> RenderersUnder(GameObject& g) {
        return g.GetComponentsInChildren<Renderer>();
    }
};

// The direction of a colour, so that light and shade do not count.
float Likeness(Vec3 a, Color b) {
    Vec3 bb(b.r, b.g, b.b);
    if (glm::length(a) < 1e-4f || glm::length(bb) < 1e-4f)
        return 0;
    return glm::dot(glm::normalize(a), glm::normalize(bb));
}

} // namespace

TEST_F(RunPicture, TheDroneTheSawUnderItAndFiguresOnTheTrackAreInTheFrame) {
    Frames(40);
    auto* gc = GameController::Instance();
    ASSERT_EQ(gc->currentGameState, GameState::PLAYING) << "the autoplayer swiped the title";
    Frames(150); // two and a half seconds of the run
    ASSERT_EQ(gc->currentGameState, GameState::PLAYING);
    World& world = session->world();
    PlayerScript* player = world.FindObjectOfType<PlayerScript>();
    SpecialSawControls* saw = world.FindObjectOfType<SpecialSawControls>();
    ASSERT_TRUE(player && saw);
    std::vector<Color32> picture = backend->ReadPixels();
    backend->SaveScreenshot((fs::path(SAWFLY_BINARY_DIR) / "game-run.png").string());

    // The drone: what is drawn under the player's object but not under the saw.
    std::vector<Renderer*> sawParts = RenderersUnder(saw->gameObject()), droneParts;
    for (Renderer* r : RenderersUnder(player->gameObject()))
        if (std::find(sawParts.begin(), sawParts.end(), r) == sawParts.end())
            droneParts.push_back(r);
    ASSERT_FALSE(droneParts.empty());
    Seen drone = Look(droneParts, picture);
    Seen blade = Look(sawParts, picture);
    EXPECT_GT(drone.changed, 400) << "the drone is in the picture";
    EXPECT_GT(blade.changed, 100) << "the saw is in the picture";
    EXPECT_LT(blade.centre.y, drone.centre.y) << "the saw hangs under the drone";

    // Where the camera puts them.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Vec3 dronePoint = cam->WorldToScreenPoint(player->transform().position(), backend->drawableSize());
    EXPECT_LT(glm::distance(Vec2(dronePoint), drone.centre), backend->drawableSize().x * 0.2f);

    // Figures ahead on the track, in the colours of their own materials.
    int figuresSeen = 0;
    for (EnemyScript* f : world.FindObjectsOfType<EnemyScript>()) {
        std::vector<Renderer*> parts = RenderersUnder(f->gameObject());
        if (parts.empty() || !parts[0]->sharedMaterial())
            continue;
        Seen s = Look(parts, picture);
        if (s.changed < 30)
            continue;
        ++figuresSeen;
        EXPECT_GT(Likeness(s.colour, parts[0]->sharedMaterial()->color()), 0.9f) << f->gameObject().name;
    }
    EXPECT_GE(figuresSeen, 3) << "figures walk the track ahead";
}
