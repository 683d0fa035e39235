/*
 * Checks when a renderer counts as visible and when its object's components are told that it left
 * the view. A cube with two counting components is moved before two cameras facing opposite ways,
 * and a world step after each change brings visibility up to date. The hook marks the change from
 * seen to unseen, so a test must first have the cube seen before it can expect a call. Further
 * tests cover which renderers are tested when nothing draws, and how the system's lists behave
 * when objects are destroyed.
 */
#include "RenderTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sawfly;

namespace {

// Counts the hook's calls. With switchOff set it also deactivates its own object from inside the
// hook, while other components may still be waiting for their turn.
class InvisibleCounter : public Component {
    SAWFLY_COMPONENT(InvisibleCounter)
  public:
    int calls = 0;
    bool switchOff = false;
    void OnBecameInvisible() override {
        ++calls;
        if (switchOff)
            gameObject().SetActive(false);
    }
};

// Two cameras at the origin: one looking along +Z, one along -Z.
struct Visibility : ::testing::Test {
    World world;
    Camera* front = nullptr;
    Camera* back = nullptr;
    MeshRenderer* renderer = nullptr;
    InvisibleCounter* counter = nullptr;
    InvisibleCounter* second = nullptr;

    Visibility() {
        front = world.CreateGameObject("front")->AddComponent<Camera>();
        back = world.CreateGameObject("back")->AddComponent<Camera>();
        // Half a turn about Y points the camera from +Z to -Z.
        back->transform().SetEulerAngles({0, 180, 0});
        GameObject* go = world.CreateGameObject("enemy");
        go->AddComponent<MeshFilter>()->SetSharedMesh(test::UnitCube());
        renderer = go->AddComponent<MeshRenderer>();
        counter = go->AddComponent<InvisibleCounter>();
        // A second component of the same class shows that the hook reaches more than one listener,
        // and what happens to the later one when the first switches the object off.
        second = go->AddComponent<InvisibleCounter>();
    }
    // The step is part of the move: isVisible() and the counters reflect the new position only
    // after the frame has run.
    void MoveTo(const Vec3& p) {
        renderer->transform().SetPosition(p);
        world.Step(1.f / 60);
    }
};

TEST_F(Visibility, LeavingEveryCameraRaisesBecameInvisibleOnceOnEveryComponent) {
    MoveTo({0, 0, 10}); // front sees it
    EXPECT_TRUE(renderer->isVisible());
    const auto& seen = RenderSystem::For(world).VisibleTo(*front);
    EXPECT_EQ(seen, std::vector<Renderer*>{renderer});
    EXPECT_TRUE(RenderSystem::For(world).VisibleTo(*back).empty());

    MoveTo({0, 0, -10}); // out of front's view, into back's: still seen
    EXPECT_EQ(counter->calls, 0);
    EXPECT_TRUE(renderer->isVisible());

    MoveTo({0, 500, -10}); // no camera sees it
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(second->calls, 1);
    EXPECT_FALSE(renderer->isVisible());
    // The cube is already unseen, so neither this move nor the next is a change from seen to
    // unseen, and the count stays at 1.
    MoveTo({0, 600, -10});
    MoveTo({0, 600, 2000}); // beyond the far plane
    EXPECT_EQ(counter->calls, 1);

    // Seen again, then lost again: one more call.
    MoveTo({0, 0, 10});
    MoveTo({0, 0, -2000});
    EXPECT_EQ(counter->calls, 2);
}

TEST_F(Visibility, OnlyDrawingCamerasThatSeeTheLayerCount) {
    MoveTo({0, 0, -10}); // seen by back only
    // Clears bit 9 only, so this camera still draws the other layers. The cube stays inside its
    // view but, once on layer 9, no longer counts as seen.
    back->cullingMask = ~(1 << 9);
    renderer->gameObject().layer = 9;
    world.Step(1.f / 60);
    EXPECT_EQ(counter->calls, 1);

    // With all bits set the cube is seen again. The step in between is needed, since the next loss
    // can be noticed only after it was visible.
    back->cullingMask = -1;
    world.Step(1.f / 60);
    back->SetEnabled(false);
    world.Step(1.f / 60);
    EXPECT_EQ(counter->calls, 2);

    back->SetEnabled(true);
    world.Step(1.f / 60);
    // The viewport starts at 1.0, the right edge of the screen, and reaches to 1.5, so none of it
    // is on the screen even though the camera is enabled.
    back->rect = Rect(1.f, 0, 0.5f, 1); // viewport off the screen
    world.Step(1.f / 60);
    EXPECT_EQ(counter->calls, 3);
}

TEST_F(Visibility, NeverSeenRaisesNothingAndASwitchedOffObjectLeavesSilently) {
    MoveTo({0, 500, 0});
    world.StepFrames(5);
    EXPECT_EQ(counter->calls, 0);

    MoveTo({0, 0, 10});
    // Deactivating the whole object clears isVisible() without a call, unlike disabling just the
    // renderer further down.
    renderer->gameObject().SetActive(false);
    world.Step(1.f / 60);
    EXPECT_EQ(counter->calls, 0);
    EXPECT_FALSE(renderer->isVisible());

    // A disabled renderer on an active object has left the view.
    renderer->gameObject().SetActive(true);
    // This step makes the cube seen again, so that disabling its renderer is a real loss of view.
    world.Step(1.f / 60);
    renderer->SetEnabled(false);
    world.Step(1.f / 60);
    EXPECT_EQ(counter->calls, 1);
}

TEST_F(Visibility, AHookMaySwitchItsObjectOffOrDestroyIt) {
    // This component was added first and so gets its hook first. After it deactivates the object,
    // the second one is skipped.
    counter->switchOff = true;
    MoveTo({0, 0, 10});
    MoveTo({0, 500, 0});
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(second->calls, 0); // its object went off before its turn
    EXPECT_FALSE(renderer->gameObject().activeInHierarchy());

    // Destroying a camera and the renderer leaves the system consistent.
    world.DestroyImmediate(&front->gameObject());
    // From here on front, renderer, counter and second point to destroyed objects, so only back
    // may still be used.
    world.DestroyImmediate(&renderer->gameObject());
    world.StepFrames(2);
    EXPECT_EQ(RenderSystem::For(world).renderers().size(), 0u);
    EXPECT_EQ(RenderSystem::For(world).cameras(), std::vector<Camera*>{back});
}

TEST_F(Visibility, ACameraTurningAwayOrAParentMovingIsSeenByStillRenderers) {
    MoveTo({0, 0, 10}); // front sees it, back does not
    back->SetEnabled(false);
    world.Step(1.f / 60);
    // Only the camera turns, from +Z to +X. A test that looked for changes in the renderer's
    // transform alone would miss this.
    front->transform().SetEulerAngles({0, 90, 0}); // the renderer stays where it is
    world.Step(1.f / 60);
    EXPECT_EQ(counter->calls, 1);
    EXPECT_FALSE(renderer->isVisible());
    front->transform().SetEulerAngles({0, 0, 0});
    world.Step(1.f / 60);
    EXPECT_TRUE(renderer->isVisible());

    // Moved by its parent: the renderer's own transform is untouched.
    GameObject* holder = world.CreateGameObject("holder");
    // The holder stands at the origin, so becoming its child leaves the cube in view. The loss
    // comes only when the holder moves up.
    renderer->transform().SetParent(&holder->transform());
    world.Step(1.f / 60);
    holder->transform().SetPosition({0, 500, 0});
    world.Step(1.f / 60);
    EXPECT_EQ(counter->calls, 2);
}

// Starts with a bare world, so the test itself decides whether there are listeners or a system
// that draws.
struct Unheard : ::testing::Test {
    World world;
};

TEST_F(Unheard, WithNothingDrawingOnlyRenderersSomebodyListensToAreTested) {
    world.CreateGameObject("cam")->AddComponent<Camera>();
    // Builds cubes that are alike in place and mesh and differ only in having a listener, so that
    // alone explains a different result.
    auto make = [&](bool listens) {
        GameObject* go = world.CreateGameObject("thing");
        go->transform().SetPosition({0, 0, 10});
        go->AddComponent<MeshFilter>()->SetSharedMesh(test::UnitCube());
        auto* r = go->AddComponent<MeshRenderer>();
        if (listens)
            go->AddComponent<InvisibleCounter>();
        return r;
    };
    MeshRenderer* heard = make(true);
    MeshRenderer* unheard = make(false);
    world.Step(1.f / 60);
    EXPECT_TRUE(heard->isVisible());
    // This cube is in front of the camera as well, yet it reports false because it was not tested.
    // Without drawing or a listener, isVisible() does not tell whether a camera could see the
    // object.
    EXPECT_FALSE(unheard->isVisible());

    // Once something draws the world, every renderer counts.
    struct Drawing : FrameSystem {
        // Subscribing to the Render phase is what counts as drawing here; the phase itself may do
        // nothing.
        explicit Drawing(World& w) { w.AddSystem(FramePhase::Render, this); }
        void OnPhase(World&, FramePhase) override {}
    };
    world.systems().Create<Drawing>(world);
    world.Step(1.f / 60);
    EXPECT_TRUE(unheard->isVisible());
    EXPECT_EQ(RenderSystem::For(world).VisibleTo(*Camera::allCameras(world).front()).size(), 2u);
}

} // namespace

TEST_F(Visibility, RemovalsOutsideAPassKeepTheOthersInOrderOfRegistration) {
    MoveTo({0, 0, 10}); // front sees the first renderer
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = world.CreateGameObject("box" + std::to_string(i));
        go->AddComponent<MeshFilter>()->SetSharedMesh(test::UnitCube());
        go->AddComponent<MeshRenderer>();
        go->AddComponent<InvisibleCounter>(); // tested headless too
        go->transform().SetPosition({0, 0, 20.f + i});
        boxes.push_back(go);
    }
    world.Step(1.f / 60);
    RenderSystem& rs = RenderSystem::For(world);
    // The 40 boxes stand at depths 20 to 59, all in front of the camera, and the fixture's own
    // cube makes 41.
    EXPECT_EQ(rs.VisibleTo(*front).size(), 41u);

    // Every third box goes; a new one registers last.
    std::vector<Renderer*> expected{renderer};
    // Indices 0, 3, 6 up to 39 go, which is 14 boxes. The 26 left, with the fixture's cube before
    // them and the late one after, make 28 expected entries.
    for (int i = 0; i < 40; ++i)
        if (i % 3 == 0)
            world.DestroyImmediate(boxes[static_cast<size_t>(i)]);
        else
            expected.push_back(boxes[static_cast<size_t>(i)]->GetComponent<MeshRenderer>());
    GameObject* late = world.CreateGameObject("late");
    late->AddComponent<MeshFilter>()->SetSharedMesh(test::UnitCube());
    expected.push_back(late->AddComponent<MeshRenderer>());
    late->AddComponent<InvisibleCounter>();
    late->transform().SetPosition({0, 0, 70});

    // Between passes a destroyed renderer may leave a null in the list, so these are skipped
    // before the order is compared.
    auto live = [](const std::vector<Renderer*>& list) {
        std::vector<Renderer*> out;
        for (Renderer* r : list)
            if (r)
                out.push_back(r);
        return out;
    };
    EXPECT_EQ(live(rs.renderers()), expected);
    // This list still comes from the last pass, so it lacks the late cube. Its entries may be null
    // but must not point to a destroyed renderer.
    for (Renderer* r : rs.VisibleTo(*front))
        EXPECT_TRUE(!r || std::find(expected.begin(), expected.end(), r) != expected.end());
    world.Step(1.f / 60);
    EXPECT_EQ(rs.renderers(), expected); // squeezed by the pass
    EXPECT_EQ(rs.VisibleTo(*front), expected);
}
