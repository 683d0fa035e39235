/*
 * Drives three camera components by placing targets and walls in front of a camera at the origin,
 * stepping frames and reading back what they wrote: the camera's position, a visual's scale, or
 * the cutout values on wall materials. The fixture supplies the tagged main camera and a tween
 * manager, which the scale test needs for its gradual change. Walls are colliders on a chosen
 * layer, so position and layer mask together decide which of them count. Each test adds its own
 * component and sets its fields before the first frame.
 */
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CameraWallHack.h"
#include "game/presentation/CutoutObject.h"
#include "game/support/GameFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

#include <string>
#include <vector>

using namespace sawfly;

namespace {

constexpr int kWallLayer = 8;
constexpr int kOtherLayer = 9;

struct CameraBehaviourTest : sawfly::testing::GameFixture {
    TweenManager tweens{world};
    GameObject* cameraObject = nullptr;

    CameraBehaviourTest() {
        cameraObject = world.CreateGameObject("Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<Camera>();
    }

    // The collider is only 0.5 deep, so its front face lies 0.25 nearer the camera than the given
    // position: a box at z 5 is hit at 4.75.
    GameObject* Box(const std::string& name, Vec3 position, int layer = kWallLayer,
                    std::string tag = "Untagged") {
        GameObject* go = world.CreateGameObject(name);
        go->transform().SetPosition(position);
        go->layer = layer;
        go->tag = std::move(tag);
        go->AddComponent<BoxCollider>()->size = Vec3(2, 2, 0.5f);
        return go;
    }

    // Two separate materials per wall let a test see that every material slot is written, not just
    // the first.
    MeshRenderer* Wall(const std::string& name, Vec3 position, int layer = kWallLayer) {
        auto* r = Box(name, position, layer)->AddComponent<MeshRenderer>();
        r->SetSharedMaterials(
            {std::make_shared<Material>(name + "0"), std::make_shared<Material>(name + "1")});
        return r;
    }
};

TEST_F(CameraBehaviourTest, FollowCopiesTheTargetsLocalForwardTravelFromZero) {
    GameObject* rig = world.CreateGameObject("Rig");
    rig->transform().SetPosition(Vec3(0, 0, 100)); // only the target's local z counts
    GameObject* target = world.CreateGameObject("Target", &rig->transform());
    target->transform().SetLocalPosition(Vec3(4, 1, 5));
    cameraObject->transform().SetLocalPosition(Vec3(1, 6, -8));
    auto* follow = cameraObject->AddComponent<CameraFollow>();
    follow->TargetToFollow = &target->transform();

    Frame();
    EXPECT_EQ(cameraObject->transform().localPosition(), Vec3(1, 6, -3)) << "first frame: the whole local z";
    target->transform().SetLocalPosition(Vec3(-2, 3, 8.5f));
    Frame();
    // The target went from z 5 to 8.5, a travel of 3.5, and -3 + 3.5 = 0.5. Its x and y changed
    // too, but the camera's stay at 1 and 6.
    EXPECT_EQ(cameraObject->transform().localPosition(), Vec3(1, 6, 0.5f));
    EXPECT_FLOAT_EQ(follow->DeltaChange, 3.5f);
    // With the target at rest the travel is 0, so the camera must not drift by adding the last
    // step again.
    Frame();
    EXPECT_EQ(cameraObject->transform().localPosition(), Vec3(1, 6, 0.5f));
    EXPECT_FLOAT_EQ(follow->AfterChange, 8.5f);
}

TEST_F(CameraBehaviourTest, WallHackGrowsTheVisualBehindAWallAndShrinksItWhenTheLineIsClear) {
    // The visual has a collider of its own and the Player tag, and its layer is in the mask as
    // well. Once the wall is gone the ray has the visual left to hit, and that hit is what shrinks
    // it.
    GameObject* visual = Box("Visual", Vec3(0, 0, 10), kOtherLayer, "Player");
    GameObject* wall = Box("Wall", Vec3(0, 0, 5));
    auto* hack = cameraObject->AddComponent<CameraWallHack>();
    hack->CutVisualObject = visual;
    hack->LayerToWork = (1 << kWallLayer) | (1 << kOtherLayer);

    // Each frame restarts the 2-second tween from where the scale is, so it closes in on 10.
    Frame(30);
    float growing = visual->transform().localScale().x;
    EXPECT_GT(growing, 1);
    Frame(60);
    float grown = visual->transform().localScale().x;
    EXPECT_GT(grown, growing);
    EXPECT_LT(grown, 10);
    EXPECT_EQ(hack->hit.gameObject, nullptr) << "no pointer kept past the frame";
    EXPECT_NEAR(hack->hit.distance, 4.75f, 1e-3f);

    wall->SetActive(false);
    Frame(30);
    float shrinking = visual->transform().localScale().x;
    EXPECT_LT(shrinking, grown);
    EXPECT_GT(shrinking, 0);

    // A mask that the ray cannot hit leaves the scale as it is.
    Tweens::Kill(visual->transform());
    hack->LayerToWork = 1 << 20;
    Frame(10);
    EXPECT_FLOAT_EQ(visual->transform().localScale().x, shrinking);
}

TEST_F(CameraBehaviourTest, CutoutMarksEveryWallBetweenCameraAndTargetAndWallsKeepTheirLastValues) {
    GameObject* target = world.CreateGameObject("Drone");
    target->transform().SetPosition(Vec3(1, 0.5f, 10));
    // The line to the target passes x 0.3 at z 3 and x 0.7 at z 7, within the 2-wide boxes of Near
    // and Far. Behind stands past the target at z 10, Aside is far off to the side, and Glass is
    // on the line but on a layer outside the mask.
    MeshRenderer* near = Wall("Near", Vec3(0.5f, 0, 3));
    MeshRenderer* far = Wall("Far", Vec3(1, 0.5f, 7));
    MeshRenderer* behind = Wall("Behind", Vec3(1, 0.5f, 12));
    MeshRenderer* aside = Wall("Aside", Vec3(30, 0, 5));
    MeshRenderer* otherLayer = Wall("Glass", Vec3(0.7f, 0.3f, 6), kOtherLayer);
    auto* cutout = cameraObject->AddComponent<CutoutObject>();
    cutout->targetObject = &target->transform();
    cutout->wallMask = 1 << kWallLayer;
    ASSERT_EQ(cutout->mainCamera.Get(), cameraObject->GetComponent<Camera>());

    Frame();
    Vec3 p = cameraObject->GetComponent<Camera>()->WorldToViewportPoint(target->transform().position());
    float aspect = float(Screen::width()) / float(Screen::height());
    // The viewport y is divided by the aspect ratio, width over height, while x is stored as it
    // is; the last two components stay 0.
    Vec4 expected(p.x, p.y / aspect, 0, 0);
    for (MeshRenderer* wall : {near, far}) {
        SCOPED_TRACE(wall->gameObject().name);
        for (const MaterialPtr& m : wall->materials()) {
            EXPECT_EQ(m->GetVector("_CutoutPos"), expected);
            EXPECT_FLOAT_EQ(m->GetFloat("_CutoutSize"), 0.1f);
            EXPECT_FLOAT_EQ(m->GetFloat("_FalloffSize"), 0.05f);
        }
    }
    for (MeshRenderer* wall : {behind, aside, otherLayer}) {
        SCOPED_TRACE(wall->gameObject().name);
        for (const MaterialPtr& m : wall->materials())
            EXPECT_FALSE(m->HasProperty("_CutoutPos"));
    }

    // The target moves in front of the far wall: that wall keeps what it was given.
    target->transform().SetPosition(Vec3(0.2f, 0.4f, 5));
    Frame();
    EXPECT_EQ(far->materials()[0]->GetVector("_CutoutPos"), expected);
    Vec3 q = cameraObject->GetComponent<Camera>()->WorldToViewportPoint(target->transform().position());
    EXPECT_EQ(near->materials()[1]->GetVector("_CutoutPos"), Vec4(q.x, q.y / aspect, 0, 0));
    // Guards the checks above: if both target positions projected to the same x, old and new
    // values would be harder to tell apart.
    EXPECT_NE(q.x, p.x);
}

} // namespace

namespace {

// The level's other cameras, switched off, share the walls' materials: they must not move the
// hole that the camera in use cut.
TEST_F(CameraBehaviourTest, OnlyTheCameraInUseCutsTheHole) {
    GameObject* target = world.CreateGameObject("Drone");
    target->transform().SetPosition(Vec3(0, 0, 10));
    MeshRenderer* wall = Wall("Wall", Vec3(0, 0, 5));
    auto* cutout = cameraObject->AddComponent<CutoutObject>();
    cutout->targetObject = &target->transform();
    cutout->wallMask = 1 << kWallLayer;
    GameObject* spare = world.CreateGameObject("SpareCamera");
    // From here the line to the target crosses z 5 at (0.3, 0.2), still inside the wall, so this
    // camera would find the same wall and write a different hole position. Only its Camera is
    // switched off; its CutoutObject stays enabled.
    spare->transform().SetPosition(Vec3(0.6f, 0.4f, 0));
    auto* spareCamera = spare->AddComponent<Camera>();
    spareCamera->SetEnabled(false);
    auto* spareCutout = spare->AddComponent<CutoutObject>();
    spareCutout->targetObject = &target->transform();
    spareCutout->wallMask = 1 << kWallLayer;

    Frame();
    Vec3 p = cameraObject->GetComponent<Camera>()->WorldToViewportPoint(target->transform().position());
    float aspect = float(Screen::width()) / float(Screen::height());
    EXPECT_EQ(wall->materials()[0]->GetVector("_CutoutPos"), Vec4(p.x, p.y / aspect, 0, 0));
}

} // namespace
