// The endings in the window, offscreen, played by the autoplayer: the close-up with the
// tube stack and the jelly rain, and the boss fight with the boss standing in its container.
// Each starts at the first level of its ending (the saved level is set to it), is played
// without drawing up to the ending, and only then drawn.
#include "app/common/GameSession.h"
#include "backend/sdl/SdlBackend.h"
#include "game/core/GameController.h"
#include "game/core/GlobalVariables.h"
#include "game/endgame/EnemyBoss.h"
#include "game/endgame/TubeContainerScript.h"
#include "game/player/PlayerScript.h"
#include "game/player/SpecialSawControls.h"
#include "game/presentation/LossReason.h"
#include "game/presentation/hudManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include "support/EndingLevels.h"
#include "support/GlRequired.h"
#include "support/OffscreenSession.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

struct EndingPicture : ::testing::Test {
    test::OffscreenSession offscreen{"sawfly-ending-picture"};
    // These references name the members of `offscreen`, which must therefore be declared before
    // them. Assigning or resetting `session` here changes the one that `offscreen` holds.
    std::unique_ptr<SdlBackend>& backend = offscreen.backend;
    std::unique_ptr<GameSession>& session = offscreen.session;
    const fs::path& data = offscreen.data;

    void SetUp() override {
        if (!offscreen.Open())
            SAWFLY_WITHOUT_GL(offscreen.error);
    }
    // Plays level `level` undrawn until `seconds` after its finish line.
    void PlayToEnding(int level, float seconds) {
        ASSERT_GT(level, 0);
        // The progress has to be on disk before the session starts, since it is what makes the
        // session begin at this level.
        test::SaveProgressAt(data, level);
        ASSERT_TRUE(offscreen.Start(offscreen.Options(2, /*autoplay=*/true))) << offscreen.error;
        // Runs until the ending begins, for at most 10800 frames or three minutes of game time.
        // The assertion after it tells an ending reached from a loop that ran out.
        for (int i = 0; i < 60 * 60 * 3 && !test::InEnding(); ++i)
            session->Frame(1.f / 60);
        ASSERT_TRUE(test::InEnding()) << "the level never reached its finish line: " << session->Summary();
        // The wait is cut to whole frames: 1.5 seconds gives 90.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            session->Frame(1.f / 60);
        // A level already won or lost would show its result instead of the ending, so the picture
        // would prove nothing.
        ASSERT_EQ(GameController::Instance()->currentGameState, GameState::PLAYING) << session->Summary();
        // The backend is attached only now, after the long undrawn part. One polled frame then
        // runs with it in place before anything is measured.
        backend->Attach(session->world());
        backend->PollEvents();
        session->Frame(1.f / 60);
    }
    // Pixels that change when `renderers` (or images) are hidden, and their mean position.
    struct Seen {
        int changed = 0;
        // In pixels; it stays (0, 0) when nothing changed, so check `changed` before relying on
        // it.
        Vec2 centre{0};
    };
    // Finds what the given renderers add to the picture by drawing with and without them. No frame
    // is stepped in between, so nothing else in the scene moves and the difference is theirs.
    // Pixels hidden behind something else do not count, as they look the same both times.
    template <class T> Seen Look(const std::vector<T*>& renderers) {
        backend->Render();
        std::vector<Color32> picture = backend->ReadPixels();
        std::vector<T*> hidden;
        for (T* r : renderers)
            if (r->enabled()) {
                // Only renderers that were enabled are remembered, so those already off stay off
                // afterwards. One listed twice is hidden once, since it is off when met again.
                r->SetEnabled(false);
                hidden.push_back(r);
            }
        backend->Render();
        std::vector<Color32> without = backend->ReadPixels();
        for (T* r : hidden)
            r->SetEnabled(true);
        // Draws the full picture again, so a screenshot saved after Look shows the scene with
        // nothing hidden.
        backend->Render();
        Seen s;
        const int w = static_cast<int>(backend->drawableSize().x);
        for (size_t i = 0; i < picture.size(); ++i) {
            const Color32 &a = picture[i], &b = without[i];
            // The three channel differences are summed: 10 + 10 + 10 is still ignored, 31 counts.
            // This keeps faint changes out of the count and the centre.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 30)
                continue;
            ++s.changed;
            // Turns the index back into column and row: at a width of 540, index 1090 is column
            // 10, row 2.
            s.centre += Vec2(static_cast<float>(static_cast<int>(i) % w),
                             static_cast<float>(static_cast<int>(i) / w));
        }
        // Avoids a division by zero when hiding the renderers changed nothing.
        if (s.changed)
            s.centre /= static_cast<float>(s.changed);
        return s;
    }
    // The tests compare counts with a share of this, so they do not depend on the window's size.
    // For 540x960 it is 518400, and a fiftieth is 10368.
    int Pixels() const { return static_cast<int>(backend->drawableSize().x * backend->drawableSize().y); }
};

} // namespace

TEST_F(EndingPicture, TheCloseUpShowsTheRisenTubeStackInTheMiddleOfTheFrame) {
    PlayToEnding(test::FirstLevelWith(EndingType::INTERACTIVE_CLOSE_UP), 3);
    auto* tubes = session->world().FindObjectOfType<TubeContainerScript>();
    ASSERT_NE(tubes, nullptr);
    Transform* stack = tubes->ParetnContainer.Get();
    ASSERT_NE(stack, nullptr);
    ASSERT_GT(stack->childCount(), 0);
    Seen s = Look(stack->gameObject().GetComponentsInChildren<Renderer>());
    backend->SaveScreenshot((fs::path(SAWFLY_BINARY_DIR) / "ending-close-up.png").string());
    EXPECT_GT(s.changed, Pixels() / 50) << "the tubes take a good part of the frame";
    const Vec2 size = backend->drawableSize();
    // The mean position must fall in the middle half across and the middle 70% up and down: for
    // 540x960, x between 135 and 405 and y between 144 and 816.
    EXPECT_GT(s.centre.x, size.x * 0.25f);
    EXPECT_LT(s.centre.x, size.x * 0.75f);
    EXPECT_GT(s.centre.y, size.y * 0.15f);
    EXPECT_LT(s.centre.y, size.y * 0.85f);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Vec3 p = cam->WorldToScreenPoint(stack->position(), size);
    EXPECT_GT(p.z, 0) << "in front of the camera";
}

TEST_F(EndingPicture, TheBossFightShowsTheWholeBossAboveASmallDrone) {
    PlayToEnding(test::FirstLevelWith(EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE), 2);
    auto* boss = session->world().FindObjectOfType<EnemyBoss>();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(boss->FightRoutine) << "the fight has begun";
    // Every corner of every part of the boss is on the screen (its bursts of particles may fly off).
    const std::vector<Renderer*> parts = boss->gameObject().GetComponentsInChildren<Renderer>();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vec2 screen = backend->drawableSize();
    for (Renderer* r : parts) {
        Bounds b;
        // Disabled renderers, particle systems and renderers that report no bounds have no corners
        // to test.
        if (!r->enabled() || dynamic_cast<ParticleSystemRenderer*>(r) || !r->GetWorldBounds(b))
            continue;
        for (int k = 0; k < 8; ++k) {
            // The three bits of k choose the side on each axis, so 0 to 7 visit all eight corners.
            // For k = 5, bits 0 and 2 are set, giving +x, -y, +z.
            const Vec3 corner = b.center + b.extents * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
            const Vec3 p = cam->WorldToScreenPoint(corner, screen);
            // Depth is checked as well, because a point behind the camera can still project to
            // coordinates within the screen.
            EXPECT_GT(p.z, 0) << r->gameObject().name;
            EXPECT_GE(p.x, 0) << r->gameObject().name;
            EXPECT_LE(p.x, screen.x) << r->gameObject().name;
            EXPECT_GE(p.y, 0) << r->gameObject().name;
            EXPECT_LE(p.y, screen.y) << r->gameObject().name;
        }
    }
    auto* ps = session->world().FindObjectOfType<PlayerScript>();
    ASSERT_NE(ps, nullptr);
    std::vector<Renderer*> rig = ps->gameObject().GetComponentsInChildren<Renderer>();
    // The saw is looked up apart from the player and may be absent; when found, its parts are
    // measured together with the drone's.
    if (auto* saw = session->world().FindObjectOfType<SpecialSawControls>())
        for (Renderer* r : saw->gameObject().GetComponentsInChildren<Renderer>())
            rig.push_back(r);
    Seen drone = Look(rig);
    EXPECT_LT(drone.changed, Pixels() / 4) << "the drone and saw cover a quarter of the screen at most";
    Seen s = Look(parts);
    // Both centres come from the same kind of picture, in which a smaller y is taken as lower on
    // the screen.
    EXPECT_LT(drone.centre.y, s.centre.y) << "the drone is below the boss";

    backend->SaveScreenshot((fs::path(SAWFLY_BINARY_DIR) / "ending-boss.png").string());
    EXPECT_GT(s.changed, Pixels() / 30) << "the boss takes a good part of the frame";
    const Vec2 size = backend->drawableSize();
    EXPECT_GT(s.centre.x, size.x * 0.25f);
    EXPECT_LT(s.centre.x, size.x * 0.75f);
    EXPECT_GT(s.centre.y, size.y * 0.15f);
    EXPECT_LT(s.centre.y, size.y * 0.85f);
}

TEST_F(EndingPicture, APunchCracksTheScreenOverTheWholeFrame) {
    PlayToEnding(test::FirstLevelWith(EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE), 1.5f);
    auto* boss = session->world().FindObjectOfType<EnemyBoss>();
    ASSERT_NE(boss, nullptr);
    Image* crack = boss->CrackImageHolder.Get();
    ASSERT_NE(crack, nullptr);
    ASSERT_FALSE(boss->BossDefeated);
    boss->EnableCrack(); // a punch lands
    backend->PollEvents();
    session->Frame(1.f / 60);
    ASSERT_TRUE(crack->enabled());
    // Look needs only enabled and SetEnabled, so it measures a UI image the same way as a
    // renderer.
    Seen s = Look(std::vector<Image*>{crack});
    backend->SaveScreenshot((fs::path(SAWFLY_BINARY_DIR) / "ending-crack.png").string());
    EXPECT_GT(s.changed, Pixels() / 20) << "the crack's lines run across the screen";
    // Together with the line above this sets a band: for 518400 pixels, more than 25920 and fewer
    // than 259200 must change.
    EXPECT_LT(s.changed, Pixels() / 2) << "lines, not a cover";
    const Vec2 size = backend->drawableSize();
    EXPECT_NEAR(s.centre.x, size.x / 2, size.x * 0.25f);
    EXPECT_NEAR(s.centre.y, size.y / 2, size.y * 0.25f);
}

// The game-over panel names what ended the level, and shows its level, its score and the
// player's drone.
TEST_F(EndingPicture, TheGameOverPanelSaysHowTheLevelWasLost) {
    // One way to lose: the ending that picks the level, whether to play on into that ending before
    // losing, and the reason the panel must give. `name` also goes into the screenshot's file
    // name.
    struct Case {
        const char* name;
        EndingType ending;
        bool inEnding;
        LossReason reason;
    };
    for (const Case& c :
         {Case{"energy", EndingType::INTERACTIVE_CLOSE_UP, false, LossReason::EnergyOut},
          Case{"propellers", EndingType::INTERACTIVE_CLOSE_UP, false, LossReason::DroneDown},
          Case{"boss", EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE, true, LossReason::BeatenByBoss}}) {
        SCOPED_TRACE(c.name);
        // From the second case on, the previous session is detached before it is destroyed, and
        // its data is removed so that no progress carries over.
        if (session) {
            backend->Detach();
            session.reset();
            fs::remove_all(data);
        }
        const int level = test::FirstLevelWith(c.ending);
        if (c.inEnding) {
            PlayToEnding(level, 1.5f);
        } else {
            test::SaveProgressAt(data, level);
            ProgramOptions o;
            o.headless = true;
            o.autoplay = true;
            o.seed = 2;
            o.dataDir = data.string();
            o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
            session = std::make_unique<GameSession>(o);
            ASSERT_TRUE(session->Start()) << session->error();
            // Six seconds of play, 360 frames, bring the level under way; the assertion below
            // makes sure it has not already ended.
            for (int i = 0; i < 60 * 6; ++i)
                session->Frame(1.f / 60);
            ASSERT_EQ(GameController::Instance()->currentGameState, GameState::PLAYING);
            backend->Attach(session->world());
        }
        auto* ps = session->world().FindObjectOfType<PlayerScript>();
        ASSERT_NE(ps, nullptr);
        // Propellers are taken until the level ends, in at most 12 tries. The other two cases both
        // empty the energy meter: during the run that must be reported as EnergyOut, in the boss
        // fight as BeatenByBoss.
        if (c.reason == LossReason::DroneDown)
            for (int i = 0; i < 12 && GameController::Instance()->currentGameState == GameState::PLAYING; ++i)
                ps->AttemptAKill();
        else
            ps->Energy = 0.00001f; // the next drain step empties it
        // Half a second for the loss to take effect and the panel to be filled in before its texts
        // are read.
        for (int i = 0; i < 30; ++i) {
            backend->PollEvents();
            session->Frame(1.f / 60);
        }
        ASSERT_EQ(GameController::Instance()->currentGameState, GameState::GAMEOVER);
        hudManager* hud = hudManager::Instance();
        ASSERT_TRUE(hud->GameOverContainer->activeInHierarchy());
        EXPECT_EQ(hud->HUD_GameOverReason->text, LossReasonText(c.reason));
        EXPECT_EQ(hud->HUD_GameOverLevel->text, "LEVEL " + std::to_string(level));
        EXPECT_EQ(hud->HUD_GameOverScore->text,
                  "SCORE " + std::to_string(GameController::Instance()->GAME_SCORE));
        // The drone shows in its viewport: the body and the rotors of the propellers left.
        Seen drone = Look(std::vector<Renderer*>{hud->GameOverDroid.Get()});
        // A four-hundredth of the picture, 1296 pixels at 540x960, is enough, as the drone fills
        // only a small viewport.
        EXPECT_GT(drone.changed, Pixels() / 400) << "the game-over drone is drawn";
        size_t rotorsShown = 0;
        // Empty slots and inactive rotors add 0, so this counts the rotors that show.
        for (const auto& r : hud->GameOverRotors)
            rotorsShown += r && r->gameObject().activeInHierarchy();
        // Lives are held at 0 or above before the cast, since a negative number would become a
        // huge unsigned one.
        EXPECT_EQ(rotorsShown, static_cast<size_t>(std::max(ps->Lives, 0)));
        backend->SaveScreenshot(
            (fs::path(SAWFLY_BINARY_DIR) / ("game-over-" + std::string(c.name) + ".png")).string());
    }
}
