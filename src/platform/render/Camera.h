#pragma once
#include "platform/math/Math.h"
#include "platform/render/Screen.h"
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

class RenderSystem;
class World;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A perspective camera looking along its object's +Z with +Y up (left-handed world).
//
// Viewport points run 0..1 from the bottom-left of the camera's rect; screen points are
// pixels from the bottom-left of the screen. In both, z is the distance in front of the
// camera along its forward axis, in world units. The conversions take the screen size in
// pixels (the process-wide Screen by default).
class Camera : public Component {
    SAWFLY_COMPONENT(Camera)
  public:
    ~Camera() override;

    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1}; // viewport on the screen, 0..1 from the bottom-left
    float depth = 0;       // cameras draw in increasing depth
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    int cullingMask = -1; // bit per layer
    // A passing offset of the view in the camera's own frame (a shake): it moves what the
    // camera sees, not its transform. Not stored.
    Vec3 viewOffset{0};

    // The first camera, in order of creation, that is active and enabled and tagged "MainCamera".
    static Camera* main();
    static Camera* main(const World& world);
    // Every active and enabled camera of the world, in order of creation.
    static std::vector<Camera*> allCameras(const World& world);

    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }
    // The viewport rect clipped to the screen, in pixels.
    Rect pixelRect(Vec2 screenSize = Screen::size()) const;
    float aspect(Vec2 screenSize = Screen::size()) const;
    // Active, enabled and with some of its viewport on the screen.
    bool Draws(Vec2 screenSize = Screen::size()) const;

    // World to the camera's own frame (+Z forward); no scale.
    Mat4 worldToCameraMatrix() const;
    Mat4 cameraToWorldMatrix() const;
    // Camera frame to GL clip space (x, y, z in -1..1 after the divide; w is the distance).
    Mat4 projectionMatrix(Vec2 screenSize = Screen::size()) const;
    Mat4 viewProjectionMatrix(Vec2 screenSize = Screen::size()) const {
        return projectionMatrix(screenSize) * worldToCameraMatrix();
    }

    Vec3 WorldToViewportPoint(const Vec3& world, Vec2 screenSize = Screen::size()) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport, Vec2 screenSize = Screen::size()) const;
    Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize = Screen::size()) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen, Vec2 screenSize = Screen::size()) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen, Vec2 screenSize = Screen::size()) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport, Vec2 screenSize = Screen::size()) const;
    // From the near plane through the point, away from the camera.
    Ray ScreenPointToRay(const Vec3& screen, Vec2 screenSize = Screen::size()) const;
    Ray ViewportPointToRay(const Vec3& viewport, Vec2 screenSize = Screen::size()) const;

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

  private:
    RenderSystem* system_ = nullptr;
};

} // namespace sawfly
