/*
 * Gives rendering tests a real SDL backend with an empty world attached, in which they build a
 * small scene, step it and read pixels back. SetUp opens the backend first and attaches the world
 * second, and TearDown undoes this in reverse. The Make helpers put objects into `world` and
 * return plain pointers, which must not be used once TearDown has reset it. Tests step with Frame,
 * read the picture from `backend` and pick single pixels out of it with PixelAt.
 */
#pragma once
#include "backend/sdl/SdlBackend.h"
#include "platform/input/Input.h"
#include "platform/mesh/MeshBuilders.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "support/GlRequired.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace sawfly::test {

// An offscreen 540x960 window (EGL, no display) with a world attached. Skips the test
// when no GL context can be made at all (fails it under CI=true).
class BackendFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to be set before Open, because SDL reads the driver's name when video starts. The
        // last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        backend = std::make_unique<SdlBackend>();
        SdlBackendOptions o;
        o.window.hidden = true;
        o.window.vsync = false;
        o.audio = false;
        o.haptics = false;
        if (!backend->Open(o))
            SAWFLY_WITHOUT_GL(backend->error());
        world = std::make_unique<World>();
        backend->Attach(*world);
    }
    void TearDown() override {
        // TearDown also runs after a SetUp that stopped early, so the backend is checked for null.
        // It is detached while the world still exists, and only then are the two destroyed.
        if (backend)
            backend->Detach();
        world.reset();
        backend.reset();
    }

    Camera* MakeCamera(Vec3 position, Vec3 target) {
        GameObject* go = world->CreateGameObject("Main Camera");
        go->tag = "MainCamera";
        go->transform().SetPosition(position);
        go->transform().LookAt(target);
        return go->AddComponent<Camera>();
    }
    Light* MakeLight(Vec3 euler, bool shadows) {
        GameObject* go = world->CreateGameObject("Sun");
        go->transform().SetEulerAngles(euler);
        Light* l = go->AddComponent<Light>();
        l->shadows = shadows ? LightShadows::Soft : LightShadows::None;
        return l;
    }
    // Takes over the mesh and material pointers it is given; pass copies to share one mesh or
    // material between several objects.
    GameObject* MakeMesh(const char* name, MeshPtr mesh, MaterialPtr material, Vec3 position) {
        GameObject* go = world->CreateGameObject(name);
        go->transform().SetPosition(position);
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
        return go;
    }
    static MaterialPtr Colored(const char* name, Color c) {
        auto m = std::make_shared<Material>(name);
        m->SetColor(c);
        return m;
    }
    // One frame: input, update, render; the picture stays readable until Present.
    void Frame() { world->Step(1.f / 60.f); }
    // `px` holds the picture row by row, so with a width of 540 the pixel (10, 2) is at 2 * 540 +
    // 10 = 1090. Nothing checks the range: x and y must lie inside the picture, and `px` must come
    // from a drawable of the current size.
    Color32 PixelAt(const std::vector<Color32>& px, int x, int y) const {
        int w = int(backend->drawableSize().x);
        return px[static_cast<size_t>(y * w + x)];
    }

    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<World> world;
};

} // namespace sawfly::test
