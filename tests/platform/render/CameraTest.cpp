/*
 * Checks the camera's mappings between world, viewport and screen, and then how the main camera is
 * chosen. Screen points are in pixels of the size passed in, viewport points run from 0 to 1
 * across the camera's own rect, and z in both is the depth in front of the camera. The round-trip
 * test shows that the mappings undo each other, which two matching mistakes would also pass, so
 * the tests after it compare with values worked out by hand.
 */
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

using namespace sawfly;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct CameraFixture : ::testing::Test {
    World world;
    Camera* MakeCamera(const std::string& name, const Vec3& pos, const Vec3& euler) {
        GameObject* go = world.CreateGameObject(name);
        go->transform().SetPosition(pos);
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraFixture, WorldToScreenAndBackRoundTripsAtTheDepth) {
    struct Case {
        Vec3 camPos, camEuler;
        Rect rect;
        Vec2 screen;
        float fov;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {1080, 1920}, 60},
        {{3, 5, -10}, {20, 35, 0}, {0, 0, 1, 1}, {1080, 1920}, 45},
        {{-2, 1, 4}, {-10, 200, 15}, {0.25f, 0.1f, 0.5f, 0.6f}, {800, 600}, 75},
    };
    const Vec3 points[] = {{0, 0, 5}, {1, -2, 12}, {-3, 4, 30}};
    for (const Case& c : cases) {
        Camera* cam = MakeCamera("cam", c.camPos, c.camEuler);
        cam->rect = c.rect;
        cam->fieldOfView = c.fov;
        for (Vec3 local : points) {
            Vec3 wp = cam->transform().TransformPoint(local); // in front of the camera
            Vec3 screen = cam->WorldToScreenPoint(wp, c.screen);
            // The camera is not scaled, so the local z of the point is its depth.
            EXPECT_NEAR(screen.z, local.z, 1e-3f);
            ExpectNear(cam->ScreenToWorldPoint(screen, c.screen), wp, 2e-3f);
            Vec3 vp = cam->WorldToViewportPoint(wp, c.screen);
            ExpectNear(cam->ViewportToWorldPoint(vp, c.screen), wp, 2e-3f);
            // The ray through the screen point passes through the world point.
            Ray ray = cam->ScreenPointToRay(screen, c.screen);
            Vec3 toPoint = wp - ray.origin;
            // The cross product of two unit vectors has the sine of their angle as its length, so
            // it is near zero when they are parallel. It is also near zero when they point
            // opposite ways, which the dot product below rules out.
            EXPECT_NEAR(glm::length(glm::cross(ray.direction, glm::normalize(toPoint))), 0.f, 1e-3f);
            EXPECT_GT(glm::dot(ray.direction, toPoint), 0.f);
        }
        world.DestroyImmediate(&cam->gameObject());
    }
}

TEST_F(CameraFixture, PointStraightAheadMapsToTheCentreOfTheViewport) {
    Camera* cam = MakeCamera("cam", {1, 2, 3}, {30, 60, 0});
    Vec3 ahead = cam->transform().position() + cam->transform().forward() * 7.f;
    ExpectNear(cam->WorldToViewportPoint(ahead), {0.5f, 0.5f, 7.f}, 1e-4f);
    ExpectNear(cam->WorldToScreenPoint(ahead, {1080, 1920}), {540, 960, 7}, 0.05f);

    // Half the screen, on the right: the centre moves with the rect.
    cam->rect = Rect(0.5f, 0, 0.5f, 1);
    // The rect covers pixels 500 to 1000 across, so its middle is 750; the full height of 500 puts
    // y at 250.
    ExpectNear(cam->WorldToScreenPoint(ahead, {1000, 500}), {750, 250, 7}, 0.05f);
    // Viewport coordinates are relative to the rect, so the centre stays at 0.5 wherever the rect
    // lies.
    ExpectNear(cam->WorldToViewportPoint(ahead, {1000, 500}), {0.5f, 0.5f, 7}, 1e-4f);
}

TEST_F(CameraFixture, AxesFollowTheLeftHandedFrameAndTheVerticalFieldOfView) {
    Camera* cam = MakeCamera("cam", {0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 90; // top edge at y = z
    Vec2 screen(1000, 2000);
    ExpectNear(cam->WorldToViewportPoint({0, 10, 10}, screen), {0.5f, 1.f, 10}, 1e-4f);
    // Aspect 0.5: the right edge at x = z / 2.
    ExpectNear(cam->WorldToViewportPoint({5, 0, 10}, screen), {1.f, 0.5f, 10}, 1e-4f);
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -5}, screen).z, 0.f); // behind

    // The projection maps the near and far planes to GL's -1 and +1.
    Mat4 p = cam->projectionMatrix(screen);
    // Both points have a positive z, so this matrix expects view space with +z ahead, unlike the
    // usual GL convention of -z.
    Vec4 n = p * Vec4(0, 0, cam->nearClipPlane, 1), f = p * Vec4(0, 0, cam->farClipPlane, 1);
    EXPECT_NEAR(n.z / n.w, -1.f, 1e-4f);
    EXPECT_NEAR(f.z / f.w, 1.f, 1e-3f);
}

TEST_F(CameraFixture, MainCameraIsTheFirstActiveEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera("a", {}, {});
    Camera* b = MakeCamera("b", {}, {});
    Camera* c = MakeCamera("c", {}, {});
    EXPECT_EQ(Camera::main(world), nullptr); // none tagged
    b->gameObject().tag = "MainCamera";
    c->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(world), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(world), c);
    // Enabled again so that the next check depends on the inactive object alone.
    b->SetEnabled(true);
    b->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), c);
    c->gameObject().tag = "Untagged";
    EXPECT_EQ(Camera::main(), nullptr);
    // The oldest camera was passed over until now because it had no tag.
    a->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), a);
    // Destroyed at once, so the lookup must forget the camera without a world step in between.
    world.DestroyImmediate(&a->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
