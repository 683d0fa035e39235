// The feedback effects that live in game components: the camera shake and the floating score.
#include "game/presentation/CameraShake.h"
#include "game/presentation/FloatingText.h"
#include "game/support/GameFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace sawfly;

namespace {

struct FeedbackTest : sawfly::testing::GameFixture {
    GameObject* cameraObject = nullptr;
    CameraShake* shake = nullptr;
    // The closing frame lets the camera and the shaker start before a test uses them.
    FeedbackTest() {
        cameraObject = world.CreateGameObject("Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<Camera>();
        cameraObject->transform().SetLocalPosition({1, 2, 3});
        shake = world.CreateGameObject("Shaker")->AddComponent<CameraShake>();
        Frame();
    }
};

} // namespace

TEST_F(FeedbackTest, AShakeMovesTheViewAndLeavesTheCameraWhereItWas) {
    auto* cam = cameraObject->GetComponent<Camera>();
    // A point 10 units straight ahead of the camera; where it lands in the viewport shows whether
    // the view has moved.
    const Vec3 seen = cam->WorldToViewportPoint({1, 2, 13});
    shake->Shake(0.2f, 0.3f);
    Frame(5);
    EXPECT_TRUE(shake->shaking());
    EXPECT_GT(glm::length(cam->viewOffset), 1e-4f) << "the view moves";
    EXPECT_LE(glm::length(cam->viewOffset), 0.2f * 1.5f) << "by the strength at most";
    EXPECT_NE(cam->WorldToViewportPoint({1, 2, 13}), seen);
    EXPECT_EQ(cameraObject->transform().localPosition(), Vec3(1, 2, 3)) << "the camera itself stays";
    // 35 frames in all are about 0.58 s, well past the 0.3 given to Shake. The offset must then be
    // exactly zero, or the view would stay shifted after each shake.
    Frame(30);
    EXPECT_FALSE(shake->shaking());
    EXPECT_EQ(cam->viewOffset, Vec3(0));
    EXPECT_EQ(cam->WorldToViewportPoint({1, 2, 13}), seen);
}

TEST_F(FeedbackTest, AFloatingScoreRisesFadesAndGoes) {
    GameObject* g = world.CreateGameObject("FloatingScore");
    auto* rt = g->AddComponent<RectTransform>();
    auto* text = g->AddComponent<Text>();
    text->text = "+15";
    auto* floating = g->AddComponent<FloatingText>();
    // The reference turns false when the object is destroyed. The raw component pointers must not
    // be used after that point.
    Ref<GameObject> ref(g);
    Frame(30); // 0.5 s
    EXPECT_GT(rt->anchoredPosition.y, 40);
    EXPECT_LE(text->color.a, 1);
    // Now 42 frames, or 0.7 s, have passed, and the fade must be visible in the alpha.
    Frame(12);
    EXPECT_LT(text->color.a, 0.8f);
    // Another full lifetime on top of the 42 frames, so the end is surely passed.
    Frame(static_cast<int>(floating->lifetime * 60));
    EXPECT_FALSE(ref) << "gone once its time is up";
}
