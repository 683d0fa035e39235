/*
 * Checks how the camera manager collects a level's cameras, keeps one of them active and remembers
 * the player's choice. Cameras are created with a CameraInfo and join the manager's list when they
 * start, so a Frame has to run between making them and checking them. The choice is held in three
 * places that the tests compare: the index in the manager, the name in the game data and the name
 * in the preferences. The index outlives a level, while the cameras do not.
 */
#include "game/presentation/CameraManager.h"
#include "game/presentation/CameraInfo.h"
#include "game/progress/DataManager.h"
#include "game/support/GameFixture.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenManager.h"

#include <string>
#include <vector>

using namespace sawfly;

namespace {

struct CameraManagerTest : sawfly::testing::GameFixture {
    TweenManager tweens{world};
    CameraManager* manager = nullptr;
    DataManager* data = nullptr;

    CameraManagerTest() {
        data = DataManager::Instance();
        manager = CameraManager::Instance();
    }

    // A level camera as scenes make them: enabled only when tagged main.
    Camera* MakeCamera(const std::string& name, bool main = false) {
        GameObject* go = world.CreateGameObject(name);
        auto* cam = go->AddComponent<Camera>();
        go->tag = main ? "MainCamera" : "Untagged";
        cam->SetEnabled(main);
        go->AddComponent<CameraInfo>()->info = cam;
        return cam;
    }

    // Gives the list in the manager's order; an entry whose camera is gone shows as "-" instead of
    // being dereferenced.
    std::vector<std::string> ListNames() const {
        std::vector<std::string> out;
        for (auto& c : manager->InGameCameraList)
            out.push_back(c ? c->gameObject().name : "-");
        return out;
    }

    // The index is a place in the manager's list, which can differ from the order of creation.
    // Enabled flag, tag, CameraID and Camera::main must all agree on that one camera. Every entry
    // is dereferenced, so the list may hold only living cameras.
    void ExpectActive(int index) const {
        for (int i = 0; i < int(manager->InGameCameraList.size()); ++i) {
            Camera* c = manager->InGameCameraList[size_t(i)].Get();
            SCOPED_TRACE(c->gameObject().name);
            EXPECT_EQ(c->enabled(), i == index);
            EXPECT_EQ(c->gameObject().tag, i == index ? "MainCamera" : "Untagged");
        }
        EXPECT_EQ(manager->CameraID, index);
        EXPECT_EQ(Camera::main(), manager->InGameCameraList[size_t(index)].Get());
    }

    std::string SavedName() { return Preferences::Current().GetString("CameraType"); }
};

TEST_F(CameraManagerTest, TheMainTaggedCameraGoesFirstAndTheSavedOneIsNotFoundSoNothingChanges) {
    MakeCamera("A");
    MakeCamera("B", true);
    MakeCamera("C");
    MakeCamera("D");
    Frame(); // the cameras start and register
    // B was made second but carries the main tag, so it moves to the front and the others keep
    // their order behind it.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"B", "A", "C", "D"}));
    ExpectActive(0); // "Camera-Behind" is none of them
}

TEST_F(CameraManagerTest, TheFourthCameraRestoresTheSavedOneWithoutSavingAgain) {
    // The preferences get a different value from the game data on purpose: if restoring the camera
    // also saved it, "stored" would be overwritten by "Camera-Top".
    Preferences::Current().SetString("CameraType", "stored");
    data->data.CameraName = "Camera-Top";
    MakeCamera("Camera-Behind", true);
    MakeCamera("Camera-Top");
    MakeCamera("Camera-Side");
    Frame();
    ExpectActive(0) /* three cameras: no restore yet */;
    MakeCamera("Camera-Far");
    Frame();
    ExpectActive(1);
    EXPECT_EQ(SavedName(), "stored");
}

// The next level brings four fresh cameras while the number of the chosen one is kept.
TEST_F(CameraManagerTest, ANewLevelsCamerasLeaveOnlyTheSavedOneOn) {
    auto makeLevel = [&] {
        return std::vector<Camera*>{MakeCamera("Camera-Behind", true), MakeCamera("Camera-Top"),
                                    MakeCamera("Camera-Close"), MakeCamera("Camera-Far")};
    };
    std::vector<Camera*> first = makeLevel();
    Frame();
    // Two moves go from 0 to 1 to 2, so Camera-Close is active and saved before the level changes.
    manager->ChangeCameraMode(-1);
    manager->ChangeCameraMode(-1);
    ExpectActive(2);
    ASSERT_EQ(SavedName(), "Camera-Close");

    // The second round replaces cameras that were themselves restored, so the result must hold
    // repeatedly. Each new level starts with Camera-Behind enabled, and it has to be switched off
    // again in favour of index 2.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        manager->InGameCameraList.clear(); // as the level loader does
        for (Camera* c : first)
            world.Destroy(&c->gameObject());
        Frame();
        first = makeLevel();
        Frame();
        ExpectActive(2);
    }
}

TEST_F(CameraManagerTest, ChangingModeMovesOnOrJumpsAndSavesOnlyWhenMovingOn) {
    struct Case {
        // With -1 the manager steps to the next camera and wraps, so 3 of four cameras leads to 0.
        // An argument of 0 or more is the index to jump to, and nothing is saved.
        int from, argument, to;
        bool saves;
    } cases[] = {{3, -1, 0, true}, {0, -1, 1, true}, {2, 0, 0, false}, {1, 3, 3, false}};
    std::vector<Camera*> cams{MakeCamera("Camera-Behind", true), MakeCamera("Camera-Top"),
                              MakeCamera("Camera-Side"), MakeCamera("Camera-Far")};
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " with " + std::to_string(c.argument));
        manager->ChangeCameraMode(c.from);
        // Set after the jump to the starting camera, so that any value other than "before" must
        // come from the change under test.
        Preferences::Current().SetString("CameraType", "before");
        data->data.CameraName = "before";

        manager->ChangeCameraMode(c.argument);
        ExpectActive(c.to);
        std::string expected = c.saves ? cams[size_t(c.to)]->gameObject().name : "before";
        EXPECT_EQ(data->data.CameraName, expected);
        EXPECT_EQ(SavedName(), expected);
    }
}

TEST_F(CameraManagerTest, FewerThanFourCamerasKeepTheScenesChoiceAndAnEmptyListIgnoresChanges) {
    // The saved name does match a camera here, but with two cameras in the list it is not restored
    // and the tagged one stays on.
    data->data.CameraName = "Second";
    manager->ChangeCameraMode(-1); // nothing registered yet
    EXPECT_EQ(manager->CameraID, 0);
    MakeCamera("First", true);
    MakeCamera("Second");
    Frame();
    ExpectActive(0);
}

TEST_F(CameraManagerTest, RotateMainCameraTurnsTheActiveCameraToItsEndGameAngle) {
    manager->EndGameCameraPosition = {Vec3(10, 0, 0), Vec3(20, 30, 0)};
    MakeCamera("Camera-Behind", true);
    Camera* second = MakeCamera("Camera-Top");
    Frame();
    manager->ChangeCameraMode(1);

    manager->RotateMainCamera(-1); // the active camera's own entry
    Frame(int(3 * 60));
    Quat want = math::FromEuler(Vec3(20, 30, 0));
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(glm::abs(glm::dot(second->transform().rotation(), want)), 1, 1e-5f);

    // An explicit index picks the angle only: the active second camera turns to the first entry's
    // angle, and no other camera is switched on.
    manager->RotateMainCamera(0);
    Frame(int(3 * 60));
    want = math::FromEuler(Vec3(10, 0, 0));
    EXPECT_NEAR(glm::abs(glm::dot(second->transform().rotation(), want)), 1, 1e-5f);

    manager->CameraID = 5; // no entry of its own: a negative number has no angle either
    manager->RotateMainCamera(-1);
    EXPECT_TRUE(log.Contains("No end-game camera angle for index -1"));
}

} // namespace
