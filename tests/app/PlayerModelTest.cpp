// The player models in a small scene: a drone on its rig under a camera, and one hazard that
// comes into view straight ahead. The autoplayer's touches are watched as they are fed.
#include "app/common/Autoplayer.h"
#include "game/actors/BadCollectables.h"
#include "game/core/GameController.h"
#include "game/player/Health.h"
#include "game/player/MovementScript.h"
#include "game/player/PlayerScript.h"
#include "game/support/HudFixture.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace sawfly;

namespace {

// Steps an Autoplayer by hand through a tiny world and records the input events it feeds, to
// measure how soon each skill reacts. ModelScene builds the scene and installs a feed filter that
// stamps each event with the current frame; Play brings the hazard into view at a chosen frame and
// lets the player act before the scene moves; FirstSteer then searches the record. The comparisons
// hold because the record, showAt and the player's reaction time are counted in the same frames.
struct Fed {
    int frame;
    InputEvent event;
};

struct ModelScene : sawfly::testing::HudFixture {
    GameController* gc = nullptr;
    BadCollectables* hazard = nullptr;
    std::vector<Fed> fed;
    int frame = 0;

    ModelScene() {
        gc = GameController::Instance();
        world.BeginDeferredHooks();
        GameObject* cam = world.CreateGameObject("Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        cam->transform().SetPosition({0, 4, -8});
        GameObject* rig = world.CreateGameObject("Rig");
        GameObject* drone = world.CreateGameObject("Drone", &rig->transform());
        drone->transform().SetLocalPosition({0, 3, 0});
        drone->AddComponent<Health>();
        drone->AddComponent<PlayerScript>();
        drone->AddComponent<MovementScript>()->HorizontalDragRange = 3;
        // Out of sight behind the camera until the test brings it ahead.
        hazard = world.CreateGameObject("Hazard")->AddComponent<BadCollectables>();
        hazard->transform().SetPosition({0, 0.9f, -40});
        world.EndDeferredHooks();
        hud->LoadingScreen->SetActive(false);
        hud->StartTheGameButton->SetActive(false);
        Frame();
        gc->currentGameState = GameState::PLAYING;
        // Installed after the set-up frame, so the record starts with what the autoplayer feeds.
        Input::SetFeedFilter([this](const InputEvent& e) {
            fed.push_back({frame, e});
            return true;
        });
    }
    // The filter captures this, so it has to go before the scene does.
    ~ModelScene() override { Input::SetFeedFilter(nullptr); }
    // Plays `frames` frames; the hazard comes into view, 10 units ahead, at frame `showAt`.
    void Play(Autoplayer& player, int frames, int showAt) {
        // The counter is the member that the filter stamps on events, not a local. A second call
        // goes on from where the first ended, so frames is the number to stop at and frame must be
        // set back to 0 to play afresh.
        for (; frame < frames; ++frame) {
            // The hazard moves before the player's turn, so a reaction without delay is stamped
            // with showAt itself.
            if (frame == showAt)
                hazard->transform().SetPosition({0, 0.9f, 10});
            player.BeforeFrame(world);
            Frame();
        }
    }
    // The first frame in which the steering finger left the middle of the screen.
    int FirstSteer() const {
        // A pixel either way still counts as the middle: on a screen 1000 wide, x must be below
        // 499 or above 501. Without such a move the result is -1.
        for (const Fed& f : fed)
            if (f.event.type == InputEvent::Type::TouchMove &&
                std::abs(f.event.position.x - Screen::size().x * 0.5f) > 1)
                return f.frame;
        return -1;
    }
};

} // namespace

TEST_F(ModelScene, ANoviceStepsAsideFromAHazardNoSoonerThanItsDelay) {
    Autoplayer novice(0, PlayerSkill::novice);
    novice.Seed(11);
    const int showAt = 40;
    Play(novice, 200, showAt);
    const int steer = FirstSteer();
    ASSERT_GE(steer, 0) << "the novice steered away in the end";
    // With showAt at 40 and a reaction of 13 frames, for example, the earliest steer allowed is
    // frame 53.
    EXPECT_GE(steer, showAt + novice.model().reactionFrames);
    EXPECT_GT(novice.model().reactionFrames, 12) << "a human delay: over 200 ms";
}

TEST_F(ModelScene, AnExpertStepsAsideAtOnce) {
    Autoplayer expert(0, PlayerSkill::expert);
    expert.Seed(11);
    const int showAt = 40;
    Play(expert, 80, showAt);
    const int steer = FirstSteer();
    // This also rules out the -1 of a player that did not steer, which would pass the upper bound
    // below.
    ASSERT_GE(steer, showAt);
    EXPECT_LE(steer, showAt + 2);
}

TEST_F(ModelScene, TheSameSeedGivesTheSameTouches) {
    auto touches = [&](std::uint32_t seed) {
        // Play goes on from the member counter and adds to the same record, so both are reset and
        // the hazard goes back behind the camera before each run.
        fed.clear();
        frame = 0;
        hazard->transform().SetPosition({0, 0.9f, -40});
        Autoplayer casual(0, PlayerSkill::casual);
        casual.Seed(seed);
        Play(casual, 160, 30);
        std::vector<float> xs;
        for (const Fed& f : fed)
            xs.push_back(f.event.position.x + 10000.f * static_cast<float>(f.frame));
        return xs;
    };
    const std::vector<float> a = touches(5), b = touches(5);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(PlayerSkills, NamesAndLists) {
    EXPECT_EQ(SkillNamed("novice"), PlayerSkill::novice);
    EXPECT_EQ(SkillNamed("sweep"), PlayerSkill::sweep);
    EXPECT_EQ(SkillNamed("pro"), std::nullopt);
    EXPECT_EQ(SkillList("all"),
              (std::vector<PlayerSkill>{PlayerSkill::novice, PlayerSkill::casual, PlayerSkill::expert}));
    // The order given is kept and a repeated name counts once, at its first place.
    EXPECT_EQ(SkillList("expert,novice,expert"),
              (std::vector<PlayerSkill>{PlayerSkill::expert, PlayerSkill::novice}));
    // The trailing comma leaves an empty name, and one bad name refuses the whole list.
    EXPECT_EQ(SkillList("novice,"), std::nullopt);
}
